// What a canvas draws: images and texts (both Graphics), masks that clip their
// subtree, and the sprite and font records they refer to.
//
// A graphic with raycastTarget is what the pointer can hit: the event system finds the
// top-most one under the pointer and sends the events to the handlers on its object
// or above it. A Mask clips its subtree to its own rectangle, for drawing and for the
// pointer alike.
#pragma once
#include "platform/kestle/Color.h"
#include "platform/kestle/Component.h"
#include "platform/kestle/TextMesh.h"
#include "platform/kestle/ui/RectTransform.h"

#include <memory>
#include <string>
#include <vector>

namespace kestle::ui {

// A picture: a name and its size in pixels (headless: no pixels).
struct Sprite {
    std::string name;
    float width = 0, height = 0;
    static std::shared_ptr<Sprite> create(std::string name, float width, float height) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        s->width = width;
        s->height = height;
        return s;
    }
    // A picture asset: a JSON description {"width": w, "height": h} in pixels at
    // `address` (resolved like other assets, ".json" appended when needed), named after
    // the address. Null, with a warning, when it is missing, malformed or not positive
    // in both sizes, so callers never divide by a zero size.
    static std::shared_ptr<Sprite> load(const std::string& address);
};

// A font: a family name (headless: metrics are estimated, see TextMetrics.h).
struct Font {
    std::string name;
    int size = 0; // 0: scalable
    bool fromOS = false;
    // A font of the operating system; null when the system has none of that name.
    // Headless systems have the fonts registered with registerOSFont only.
    static std::shared_ptr<Font> createFromOS(const std::string& name, int size);
    static void registerOSFont(const std::string& name);
    static void resetOSFonts();
    // A font asset: a JSON description {"family": ...} at `address` (resolved like
    // other assets, ".json" appended when needed); null when it is missing.
    static std::shared_ptr<Font> load(const std::string& address);
};

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform& rectTransform() const { return rectOf(gameObject()); }
    // False when a mask above clips the whole rectangle away, or the object is inactive.
    bool isVisible() const;
    // The point (screen pixels) hits this graphic: it is active, a raycast target, not
    // blocked by a canvas group, inside its rectangle and inside every mask above it.
    bool raycast(glm::vec2 screenPoint) const;
    // The screen rectangle left after every mask above clips it (width 0 when nothing).
    Rect clippedScreenRect() const;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;
    bool preserveAspect = false;
};

class Mask : public Behaviour {
public:
    bool showMaskGraphic = true;
    // Screen rectangle this mask clips to.
    Rect clipRect() const { return rectOf(gameObject()).screenRect(); }
};

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    Text() { color = Color(0.19607843f, 0.19607843f, 0.19607843f, 1); }
    std::string text;
    std::shared_ptr<Font> font;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    // The size drawn with: the best fit in the rectangle when asked for, else fontSize.
    int effectiveFontSize() const;
    // Lines as drawn in the current rectangle (wrapped when horizontalOverflow is Wrap).
    std::vector<std::string> lines() const;
    // Width of the text on one line per "\n", and the height of its lines when wrapped
    // at the current width; both at fontSize.
    float preferredWidth() const;
    float preferredHeight() const;
    // The text needs more room than the rectangle gives.
    bool overflows() const;
    // Rectangle (local) the lines take, placed by the alignment.
    Rect textRect() const;

private:
    float heightAt(int size, float width) const;
};

} // namespace kestle::ui
