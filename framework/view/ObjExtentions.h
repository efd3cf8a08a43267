// Helpers for UI nodes: anchoring to the screen edges for the design size 576 x 1024
// (the origin is remembered on the first call, so anchoring again gives the same
// place), stage positions, self-removal, and collection helpers.
#pragma once
#include "platform/wexa/Node.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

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

    static glm::vec2 GetGlobalPosition(const wexa::Node* node);
    static void RemoveSelf(wexa::Node* node);

    template <class T>
    static std::vector<T> Clone(const std::vector<T>& list) { return list; }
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
