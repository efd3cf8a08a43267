// Internal to platform/kestle: the physics world over Bullet. Nothing outside
// platform/kestle includes this header (it includes Bullet's).
//
// Every enabled collider has a ColliderRec holding its Bullet collision object; every
// enabled RigidBody a BodyRec holding a btRigidBody that lives as long as the record
// (so joints can keep pointing at it). The first collider on a body's object is the
// body's shape ("primary"); other colliders on that object follow the object.
//
// Objects that do not move cost little per step: a record keeps the transform version it
// last read and skips a transform that has not changed since, and the step saves the
// kinematic state and updates the bounds of the bodies that can move only (dynamic
// bodies, and kinematic ones that were moved this step or the one before).
//
// Changes that decide how an object takes part (enable, disable, kinematic, trigger,
// layer) mark the object dirty; dirty objects are rebuilt, in the order they were
// marked, before the next step or query. Shape size changes swap the shape in place.
//
// A disabled collider or body leaves the Bullet world but its record is parked, with its
// shape and Bullet object, so that enabling it again (a pooled object taken back into use)
// allocates nothing: it re-enters as a new one would, where it stands then. A rebuild keeps
// a shape whose dimensions did not change. Records go when their component is destroyed.
#pragma once
#include "platform/kestle/Collider.h"
#include "platform/kestle/GameObject.h"
#include "platform/kestle/physics/CharacterController.h"
#include "platform/kestle/physics/HingeJoint.h"
#include "platform/kestle/physics/Physics.h"
#include "platform/kestle/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace kestle::physics::detail {

enum class Kind : uint8_t { Static, Kinematic, Dynamic, Character };

struct BodyRec;
class World;

struct ColliderRec {
    World* world = nullptr;
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    Transform* transform = nullptr; // the object's
    uint64_t id = 0;
    BodyRec* body = nullptr;      // the body it belongs to, if any
    bool primary = false;         // its collision object is the body's btRigidBody
    Kind kind = Kind::Static;
    bool trigger = false;
    int layer = 0;
    bool inWorld = false;
    bool reshape = false;         // size changed: swap the shape before the next step
    bool watchSource = false;     // the shape comes from data that may be replaced
    const void* source = nullptr; // that data, as last built
    std::unique_ptr<btCollisionObject> own; // when not primary
    btCollisionObject* obj = nullptr;        // what is in the Bullet world
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshIndex; // concave meshes
    std::vector<btVector3> meshVerts;                      // scaled, for meshIndex / hulls
    std::vector<int> meshTris;
    // What the shape was built with (box, sphere, capsule), to keep it when unchanged.
    struct Built {
        ColliderShape::Kind kind = ColliderShape::Kind::None;
        int axis = 0;
        glm::vec3 dims{0.0f};
        bool operator==(const Built&) const = default;
    } built;
    size_t parkedAt = 0;          // its index among the parked records, while parked
    glm::vec3 offset{0.0f};       // scaled centre, object space
    glm::vec3 lastPos{0.0f};
    glm::quat lastRot{1, 0, 0, 0};
    glm::vec3 lastScale{1.0f};
    uint32_t seenVersion = 0;     // the transform's world version last read (0: none yet)
};

struct BodyRec {
    World* world = nullptr;
    RigidBody* body = nullptr;
    GameObject* object = nullptr;
    Transform* transform = nullptr; // the object's
    bool kinematic = false;         // as last built
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btEmptyShape> empty;
    ColliderRec* primary = nullptr;
    bool inWorld = false;
    glm::vec3 offset{0.0f};
    glm::vec3 writtenPos{0.0f};
    glm::quat writtenRot{1, 0, 0, 0};
    std::optional<glm::vec3> movePos;
    std::optional<glm::quat> moveRot;
    uint32_t seenVersion = 0;     // as on ColliderRec
    uint8_t kinematicSteps = 0;   // steps a moved kinematic body still needs its state saved
    bool renew = false;           // rb was parked: made afresh in place before it is used
    size_t parkedAt = 0;          // as on ColliderRec
};

