/*
 * Works out what part of a graphic the masks above leave, whether a point hits it, and how text is
 * sized, wrapped and placed. The text methods build on each other: effectiveFontSize tries sizes
 * with heightAt, lines wraps at the chosen size, and overflows and textRect measure those lines.
 * Results are not cached, so they follow the current fields and rectangle, and are only as current
 * as the last layout. Sprites and fonts are also read here from JSON descriptions, with null as
 * the failure result.
 */
#include "platform/kestle/ui/Graphic.h"

#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/Template.h"
#include "platform/kestle/ui/Canvas.h"
#include "platform/kestle/ui/TextMetrics.h"

#include <algorithm>
#include <set>

namespace kestle::ui {

namespace {
std::set<std::string>& osFonts() {
    static std::set<std::string> fonts;
    return fonts;
}

// The search starts at the object itself, and one enabled group that does not block raycasts is
// enough; a nearer group cannot undo it.
bool blockedByGroup(const GameObject* o) {
    for (; o; o = o->parent())
        if (auto* g = o->getComponent<CanvasGroup>(); g && g->enabled() && !g->blocksRaycasts) return true;
    return false;
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that miss or merely touch give a zero size, never a negative one: spans 0 to 10
    // and 20 to 30 give x0 = 20, x1 = 10 and so width 0. Further intersections stay empty.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Enabled masks on the object's parents (a mask does not clip its own graphic).
template <class F> void forEachMaskAbove(const GameObject& o, F&& fn) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (auto* m = p->getComponent<Mask>(); m && m->enabled()) fn(*m);
}
} // namespace

std::shared_ptr<Font> Font::createFromOS(const std::string& name, int size) {
    if (!osFonts().count(name)) return nullptr;
    auto f = std::make_shared<Font>();
    f->name = name;
    f->size = size;
    f->fromOS = true;
    return f;
}

void Font::registerOSFont(const std::string& name) { osFonts().insert(name); }
void Font::resetOSFonts() { osFonts().clear(); }

std::shared_ptr<Font> Font::load(const std::string& address) {
    std::string err;
    auto doc = readJsonAsset(address, &err);
    // Unlike Sprite::load, this returns null without logging a warning.
    if (!doc || !doc->is_object()) return nullptr;
    auto f = std::make_shared<Font>();
    auto slash = address.find_last_of('/');
    // Without a "family" entry the last part of the address is the name: "fonts/Main" gives
    // "Main".
    f->name = doc->value("family", slash == std::string::npos ? address : address.substr(slash + 1));
    return f;
}

std::shared_ptr<Sprite> Sprite::load(const std::string& address) {
    std::string err;
    auto doc = readJsonAsset(address, &err);
    if (!doc || !doc->is_object()) {
        Log::warning("Sprite: cannot load \"" + address + "\"" + (err.empty() ? std::string() : ": " + err));
        return nullptr;
    }
    // A missing or non-numeric side reads as 0 and is refused below.
    auto side = [&doc](const char* key) {
        auto it = doc->find(key);
        if (it == doc->end()) return 0.0f;
        return jsonReal<float>(*it).value_or(0.0f);
    };
    const float w = side("width");
    const float h = side("height");
    // Written as !(w > 0) so that NaN is refused along with zero and negative sizes.
    if (!(w > 0) || !(h > 0)) {
        Log::warning("Sprite: \"" + address + "\" needs a positive \"width\" and \"height\"");
        return nullptr;
    }
    return create(address, w, h);
}

Rect Graphic::clippedScreenRect() const {
    Rect r = rectTransform().screenRect();
    // Each mask can only narrow the rectangle: a graphic spanning 0 to 100 under masks 20 to 80
    // and 50 to 120 keeps 50 to 80.
    forEachMaskAbove(gameObject(), [&](const Mask& m) { r = intersect(r, m.clipRect()); });
    return r;
}

bool Graphic::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    Rect r = clippedScreenRect();
    return r.width > 0 && r.height > 0;
}

bool Graphic::raycast(glm::vec2 p) const {
    if (!raycastTarget || !isActiveAndEnabled() || blockedByGroup(&gameObject())) return false;
    if (!rectTransform().screenRect().contains(p)) return false;
    bool inside = true;
    // Testing the point against each mask gives the same answer as testing the clipped rectangle,
    // without building it.
    forEachMaskAbove(gameObject(), [&](const Mask& m) { inside = inside && m.clipRect().contains(p); });
    return inside;
}

