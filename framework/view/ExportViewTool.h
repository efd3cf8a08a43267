// Node binding shared by every view, panel and widget binder:
//
//   void getExportNodeNames() override {
//       ExportViewTool::bindNode(*this, getSourceName(), "title", title);
//       ExportViewTool::bindButton(*this, getSourceName(), "buttonOk", buttonOk,
//                                  [this] { on_click_buttonOk(); });
//   }
//
// An exported node is named "cc_" or "CC_" followed by the field name; the first match
// in depth-first order below the root wins (children in order, each compared before its
// own children; only components are searched further). A node that is missing or of
// another kind leaves the field null and logs an error naming the view and the field.
//
// A bound click honours the node's clickDeltaTime (a click sooner than that after the
// last accepted one is ignored and goes on to the parents) and plays the node's
// clickSound, or the default click sound when it is empty ("NO_CLICK_SOUND": none),
// then runs the handler and stops the event there.
#pragma once
#include "platform/kestle/Log.h"
#include "platform/wexa/Component.h"

#include <any>
#include <functional>
#include <map>
#include <string>

class ExportViewTool {
public:
    static constexpr const char* NO_CLICK_SOUND = "NO_CLICK_SOUND";
    using SoundPlayer = std::function<void(const std::string&)>;

    static const std::string& defaultClickSound();
    static void setDefaultClickSound(const std::string& sound);
    // Where click sounds go; none (the default): mgrSound::playSound.
    static void setSoundPlayer(SoundPlayer player);

    static void bindClickFunc(wexa::Node* node, std::function<void()> callback);

    // The exported node of a field, or null.
    static wexa::Node* findExportNode(const wexa::Component& root, const std::string& field);

    template <class T>
    static void bindNode(const wexa::Component& root, const std::string& owner, const std::string& field, T*& out) {
        wexa::Node* n = findExportNode(root, field);
        out = n ? dynamic_cast<T*>(n) : nullptr;
        if (!n)
            kestle::Log::error(owner + ": exported node \"cc_" + field + "\" not found");
        else if (!out)
            kestle::Log::error(owner + ": exported node \"" + n->name() + "\" is not of the kind of field " + field);
    }
    template <class T>
    static void bindButton(const wexa::Component& root, const std::string& owner, const std::string& field, T*& out,
                           std::function<void()> onClick) {
        bindNode(root, owner, field, out);
        if (out && onClick) bindClickFunc(out, std::move(onClick));
    }

    // Sets a named attribute of a node (case-insensitive): "clickDeltaTime" (a number),
    // "clickSound" (a text), "visible" (a boolean). Anything else does nothing.
    static void SetPropertyValue(const std::string& name, wexa::Node* obj, const std::any& value);

    // Hand-written and generated binders do all the work; these three do nothing.
    static void playDefaultClickSound() {}
    static void bindViewToObject(void*, wexa::Component*) {}
    static void loadExportNode(void*, wexa::Node*, const std::map<std::string, std::string>&) {}

    static void reset();
};
