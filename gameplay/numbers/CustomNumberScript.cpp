/*
 * Compares the number text with the last drawn text each frame and, on a change, rebuilds a
 * centred row of glyph copies. Templates are collected once at creation; a redraw first parks the
 * old row's copies by character, then takes them back or instantiates more. Colour, widths and
 * scale are not compared, so a change to them alone shows only after refreshNumber(true) or the
 * next new text.
 */
#include "gameplay/numbers/CustomNumberScript.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Renderer.h"
#include "platform/kestle/SpriteRenderer.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/TextMesh.h"

KESTLE_COMPONENT(CustomNumberScript) {
    c.field("numberWidth", &CustomNumberScript::numberWidth);
    c.field("xGap", &CustomNumberScript::xGap);
    c.field("numberColor", &CustomNumberScript::numberColor);
    c.field("numberValue", &CustomNumberScript::numberValue);
    c.field("fontScale", &CustomNumberScript::fontScale);
}

void setGlyphOrder(kestle::GameObject& glyph, int order) {
    if (auto* r = glyph.getComponent<kestle::Renderer>()) r->sortingOrder = order;
}

void tintGlyph(kestle::GameObject& glyph, const kestle::Color& color) {
    if (auto* s = glyph.getComponent<kestle::SpriteRenderer>()) s->color = color;
    if (auto* t = glyph.getComponent<kestle::TextMesh>()) t->color = color;
}

void CustomNumberScript::onCreated() {
    originNumberObjectDict.clear();
    if (auto* origin = gameObject().findChild("originNumber"))
        for (const auto& g : origin->children()) {
            if (g->isDestroyed()) continue;
            // Templates are keyed by name; of two with the same name the later one wins.
            originNumberObjectDict[g->name()] = kestle::Handle<kestle::GameObject>(g);
            setGlyphOrder(*g, originNumberOrder);
        }
}

kestle::GameObject* CustomNumberScript::showRoot() const { return gameObject().findChild("showNumber"); }

kestle::GameObject& CustomNumberScript::spareRoot() {
    kestle::GameObject* spare = gameObject().findChild("spareNumber");
    if (!spare) {
        spare = kestle::GameObject::create("spareNumber", &gameObject());
        // clearShown does not deactivate the copies it parks; this inactive parent is what hides
        // them.
        spare->setActive(false);
    }
    return *spare;
}

void CustomNumberScript::clearShown() {
    auto* show = showRoot();
    if (!show || show->childCount() == 0) return;
    kestle::GameObject* spare = &spareRoot();
    // The loop ends when the row has no children, so both branches must take the child off it.
    while (show->childCount() > 0) {
        kestle::GameObject* copy = show->child(show->childCount() - 1);
        const std::string& n = copy->name();
        // The one-character name is the key of the spare list, so a child named otherwise cannot
        // be parked for reuse.
        if (n.size() != 1) {
            kestle::destroyImmediate(copy);
            continue;
        }
        copy->setParent(spare, false);
        spareGlyphs_[n[0]].parked.emplace_back(copy);
    }
}

kestle::GameObject* CustomNumberScript::takeGlyph(char ch, const kestle::GameObject& glyph, kestle::GameObject& show) {
    Spares& spares = spareGlyphs_[ch];
    while (!spares.parked.empty()) {
        kestle::GameObject* copy = spares.parked.back().get();
        spares.parked.pop_back();
        // A parked copy may have been destroyed meanwhile; skip it and try the next.
        if (!copy || copy->isDestroyed()) continue;
        copy->setParent(&show, false);
        // The order may have changed while the copy was parked.
        setGlyphOrder(*copy, originNumberOrder);
        return copy;
    }
    kestle::GameObject* copy = kestle::instantiate(glyph, &show);
    if (!copy) return nullptr;
    copy->setName(std::string(1, ch));
    // Made with the copy, not at its first parking: the parking then allocates nothing.
    spareRoot();
    spares.parked.reserve(++spares.made);
    return copy;
}

int CustomNumberScript::shownGlyphCount() const {
    auto* show = showRoot();
    return show ? show->childCount() : 0;
}

void CustomNumberScript::onFrame() { refreshNumber(false); }

void CustomNumberScript::refreshNumber(bool force) {
    if (originNumberObjectDict.empty()) {
        clearShown();
        return;
    }
    if (!force && numberValue == lastShowNumberValue) return;
    // Stored before drawing, so a missing glyph is logged once per redraw and not every frame.
    lastShowNumberValue = numberValue;
    clearShown();
    auto* show = showRoot();
    if (!show) return;
    show->transform().setLocalScale(glm::vec3(fontScale));
    const int n = static_cast<int>(numberValue.size());
    if (n == 0) return;
    const float w = numberWidth, g = xGap;
    // With w 0.23, g 0.02 and three characters the first x is 0.115 - 0.365 = -0.25, then 0 and
    // 0.25.
    float x = w / 2 - (w * n + g * (n - 1)) / 2;
    for (char ch : numberValue) {
        auto it = originNumberObjectDict.find(std::string(1, ch));
        auto glyph = it == originNumberObjectDict.end() ? nullptr : it->second.get();
        if (!glyph) {
            // No template for this character: its place stays empty.
            kestle::Log::warning(std::string("CustomNumberScript: no glyph for '") + ch + "' in " + name());
        } else if (auto* copy = takeGlyph(ch, *glyph, *show)) {
            copy->setActive(true);
            tintGlyph(*copy, numberColor);
            copy->transform().setLocalPosition({x, 0, 0});
        }
        x += w + g;
    }
}

// Only the templates change here: copies already in the row keep their order until a redraw.
void CustomNumberScript::changeNumberOrderLayer(int order) {
    originNumberOrder = order;
    for (auto& [ch, h] : originNumberObjectDict)
        if (auto* g = h.get()) setGlyphOrder(*g, order);
}

void CustomNumberScript::resetNumber() {
    // Both texts must match: with only numberValue set, the next frame could draw a "0".
    lastShowNumberValue = "0";
    numberValue = "0";
    clearShown();
}