float Text::heightAt(int size, float width) const {
    auto n = wrapText(text, static_cast<float>(size), width).size();
    return static_cast<float>(n) * estimateLineHeight(static_cast<float>(size)) * lineSpacing;
}

int Text::effectiveFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    Rect r = rectTransform().rect();
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    // The largest fitting size wins. The minimum is returned untested as the fallback: limits 40
    // and 10 try 40 down to 11, then settle for 10 even if that is too big, which overflows() can
    // report.
    for (int s = resizeTextMaxSize; s > resizeTextMinSize; --s) {
        // Wrapped text is checked by height alone, since wrapping is what deals with its width.
        bool widthFits = wrap ? true : estimateTextWidth(text, static_cast<float>(s)) <= r.width;
        if (widthFits && heightAt(s, wrap ? r.width : 0) <= r.height) return s;
    }
    return resizeTextMinSize;
}

std::vector<std::string> Text::lines() const {
    float w = horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform().rect().width : 0;
    return wrapText(text, static_cast<float>(effectiveFontSize()), w);
}

// Uses fontSize because the best-fit size depends on the rectangle, which layout may be about to
// set from this very value.
float Text::preferredWidth() const { return estimateTextWidth(text, static_cast<float>(fontSize)); }

float Text::preferredHeight() const {
    // Reads the current width, so a layout pass has to settle widths before it asks for heights.
    float w = horizontalOverflow == HorizontalWrapMode::Wrap ? rectTransform().rect().width : 0;
    return heightAt(fontSize, w);
}

bool Text::overflows() const {
    Rect r = rectTransform().rect();
    int s = effectiveFontSize();
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    float widest = 0;
    for (auto& l : lines()) widest = std::max(widest, estimateTextWidth(l, static_cast<float>(s)));
    // The small tolerance keeps float rounding from reporting an overflow when the rectangle is
    // exactly as large as the text.
    bool tooWide = widest > r.width + 1e-3f;
    bool tooHigh = verticalOverflow == VerticalWrapMode::Truncate && heightAt(s, wrap ? r.width : 0) > r.height + 1e-3f;
    return tooWide || tooHigh;
}

Rect Text::textRect() const {
    Rect r = rectTransform().rect();
    int s = effectiveFontSize();
    auto ls = lines();
    float w = 0;
    for (auto& l : ls) w = std::max(w, estimateTextWidth(l, static_cast<float>(s)));
    float h = static_cast<float>(ls.size()) * estimateLineHeight(static_cast<float>(s)) * lineSpacing;
    // The value is read as row * 3 + column: 5 is row 1, column 2, which gives row = 0.5 and col =
    // 1.
    int a = static_cast<int>(alignment);
    float col = (a % 3) * 0.5f, row = (a / 3) * 0.5f; // row 0 upper, 1 middle, 2 lower
    // Local y grows upward, so the upper row puts the free height below the text: height 100 with
    // 20 of text starts at r.y + 80. Text that is too tall gets a negative share and hangs out at
    // the bottom, its top still aligned.
    return {r.x + (r.width - w) * col, r.y + (r.height - h) * (1 - row), w, h};
}

KESTLE_COMPONENT(Graphic) {
    c.field("color", &Graphic::color);
    c.field("raycastTarget", &Graphic::raycastTarget);
}
KESTLE_COMPONENT(Image) {
    c.base<Graphic>();
    c.field("type", &Image::type);
    c.field("fillMethod", &Image::fillMethod);
    c.field("fillAmount", &Image::fillAmount);
    c.field("fillOrigin", &Image::fillOrigin);
    c.field("preserveAspect", &Image::preserveAspect);
}
KESTLE_COMPONENT(Mask) { c.field("showMaskGraphic", &Mask::showMaskGraphic); }
KESTLE_COMPONENT(Text) {
    c.base<Graphic>();
    c.field("text", &Text::text);
    c.field("fontSize", &Text::fontSize);
    c.field("lineSpacing", &Text::lineSpacing);
    c.field("alignment", &Text::alignment);
    c.field("horizontalOverflow", &Text::horizontalOverflow);
    c.field("verticalOverflow", &Text::verticalOverflow);
    c.field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    c.field("resizeTextMinSize", &Text::resizeTextMinSize);
    c.field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

} // namespace kestle::ui
