// 3D helpers over a tree of engine objects: child search by name, collecting components
// below a root, setting a layer on a whole tree, and the rotation from one direction to
// another.
#pragma once
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/kestle/GameObject.h"

class Tools3D {
public:
    // `root` itself when its name matches, else the first match depth-first in child
    // order; null when none does.
    static kestle::Transform* findChild(kestle::Transform* root, std::string_view childName);

    // Every T below `root` (not on root itself), depth-first in child order, one per
    // object, appended to `inComponentList` (a new list when none is given).
    template <class T>
    static std::vector<T*> findComponents(kestle::Transform* root, std::vector<T*>* inComponentList = nullptr) {
        std::vector<T*> local;
        std::vector<T*>& out = inComponentList ? *inComponentList : local;
        if (root) collect<T>(&root->gameObject(), out);
        return inComponentList ? *inComponentList : local;
    }

    static void setAllLayer(kestle::GameObject* go, int layer);

    // The rotation of `angle` degrees about from x to (normalised); angle is the angle
    // between the two directions (0 for near-zero vectors).
    static glm::quat createQuaternionFromTo(const glm::vec3& from, const glm::vec3& to, float& angle);

private:
    template <class T>
    static void collect(kestle::GameObject* go, std::vector<T*>& out) {
        if (!go) return;
        for (const auto& child : go->children()) {
            if (child->isDestroyed()) continue;
            if (auto* c = child->getComponent<T>()) out.push_back(c);
            collect<T>(child.get(), out);
        }
    }
};
