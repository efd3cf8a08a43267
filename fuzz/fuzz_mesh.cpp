// Fuzz target: mesh data inside templates. The input is the inline mesh of a mesh
// filter, a skinned renderer and two mesh colliders (one convex); a ball falls on them
// for a few physics steps.
#include "fuzz/FuzzEnv.h"

#include "platform/kestle/GameObject.h"
#include "platform/kestle/JsonRead.h"
#include "platform/kestle/Template.h"

namespace {
kestle::Json node(const char* name, kestle::Json components) {
    return {{"name", name}, {"components", std::move(components)}};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hole::fuzz::start();
    kestle::Json mesh;
    if (!kestle::parseJson(hole::fuzz::text(data, size), mesh)) return 0;
    using J = kestle::Json;
    J children = J::array();
    children.push_back(node("filter", J::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}}, {{"type", "MeshRenderer"}}})));
    children.push_back(node("skinned", J::array({{{"type", "SkinnedMeshRenderer"}, {"fields", {{"mesh", mesh}}}}})));
    children.push_back(node("ground", J::array({{{"type", "MeshCollider"}, {"fields", {{"sharedMesh", mesh}}}}})));
    children.push_back(node("rock", J::array({{{"type", "MeshCollider"}, {"fields", {{"sharedMesh", mesh}, {"convex", true}}}},
                                              {{"type", "RigidBody"}}})));
    J ball = node("ball", J::array({{{"type", "SphereCollider"}}, {{"type", "RigidBody"}}}));
    ball["transform"] = {{"position", {0, 2, 0}}};
    children.push_back(std::move(ball));
    J doc = {{"name", "Meshes"}, {"children", std::move(children)}};
    std::string error;
    auto t = kestle::Template::fromJson(doc, "fuzz.json", &error);
    if (!t) return 0;
    if (kestle::GameObject* o = t->instantiate()) {
        hole::fuzz::frames(3);
        kestle::destroy(o);
    }
    hole::fuzz::frames(1);
    return 0;
}
