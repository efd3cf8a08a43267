/*
 * Keeps one GUI callback per owner and rebuilds the label list on each pass. While runPass is
 * inside a callback, GUILayout calls share a cursor that moves down the screen, so call order
 * decides placement. Outside one, Space does nothing and Label only warns.
 */
#include "platform/kestle/gui/ImmediateGui.h"

#include "platform/kestle/Component.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/ui/TextMetrics.h"

#include <algorithm>
#include <exception>

namespace kestle::gui {

void ImmediateGui::add(Behaviour& owner, Callback fn) {
    remove(owner);
    entries_.push_back({Handle<Behaviour>(&owner), std::move(fn)});
}

void ImmediateGui::remove(const Behaviour& owner) {
    // Entries whose owner is gone are swept out along the way.
    std::erase_if(entries_, [&](const Entry& e) { return !e.owner || e.owner.get() == &owner; });
}

void ImmediateGui::runPass() {
    std::erase_if(entries_, [](const Entry& e) { return !e.owner; });
    labels_.clear();
    ++passes_;
    // Copied: a callback may add or remove callbacks.
    const auto list = entries_;
    for (const auto& e : list) {
        Behaviour* b = e.owner.get();
        // Tested right before each call, since an earlier callback may have destroyed or disabled
        // this owner.
        if (!b || b->isDestroyed() || !b->isActiveAndEnabled() || !e.fn) continue;
        inPass_ = true;
        cursorY_ = 0; // every callback lays out from the top-left
        try {
            e.fn();
        } catch (const std::exception& ex) {
            Log::error(std::string("GUI pass failed: ") + ex.what());
        }
        inPass_ = false;
    }
}

void ImmediateGui::reset() {
    entries_.clear();
    labels_.clear();
    inPass_ = false;
    passes_ = 0;
}

void GUILayout::Space(float pixels) {
    if (!ImmediateGui::inPass_) return;
    ImmediateGui::cursorY_ += std::max(0.0f, pixels);
}

void GUILayout::Label(const std::string& text, const GUIStyle& style) {
    if (!ImmediateGui::inPass_) {
        Log::warning("GUILayout.Label outside a GUI pass: \"" + text + "\" not laid out");
        return;
    }
    const float size = static_cast<float>(style.fontSize);
    GuiLabel l{text, 0, ImmediateGui::cursorY_, ui::estimateTextWidth(text, size), ui::estimateLineHeight(size),
               style.fontSize, style.textColor};
    // After Space(100) the first label sits at y 100 and the next at 100 plus that label's height.
    ImmediateGui::cursorY_ += l.height;
    ImmediateGui::labels_.push_back(std::move(l));
}

} // namespace kestle::gui
