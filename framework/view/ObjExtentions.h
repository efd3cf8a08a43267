// Helpers for UI nodes: anchoring to the screen edges for the design size 576 x 1024
// (the origin is remembered on the first call, so anchoring again gives the same
// place), pictures by asset address into loaders, stage positions and transforms,
// self-removal, child search in engine object trees, and collection helpers.
#pragma once
#include "platform/wexa/Node.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace kestle {
class GameObject;
class Transform;
} // namespace kestle
namespace wexa {
class Loader;
}

class ObjExtentions {
public:
    static float uiOffsetX();
    static float uiOffsetY();
    static void initOriginPos(wexa::Node* node);
    static void WidgetLeftTop(wexa::Node* node, bool bDisableH = false, bool bDisableV = false);
    static void WidgetRightTop(wexa::Node* node, bool bDisableH = false, bool bDisableV = false);
    static void WidgetLeftBottom(wexa::Node* node, bool bDisableH = false, bool bDisableV = false);
    static void WidgetRightBottom(wexa::Node* node, bool bDisableH = false, bool bDisableV = false);
    static void WidgetLeft(wexa::Node* node) { WidgetLeftTop(node, false, true); }
    static void WidgetRight(wexa::Node* node) { WidgetRightTop(node, false, true); }
    static void WidgetTop(wexa::Node* node) { WidgetLeftTop(node, true, false); }
    static void WidgetBottom(wexa::Node* node) { WidgetLeftBottom(node, true, false); }

    // Loads the texture at an asset address (ResLoader) and shows it in the loader when
    // it arrives and the loader is still there. An empty address, a missing or disposed
    // loader, or a texture that does not load leaves the loader as it was.
    static void loadFromAA(wexa::Loader* loader, const std::string& address);

    static glm::vec2 GetGlobalPosition(const wexa::Node* node);
    // The transform behind the node's display object; null without an engine.
    static kestle::Transform* GetTransform(wexa::Node* node);
    static void RemoveSelf(wexa::Node* node);
    // Destroyed at the end of the frame / at once.
    static void DestorySelf(kestle::GameObject* obj);
    static void DestorySelfImm(kestle::GameObject* obj);
    // Depth-first among the descendants (each child compared before its own children).
    static kestle::GameObject* FindChild(kestle::GameObject* obj, const std::string& name);

    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list) { return list; }
    // The copy in a list class of the caller's choice.
    template <class Out, class In>
    static Out Clone(const In& list) { return Out(list.begin(), list.end()); }
    template <class T>
    static bool Contains(const std::vector<T>& a, const T& item) { return std::find(a.begin(), a.end(), item) != a.end(); }
    template <class T>
    static int IndexOf(const std::vector<T>& a, const T& item) {
        auto it = std::find(a.begin(), a.end(), item);
        return it == a.end() ? -1 : static_cast<int>(it - a.begin());
    }
    template <class V>
    static std::vector<std::string> GetKeys(const std::map<std::string, V>& m) {
        std::vector<std::string> k;
        for (auto& [key, v] : m) k.push_back(key);
        return k;
    }
    template <class K, class V>
    static std::vector<V> GetValues(const std::map<K, V>& m) {
        std::vector<V> out;
        for (auto& [k, v] : m) out.push_back(v);
        return out;
    }
};
