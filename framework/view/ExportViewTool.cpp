/*
 * Finds exported nodes in a component tree, wires their clicks and sets node attributes by name.
 * The default sound and the sound player are shared by all bound nodes and read at click time, so
 * changing them also affects nodes bound earlier.
 */
#include "framework/view/ExportViewTool.h"

#include "framework/mgrSound.h"
#include "platform/kestle/Time.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace {
std::string g_defaultClickSound;
ExportViewTool::SoundPlayer g_player;

// A node that is not a component fails the cast and is not searched further. The result is a
// borrowed pointer; the tree keeps ownership.
wexa::Node* findIn(const wexa::Component& c, const std::string& a, const std::string& b) {
    for (const auto& child : c.children()) {
        if (child->name() == a || child->name() == b) return child.get();
        if (auto* com = dynamic_cast<wexa::Component*>(child.get())) {
            if (auto* hit = findIn(*com, a, b)) return hit;
        }
    }
    return nullptr;
}

std::string lower(std::string s) {
    // Taken as unsigned char because std::tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
} // namespace

const std::string& ExportViewTool::defaultClickSound() { return g_defaultClickSound; }
void ExportViewTool::setDefaultClickSound(const std::string& sound) { g_defaultClickSound = sound; }
void ExportViewTool::setSoundPlayer(SoundPlayer player) { g_player = std::move(player); }

void ExportViewTool::bindClickFunc(wexa::Node* node, std::function<void()> callback) {
    if (!node) return;
    // Holds the time from which the next click counts, not that of the last click. With a delta of
    // 0.5, a click at 10 stores 10.5, so one at 10.3 is refused and one at 10.5 accepted. The
    // shared pointer lets copies of the handler use one value.
    auto lastClickTime = std::make_shared<float>(0.0f);
    node->on(wexa::EventType::Click, [lastClickTime, callback = std::move(callback)](wexa::EventContext& ctx) {
        wexa::Node* n = ctx.sender;
        if (!n) return;
        // A delta of zero or less sets no limit.
        if (n->clickDeltaTime > 0) {
            float now = kestle::Time::time();
            if (now < *lastClickTime) return; // too soon: the parents get the click
            *lastClickTime = now + n->clickDeltaTime;
        }
        if (n->clickSound != NO_CLICK_SOUND) {
            const std::string& sound = n->clickSound.empty() ? g_defaultClickSound : n->clickSound;
            if (!sound.empty()) {
                if (g_player) g_player(sound);
                else mgrSound::playSound(sound);
            }
        }
        ctx.stopPropagation();
        // Runs last, so nothing here reads the node or the event after a callback that closes the
        // view. Without a callback the click still sounds and stops here.
        if (callback) callback();
    });
}

wexa::Node* ExportViewTool::findExportNode(const wexa::Component& root, const std::string& field) {
    return findIn(root, "cc_" + field, "CC_" + field);
}

// std::any matches exact types and doesn't convert, so each accepted number type has its own
// branch; a long, for example, changes nothing.
void ExportViewTool::SetPropertyValue(const std::string& name, wexa::Node* obj, const std::any& value) {
    if (!obj) return;
    std::string n = lower(name);
    try {
        if (n == "clickdeltatime") {
            if (value.type() == typeid(float)) obj->clickDeltaTime = std::any_cast<float>(value);
            else if (value.type() == typeid(double)) obj->clickDeltaTime = static_cast<float>(std::any_cast<double>(value));
            else if (value.type() == typeid(int)) obj->clickDeltaTime = static_cast<float>(std::any_cast<int>(value));
        } else if (n == "clicksound") {
            if (value.type() == typeid(std::string)) obj->clickSound = std::any_cast<std::string>(value);
            else if (value.type() == typeid(const char*)) obj->clickSound = std::any_cast<const char*>(value);
        } else if (n == "visible") {
            if (value.type() == typeid(bool)) obj->setVisible(std::any_cast<bool>(value));
        }
    } catch (const std::bad_any_cast&) {
    }
}

void ExportViewTool::reset() {
    g_defaultClickSound.clear();
    g_player = nullptr;
}