struct JointRec {
    World* world = nullptr;
    HingeJoint* joint = nullptr;
    std::unique_ptr<btHingeConstraint> constraint;
    const RigidBody* boundA = nullptr;
    const RigidBody* boundB = nullptr;
    bool dirty = true;
};

// One contact pair of a step: ids ordered (lo < hi), colliders as handles so a
// destroyed one is noticed.
struct PairRec {
    uint64_t lo = 0, hi = 0;
    Handle<Collider> a, b; // a has id lo
    bool trigger = false;
    glm::vec3 relativeVelocity{0.0f};
    uint32_t firstContact = 0, contactCount = 0;
};

// Bullet's world, told which bodies can have moved (dynamic ones, and kinematic ones
// moved this step or the one before): Bullet would otherwise visit every body and every
// collision object several times a step, whether it moved or not. For the bodies it
// skips each pass would do nothing (kinematic bodies take no gravity, damping, forces
// or integration, and are never put to sleep). Static colliders and controllers get
// their bounds when they are moved (syncFromScene, refreshPose); bodies and colliders
// added or reshaped get theirs then.
class Dynamics : public btDiscreteDynamicsWorld {
public:
    Dynamics(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
             const std::vector<btRigidBody*>& moving)
        : btDiscreteDynamicsWorld(d, b, s, c), moving_(moving) {}

    void updateAabbs() override {
        for (btRigidBody* b : moving_)
            if (b->isActive()) updateSingleAabb(b);
    }
    // No body has a motion state to hand its pose to.
    void synchronizeMotionStates() override {}
    void applyGravity() override {
        for (btRigidBody* b : moving_)
            if (b->isActive()) b->applyGravity();
    }
    void clearForces() override {
        for (btRigidBody* b : moving_) b->clearForces();
    }

protected:
    void saveKinematicState(btScalar dt) override {
        for (btRigidBody* b : moving_)
            if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING) b->saveKinematicState(dt);
    }
    void predictUnconstraintMotion(btScalar dt) override {
        for (btRigidBody* b : moving_) {
            if (b->isStaticOrKinematicObject()) continue;
            b->applyDamping(dt);
            b->predictIntegratedTransform(dt, b->getInterpolationWorldTransform());
        }
    }
    void createPredictiveContacts(btScalar dt) override {
        releasePredictiveContacts();
        if (!moving_.empty()) createPredictiveContactsInternal(bodies(), count(), dt);
    }
    void integrateTransforms(btScalar dt) override {
        if (!moving_.empty()) integrateTransformsInternal(bodies(), count(), dt);
    }

private:
    btRigidBody** bodies() const { return const_cast<btRigidBody**>(moving_.data()); }
    int count() const { return static_cast<int>(moving_.size()); }
    const std::vector<btRigidBody*>& moving_;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The current engine's world; made when `create` and an engine runs (not while it
    // tears down). Null otherwise.
    static World* get(bool create);

    void addCollider(Collider& c);
    // With `park`, the record is kept for the component's next enable.
    void removeCollider(ColliderRec* r, bool park = false);
    void addBody(RigidBody& b);
    void removeBody(BodyRec* r, bool park = false);
    // The component of a parked record is destroyed: the record goes.
    void dropParked(ColliderRec* r);
    void dropParked(BodyRec* r);
    void addJoint(HingeJoint& j);
    void removeJoint(JointRec* r);
    void markDirty(GameObject& o);
    void markReshape(ColliderRec* r);

    // Rebuilds dirty objects and swaps changed shapes.
    void flush();
    void step(float dt);

    glm::vec3 gravity = {0, -9.81f, 0};
    std::array<uint32_t, 32> matrix; // bit b of matrix[a]: layers a and b touch
    bool queriesHitTriggers = true;
    bool allows(int a, int b) const { return (matrix[a & 31] >> (b & 31)) & 1u; }
    void matrixChanged(); // every object is rebuilt so its pairs are filtered again

    // Queries.
    bool raycast(const glm::vec3& o, const glm::vec3& d, float maxDist, uint32_t mask, bool triggers,
                 RaycastHit* hit);
    std::vector<RaycastHit> raycastAll(const glm::vec3& o, const glm::vec3& d, float maxDist, uint32_t mask,
                                       bool triggers);
    // Fills `out` (when not null, at most `cap`); returns the count found (capped).
    int overlap(const btConvexShape& query, const btTransform& at, const btVector3& aabbMin, const btVector3& aabbMax,
                uint32_t mask, bool triggers, Collider** out, int cap, std::vector<Collider*>* all);
    // Moves a controller's capsule by `motion`, sliding; returns the new position and flags.
    glm::vec3 sweepController(CharacterController& cc, const glm::vec3& from, const glm::vec3& motion, int& flags,
                              bool& grounded);

    // A controller moved its object: its collision object follows now.
    void refreshPose(ColliderRec* r);
    // Whether a query with this mask and trigger choice may return the collider.
    static bool accepts(const ColliderRec* r, uint32_t mask, bool triggers);

    // For the filter and near callbacks.
    static ColliderRec* recOf(const btCollisionObject* o) {
        return o ? static_cast<ColliderRec*>(o->getUserPointer()) : nullptr;
    }
    bool needsPair(const ColliderRec& a, const ColliderRec& b) const;

    btDiscreteDynamicsWorld& dynamics() { return *dyn_; }
    ColliderRec* recOfCollider(const Collider& c) const { return c.rec_; }

