// Declarations of the physics components to the registry (called with the engine's
// other built-ins), their template forms, and PhysicsSettings.
#include "platform/kestle/ComponentRegistry.h"
#include "platform/kestle/Log.h"
#include "platform/kestle/physics/BoxCollider.h"
#include "platform/kestle/physics/CapsuleCollider.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/HingeJoint.h"
#include "platform/kestle/physics/MeshCollider.h"
#include "platform/kestle/physics/Physics.h"
#include "platform/kestle/physics/PhysicsSettings.h"
#include "platform/kestle/physics/RigidBody.h"
#include "platform/kestle/physics/SphereCollider.h"

#include <cstdlib>

namespace kestle {

// {"centre": [x, y, z], "radius": r}
template <> struct FieldCodec<GroundOpening> {
    // Keys missing from the JSON leave the matching member as it was, so {"radius": 2} changes the
    // radius and keeps the centre that `o` already holds. A value that is not an object is refused
    // before its keys are looked up.
    static void read(GroundOpening& o, const Json& j, FieldContext& ctx) {
        if (!j.is_object()) detail::fieldTypeError("an opening {\"centre\": [x, y, z], \"radius\": r}", j);
        if (j.contains("centre")) {
            // The error is caught and thrown again with "centre: " in front, so the message tells
            // which member of the opening was malformed.
            try {
                FieldCodec<glm::vec3>::read(o.centre, j["centre"], ctx);
            } catch (const FieldError& e) {
                throw FieldError(std::string("centre: ") + e.what());
            }
        }
        if (j.contains("radius")) {
            // The type is tested before get<float>() so that a wrong value is reported with its
            // own JSON text in the message.
            if (!j["radius"].is_number()) throw FieldError("radius: expected a number, got " + j["radius"].dump());
            o.radius = j["radius"].get<float>();
        }
    }
    // Both keys are written even at default values, under the names that read looks for, so a
    // written opening reads back the same.
    static Json write(const GroundOpening& o) { return Json{{"centre", FieldCodec<glm::vec3>::write(o.centre)}, {"radius", o.radius}}; }
    // Plain assignment copies the opening, so the clone map has nothing to translate and stays
    // unused.
    static void copy(const GroundOpening& s, GroundOpening& d, const CloneMap&) { d = s; }
};

namespace {
// Gives the layer number for a name or a decimal number, or -1 for neither. The name is tried
// first, so a layer that is itself named "8" wins over layer number 8.
int layerOf(const std::string& s) {
    int l = LayerMask::nameToLayer(s);
    if (l >= 0) return l;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // The whole text must be digits that strtol consumed: "9" gives 9, while "9x" leaves `end` on
    // the x and gives -1. The empty test is needed because strtol also stops on the terminating
    // zero of an empty string.
    if (!s.empty() && end && *end == 0 && v >= 0 && v < LayerMask::kLayers) return static_cast<int>(v);
    return -1;
}
} // namespace

// Gravity and the layer pairs belong to the world and not to this object, so when several such
// components are created, the last one's gravity holds. Pairs are passed with true alone, so
// nothing here lets an ignored pair touch again.
void PhysicsSettings::onCreated() {
    Physics::setGravity(gravity);
    for (auto& pair : ignoreLayerCollisions) {
        // The size is checked before indexing, so a list of one or three entries becomes -1 and
        // takes the warning path below without an element being read.
        int a = pair.size() == 2 ? layerOf(pair[0]) : -1;
        int b = pair.size() == 2 ? layerOf(pair[1]) : -1;
        if (a < 0 || b < 0) {
            std::string shown;
            // The warning shows the entries as they were given, joined with commas, so ["Foo",
            // "9"] appears as [Foo, 9].
            for (auto& p : pair) shown += (shown.empty() ? "" : ", ") + p;
            Log::warning("PhysicsSettings on \"" + name() + "\": [" + shown + "] is not a pair of known layers; skipped");
            // One bad pair is passed over and the remaining pairs still apply.
            continue;
        }
        Physics::ignoreLayerCollision(a, b, true);
    }
}

namespace detail {

// The strings are the type and field names that content uses, so renaming one stops existing data
// from matching. Members given as a getter and setter pair run the setter on a write; those given
// as a plain member pointer do not.
void declarePhysicsComponents() {
    ComponentRegistry::declare<Collider>("Collider", [](ClassBuilder<Collider>& c) {
        c.property<bool>("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger);
        // The openings are read and written through the FieldCodec above, which has to be declared
        // before this use.
        c.field("openings", &Collider::openings);
    });
    ComponentRegistry::declare<BoxCollider>("BoxCollider", [](ClassBuilder<BoxCollider>& c) {
        c.base<Collider>();
        c.property<glm::vec3>("center", &BoxCollider::center, &BoxCollider::setCenter);
        c.property<glm::vec3>("size", &BoxCollider::size, &BoxCollider::setSize);
    });
    ComponentRegistry::declare<SphereCollider>("SphereCollider", [](ClassBuilder<SphereCollider>& c) {
        c.base<Collider>();
        c.property<glm::vec3>("center", &SphereCollider::center, &SphereCollider::setCenter);
        c.property<float>("radius", &SphereCollider::radius, &SphereCollider::setRadius);
    });
    ComponentRegistry::declare<CapsuleCollider>("CapsuleCollider", [](ClassBuilder<CapsuleCollider>& c) {
        c.base<Collider>();
        c.property<glm::vec3>("center", &CapsuleCollider::center, &CapsuleCollider::setCenter);
        c.property<float>("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
        c.property<float>("height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
        c.property<int>("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
    });
    ComponentRegistry::declare<MeshCollider>("MeshCollider", [](ClassBuilder<MeshCollider>& c) {
        c.base<Collider>();
        c.property<bool>("convex", &MeshCollider::convex, &MeshCollider::setConvex);
        c.property<std::shared_ptr<Mesh>>("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::setSharedMesh);
    });
    ComponentRegistry::declare<CharacterController>("CharacterController", [](ClassBuilder<CharacterController>& c) {
        c.base<Collider>();
        c.property<glm::vec3>("center", &CharacterController::center, &CharacterController::setCenter);
        c.property<float>("radius", &CharacterController::radius, &CharacterController::setRadius);
        c.property<float>("height", &CharacterController::height, &CharacterController::setHeight);
        c.field("stepOffset", &CharacterController::stepOffset);
        c.field("skinWidth", &CharacterController::skinWidth);
    });
    ComponentRegistry::declare<RigidBody>("RigidBody", [](ClassBuilder<RigidBody>& c) {
        c.property<float>("mass", &RigidBody::mass, &RigidBody::setMass);
        c.property<bool>("isKinematic", &RigidBody::isKinematic, &RigidBody::setIsKinematic);
        c.property<bool>("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity);
        c.property<float>("drag", &RigidBody::drag, &RigidBody::setDrag);
        c.property<float>("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag);
        // The flags travel as one integer, so 114 in content means FreezePositionX (2) plus
        // FreezeRotation (112).
        c.property<int>("constraints", &RigidBody::constraints, &RigidBody::setConstraints);
    });
    ComponentRegistry::declare<HingeJoint>("HingeJoint", [](ClassBuilder<HingeJoint>& c) {
        // Without a connected body the joint hinges its own body to a fixed place in the world;
        // see World::syncJoints.
        c.field("connectedBody", &HingeJoint::connectedBody);
        c.field("anchor", &HingeJoint::anchor);
        c.field("axis", &HingeJoint::axis);
    });
    ComponentRegistry::declare<PhysicsSettings>("PhysicsSettings", [](ClassBuilder<PhysicsSettings>& c) {
        c.field("gravity", &PhysicsSettings::gravity);
        c.field("ignoreLayerCollisions", &PhysicsSettings::ignoreLayerCollisions);
    });
}

} // namespace detail
} // namespace kestle
