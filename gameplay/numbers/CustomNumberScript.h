// A number drawn in the world as a row of glyphs copied from a glyph set the object
// carries. Write numberValue; the row is redrawn at the next frame when the text has
// changed (one text comparison per frame otherwise).
//
// The object has two children: "originNumber", whose children are the glyph templates,
// each named by the one character it draws ("0".."9", "+", "_" for the decimal point,
// unit letters, "h"), and "showNumber", under which the drawn copies are placed, centred
// on the object: the first at x = w/2 - (w*n + g*(n-1))/2, each next w + g further.
// A glyph is tinted and sorted through its sprite renderer; placeholder glyphs may
// also carry a TextMesh, which takes the tint too.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/Object.h"

#include <map>
#include <string>
#include <vector>

class CustomNumberScript : public kestle::Behaviour {
public:
    float numberWidth = 0.23f;
    float xGap = 0.02f;
    kestle::Color numberColor = kestle::Color::white();
    std::string numberValue = "0";
    float fontScale = 1.0f;
    std::string lastShowNumberValue = "0";
    int originNumberOrder = 0;
    std::map<std::string, kestle::Handle<kestle::GameObject>> originNumberObjectDict;

    void onCreated() override;
    void onFrame() override;

    void changeNumberOrderLayer(int order);
    // Back to "0" with nothing drawn, so nothing is drawn until a new value is written.
    void resetNumber();
    // Draws now; `force` redraws an unchanged value.
    void refreshNumber(bool force = false);

    // Glyphs drawn now, in order (tests and callers that align things after the row).
    int shownGlyphCount() const;

private:
    void clearShown();
    kestle::GameObject* showRoot() const;
    // The inactive "spareNumber" child that parks unused copies, made when first asked for.
    kestle::GameObject& spareRoot();
    // A drawn copy of `glyph` for `ch` under `show`: one parked by an earlier redraw, or
    // a new copy.
    kestle::GameObject* takeGlyph(char ch, const kestle::GameObject& glyph, kestle::GameObject& show);

    // Copies taken off the row by a redraw, kept (inactive, under "spareNumber") for the
    // next rows, so a number that changes often does not copy its glyphs each time. Each
    // list has room for every copy of its character made so far, so parking them again
    // allocates nothing.
    struct Spares {
        std::vector<kestle::Handle<kestle::GameObject>> parked;
        size_t made = 0;
    };
    std::map<char, Spares> spareGlyphs_;
};

// Sets a glyph's sorting order and tint on whatever draws it.
void setGlyphOrder(kestle::GameObject& glyph, int order);
void tintGlyph(kestle::GameObject& glyph, const kestle::Color& color);