private:
    struct ObjectEntry {
        GameObject* object = nullptr;
        Handle<GameObject> handle;
        BodyRec* body = nullptr;
        std::vector<ColliderRec*> colliders; // in the order they were enabled
        bool dirty = false;
    };
    ObjectEntry* entryOf(GameObject& o, bool create);
    void dropEntryIfEmpty(GameObject* o);
    void rebuild(ObjectEntry& e);
    void takeOut(ObjectEntry& e);
    void buildShape(ColliderRec& r);
    void placeCollider(ColliderRec& r);
    void placeBody(BodyRec& b);
    void configureBody(BodyRec& b);
    void syncFromScene();
    void gatherMoving();
    void writeBack();
    void syncJoints();
    void detachJoints(const BodyRec* b);
    void gatherContacts();
    void deliverContacts();

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    // The bodies the next step simulates (the others have not moved), in the world's
    // order; the dynamic ones among them in the order enabled, for the write-back.
    std::vector<btRigidBody*> moving_;
    std::vector<BodyRec*> dynamic_;
    std::unique_ptr<Dynamics> dyn_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderRec>> colliders_; // in id order
    std::vector<std::unique_ptr<BodyRec>> bodies_;        // in the order enabled
    std::vector<std::unique_ptr<JointRec>> joints_;
    std::vector<std::unique_ptr<ObjectEntry>> entries_;   // in the order first seen
    std::unordered_map<const GameObject*, ObjectEntry*> entryIndex_;
    // Entries dropped, with their index nodes, kept for the next object seen.
    std::vector<std::unique_ptr<ObjectEntry>> spareEntries_;
    std::vector<std::unordered_map<const GameObject*, ObjectEntry*>::node_type> spareNodes_;
    std::vector<std::unique_ptr<ColliderRec>> parkedColliders_;
    std::vector<std::unique_ptr<BodyRec>> parkedBodies_;
    std::vector<ObjectEntry*> dirty_;
    std::vector<ColliderRec*> reshape_;
    bool flushing_ = false;

    std::vector<PairRec> previous_, current_;
    std::vector<ContactPoint> contactPool_;
    btNodeStack queryStack_;
    btAlignedObjectArray<btPersistentManifold*> manifoldScratch_;
    friend void nearCallback(btBroadphasePair&, btCollisionDispatcher&, const btDispatcherInfo&);
};

// Whether two collision objects overlap now (exact for convex shapes).
bool shapesOverlap(const btCollisionObject& a, const btCollisionObject& b);
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);

// Sets `field` to `v`; true when that changed it (setters act only on a change).
template <class T> bool assign(T& field, const T& v) {
    if (field == v) return false;
    field = v;
    return true;
}

glm::vec3 toGlm(const btVector3& v);
btVector3 toBt(const glm::vec3& v);
glm::quat toGlm(const btQuaternion& q);
btQuaternion toBt(const glm::quat& q);

} // namespace kestle::physics::detail
