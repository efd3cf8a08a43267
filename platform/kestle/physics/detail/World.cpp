// The physics world: records, rebuilds, the step and contact delivery. Queries and the
// character controller's sweep are in WorldQueries.cpp.
#include "platform/kestle/physics/detail/World.h"

#include "platform/kestle/Log.h"
#include "platform/kestle/Time.h"
#include "platform/kestle/detail/EngineImpl.h"
#include "platform/kestle/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

namespace kestle::physics::detail {

// Keeps the physics records of colliders, bodies and joints, mirrors them into Bullet and reports
// contacts to the game objects. Adding, removing or changing a component marks its object dirty,
// and flush rebuilds dirty objects, swaps changed shapes in place and then renews joints. A step
// flushes, reads moved transforms, flushes again for what that reading marked, simulates, writes
// dynamic poses back and delivers enter, stay and exit events. Records own their Bullet objects,
// while Bullet holds raw pointers to them, so an object must leave the Bullet world before its
// record is freed or parked.
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::quat toGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
btQuaternion toBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }

namespace {
// Counting starts at 1 because addCollider takes an id of 0 to mean that none was given yet.
uint64_t g_nextColliderId = 1;
// Solid pairs count as touching up to this gap; trigger pairs need an overlap.
constexpr float kTouching = 0.01f;

// Bullet asks this when the bounds of two objects begin to overlap and keeps the answer with the
// pair. A change of layer, trigger or matrix therefore has no effect on existing pairs until the
// objects are taken out and added again.
struct PairFilter : btOverlapFilterCallback {
    const World* world;
    explicit PairFilter(const World* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = World::recOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        auto* b = World::recOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // A body without a usable collider has a null user pointer and so no record here; it forms
        // no pairs.
        return a && b && world->needsPair(*a, *b);
    }
};

glm::vec3 absv(const glm::vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet's damping is the fraction of velocity lost per second; the engine's drag takes
// 1 / (1 + dt x drag) of the velocity each step.
float dampingFor(float drag, float dt) {
    // This also keeps the division by dt below away from zero.
    if (drag <= 0 || dt <= 0) return 0;
    // For drag 1 and dt 0.02, keep is 1.02 to the power -50, about 0.371, and the damping about
    // 0.629. Bullet raises 1 - damping to the power dt in a step, which gives back 1 / 1.02.
    float keep = std::pow(1.0f + dt * drag, -1.0f / dt);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

btVector3 inertiaOf(const btCollisionShape& shape, float mass, bool empty) {
    btVector3 inertia(0, 0, 0);
    if (shape.isConvex()) {
        shape.calculateLocalInertia(mass, inertia);
        return inertia;
    }
    // Concave and empty shapes: the inertia of their bounding box.
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    // An empty shape has no useful bounds, so a cube of side 1 stands for it: with mass 12 it gets
    // an inertia of 2 about each axis.
    btVector3 e = empty ? btVector3(1, 1, 1) : (hi - lo).absolute();
    return btVector3(e.y() * e.y() + e.z() * e.z(), e.x() * e.x() + e.z() * e.z(), e.x() * e.x() + e.y() * e.y()) *
           (mass / 12.0f);
}

// The offset is turned by the object's rotation but not scaled, because buildShape has already
// multiplied it by the scale. writeBack undoes exactly this sum, so the two must change together.
btTransform poseWith(const glm::vec3& p, const glm::quat& q, const glm::vec3& offset) {
    return btTransform(toBt(q), toBt(p + q * offset));
}

// Parked records: kept in any order, each knowing its index.
template <class Rec> void park(std::vector<std::unique_ptr<Rec>>& parked, std::unique_ptr<Rec> r) {
    // The index is taken before the push, when the size is still the slot the record will get.
    r->parkedAt = parked.size();
    parked.push_back(std::move(r));
}
template <class Rec> std::unique_ptr<Rec> unpark(std::vector<std::unique_ptr<Rec>>& parked, Rec* r) {
    std::unique_ptr<Rec> out = std::move(parked[r->parkedAt]);
    // The last record fills the gap: taking index 0 of three moves the record at 2 to 0 and
    // corrects its index. When `r` is itself the last one, its slot is already empty and must not
    // be dereferenced, hence the test.
    if (r->parkedAt + 1 != parked.size()) {
        parked[r->parkedAt] = std::move(parked.back());
        parked[r->parkedAt]->parkedAt = r->parkedAt;
    }
    parked.pop_back();
    return out;
}
// The owned Bullet object made afresh in place, as a new one would be.
template <class T, class... Args> void renewInPlace(T& obj, Args&&... args) {
    // The address stays the same while the state starts afresh. The object must be out of the
    // Bullet world at this point, as its destructor does not take it out.
    obj.~T();
    new (&obj) T(std::forward<Args>(args)...);
}
} // namespace

// Contacts between a ground with openings and a body whose centre lies over one are
// dropped here, before Bullet computes them; the manifold is emptied so no stale point
// keeps holding the body up.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto* oa = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    ColliderRec* ra = World::recOf(oa);
    ColliderRec* rb = World::recOf(ob);
    auto through = [](const ColliderRec* ground, const btCollisionObject* other, const ColliderRec* otherRec) {
        // Openings count for a static ground against something that is not static, whichever of
        // the two Bullet lists first.
        if (!ground || !otherRec || ground->kind != Kind::Static || otherRec->kind == Kind::Static) return false;
        const auto& holes = ground->collider->openings;
        if (holes.empty()) return false;
        // This is the centre of the shape and not the object's origin, since poseWith has added
        // the collider's offset.
        const btVector3& c = other->getWorldTransform().getOrigin();
        for (const auto& h : holes) {
            float dx = c.x() - h.centre.x, dz = c.z() - h.centre.z;
            // The distance is measured in world x and z, so height plays no part. For radius 1 at
            // the origin, a body at x 0.6, z 0.7 gives 0.85 and drops through, while x 0.8, z 0.7
            // gives 1.13 and still collides. A radius of 0 opens nothing.
            if (dx * dx + dz * dz < h.radius * h.radius) return true;
        }
        return false;
    };
    if (through(ra, ob, rb) || through(rb, oa, ra)) {
        // Before the pair has been computed for the first time it has no algorithm, and then there
        // are no manifolds to empty.
        if (pair.m_algorithm && ra && ra->world) {
            auto& scratch = ra->world->manifoldScratch_;
            // Resizing to 0 keeps the storage, so the array the world holds is reused from call to
            // call.
            scratch.resize(0);
            pair.m_algorithm->getAllContactManifolds(scratch);
            for (int i = 0; i < scratch.size(); ++i) scratch[i]->clearManifold();
        }
        // Returning without the default callback is what drops the contact for this step; the pair
        // itself remains and is tested again at the next one.
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

World::World() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    // The later objects keep raw pointers to the earlier ones, so the order of creation matters.
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&nearCallback);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The Dynamics object is given moving_, the list that gatherMoving fills before the simulation
    // runs.
    dyn_ = std::make_unique<Dynamics>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(), moving_);
    dyn_->setGravity(toBt(gravity));
    // Bullet then leaves the bounds of resting and static objects alone, so code that moves such
    // an object must call updateSingleAabb itself.
    dyn_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<PairFilter>(this);
    dyn_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // With all bits set, no layer pair is excluded at the start.
    matrix.fill(0xffffffffu);
    queryStack_.reserve(btDbvt::DOUBLE_STACKSIZE);
    manifoldScratch_.reserve(8);
}

World::~World() {
    // Constraints go first because they refer to the rigid bodies removed further down.
    for (auto& j : joints_) {
        if (j->constraint) dyn_->removeConstraint(j->constraint.get());
        j->constraint.reset();
        if (j->joint) j->joint->rec_ = nullptr;
    }
    for (auto& r : colliders_) {
        // A primary collider has no object of its own in Bullet; its `obj` is the body's, which
        // the next loop removes.
        if (r->inWorld && !r->primary) dyn_->removeCollisionObject(r->obj);
        r->inWorld = false;
        if (r->collider) r->collider->rec_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) dyn_->removeRigidBody(b->rb.get());
        b->inWorld = false;
        // Components can outlive the world, and their destructors follow rec_, so it must not be
        // left pointing at a freed record.
        if (b->body) b->body->rec_ = nullptr;
    }
    // Parked records are no longer in Bullet, but their components still hold pointers to them.
    for (auto& r : parkedColliders_)
        if (r->collider) r->collider->parked_ = nullptr;
    for (auto& b : parkedBodies_)
        if (b->body) b->body->parked_ = nullptr;
}

World* World::get(bool create) {
    Engine::Impl* e = EngineAccess::impl();
    if (!e) return nullptr;
    if (e->physicsWorld) return static_cast<World*>(e->physicsWorld.get());
    // A component enabled while the engine is coming down must not bring a new world into being.
    if (!create || e->tearingDown) return nullptr;
    auto w = std::make_shared<World>();
    World* raw = w.get();
    e->physicsWorld = w;
    // The service captures a raw pointer, so the world held by the engine has to last for as long
    // as this service can be called.
    Engine::current()->addFrameService(FrameSlot::Physics, [raw](float dt) { raw->step(dt); });
    return raw;
}

bool World::needsPair(const ColliderRec& a, const ColliderRec& b) const {
    if (a.object == b.object) return false;
    // The null test matters: two static colliders on different objects both have a null body and
    // must not count as belonging together.
    if (a.body && a.body == b.body) return false;
    if (!allows(a.layer, b.layer)) return false;
    // Triggers report every pair but static against static (kinematic pairs included);
    // solid contacts need a body that the contact can move.
    if (a.trigger || b.trigger) return !(a.kind == Kind::Static && b.kind == Kind::Static);
    // Solid static, kinematic and character colliders therefore make no contacts among themselves;
    // at least one side has to be dynamic.
    return a.kind == Kind::Dynamic || b.kind == Kind::Dynamic;
}

// ---- records ------------------------------------------------------------------------
World::ObjectEntry* World::entryOf(GameObject& o, bool create) {
    auto it = entryIndex_.find(&o);
    if (it != entryIndex_.end()) return it->second;
    if (!create) return nullptr;
    std::unique_ptr<ObjectEntry> e;
    // Entries emptied by flush are used again, which spares an allocation when objects come and
    // go.
    if (!spareEntries_.empty()) {
        e = std::move(spareEntries_.back());
        spareEntries_.pop_back();
    } else {
        e = std::make_unique<ObjectEntry>();
    }
    e->object = &o;
    e->handle = Handle<GameObject>(&o);
    ObjectEntry* raw = e.get();
    entries_.push_back(std::move(e));
    if (!spareNodes_.empty()) {
        auto node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        // The node was extracted from the map, and while it is outside its key may be changed, so
        // it can be inserted for another object without a new allocation.
        node.key() = &o;
        node.mapped() = raw;
        entryIndex_.insert(std::move(node));
    } else {
        entryIndex_[&o] = raw;
    }
    return raw;
}

void World::markDirty(GameObject& o) {
    ObjectEntry* e = entryOf(o, false);
    // The flag keeps an entry from being queued twice. An object without an entry has no physics
    // records and is passed over.
    if (e && !e->dirty) {
        e->dirty = true;
        dirty_.push_back(e);
    }
}

void World::markReshape(ColliderRec* r) {
    if (!r) return;
    // With nothing in the world to swap a shape on, the object takes the full rebuild instead.
    if (!r->inWorld) {
        markDirty(*r->object);
        return;
    }
    if (!r->reshape) {
        r->reshape = true;
        reshape_.push_back(r);
    }
}

void World::matrixChanged() {
    // Bullet filters a pair when it is created, so all objects are rebuilt to have their pairs
    // judged by the new matrix.
    for (auto& e : entries_) markDirty(*e->object);
}

void World::addCollider(Collider& c) {
    // A collider that already has a record is left alone, so adding twice does no harm.
    if (c.rec_ || !c.gameObjectPtr()) return;
    std::unique_ptr<ColliderRec> r;
    if (c.parked_) {
        r = unpark(parkedColliders_, c.parked_);
        c.parked_ = nullptr;
        // Everything is set again as for a new record but the shape (kept if its size did
        // not change: see buildShape) and the collision object.
        auto shape = std::move(r->shape);
        auto built = r->built;
        if (built.kind == ColliderShape::Kind::None) shape.reset(); // meshes: built again
        auto own = std::move(r->own);
        *r = ColliderRec{};
        r->shape = std::move(shape);
        r->built = built;
        // The kept collision object is made anew so that no flags, pose or broadphase handle from
        // its earlier use remain.
        if (own) renewInPlace(*own);
        r->own = std::move(own);
    } else {
        r = std::make_unique<ColliderRec>();
    }
    r->world = this;
    r->collider = &c;
    r->object = c.gameObjectPtr();
    r->transform = &r->object->transform();
    // The id is given once and stays with the component when it is disabled and enabled again, so
    // the order of its contacts does not change.
    if (!c.physicsId_) c.physicsId_ = g_nextColliderId++;
    r->id = c.physicsId_;
    c.rec_ = r.get();
    entryOf(*r->object, true)->colliders.push_back(r.get());
    // The list is kept in order of id, whatever the order of enabling: re-enabling id 2 places it
    // between 1 and 3.
    auto at = std::upper_bound(colliders_.begin(), colliders_.end(), r->id,
                               [](uint64_t id, const std::unique_ptr<ColliderRec>& x) { return id < x->id; });
    // The object is remembered because `r` is empty after the move on the next line.
    GameObject* o = r->object;
    colliders_.insert(at, std::move(r));
    markDirty(*o);
}

void World::removeCollider(ColliderRec* r, bool parkIt) {
    if (!r) return;
    ObjectEntry* e = entryOf(*r->object, false);
    if (e) {
        // The whole object leaves Bullet, since its body may be using this collider's shape. What
        // remains is put back by the rebuild queued here.
        takeOut(*e);
        e->colliders.erase(std::remove(e->colliders.begin(), e->colliders.end(), r), e->colliders.end());
        markDirty(*e->object);
    }
    // reshape_ holds raw pointers, so a record left in it would be read after it was freed.
    reshape_.erase(std::remove(reshape_.begin(), reshape_.end(), r), reshape_.end());
    if (r->body && r->body->primary == r) r->body->primary = nullptr;
    if (r->collider) r->collider->rec_ = nullptr;
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [r](auto& x) { return x.get() == r; });
    // A record absent from the list is not owned here, so there is nothing to park or free.
    if (it == colliders_.end()) return;
    // Parking moves ownership to the parked list; the slot erased below is then an empty pointer.
    if (parkIt && r->collider) {
        r->collider->parked_ = r;
        park(parkedColliders_, std::move(*it));
    }
    colliders_.erase(it);
}

void World::dropParked(ColliderRec* r) {
    if (r->collider) r->collider->parked_ = nullptr;
    // The returned owner is discarded at once, and that frees the record.
    unpark(parkedColliders_, r);
}

void World::dropParked(BodyRec* r) {
    if (r->body) r->body->parked_ = nullptr;
    unpark(parkedBodies_, r);
}

void World::addBody(RigidBody& b) {
    if (b.rec_ || !b.gameObjectPtr()) return;
    ObjectEntry* e = entryOf(b.gameObject(), true);
    // An object carries one body. A second component gets no record, so its setters change its own
    // stored values and nothing in the world.
    if (e->body) {
        Log::warning("RigidBody on \"" + b.name() + "\": the object already has a body; this one is ignored");
        return;
    }
    std::unique_ptr<BodyRec> r;
    if (b.parked_) {
        r = unpark(parkedBodies_, b.parked_);
        b.parked_ = nullptr;
        auto rb = std::move(r->rb);
        auto empty = std::move(r->empty);
        *r = BodyRec{};
        // The Bullet body is kept for its memory only; this flag makes configureBody construct it
        // again before use.
        r->renew = rb != nullptr;
        r->rb = std::move(rb);
        r->empty = std::move(empty);
    } else {
        r = std::make_unique<BodyRec>();
    }
    r->world = this;
    r->body = &b;
    r->object = b.gameObjectPtr();
    r->transform = &r->object->transform();
    b.rec_ = r.get();
    e->body = r.get();
    bodies_.push_back(std::move(r));
    markDirty(b.gameObject());
}

void World::removeBody(BodyRec* r, bool parkIt) {
    if (!r) return;
    ObjectEntry* e = entryOf(*r->object, false);
    if (e) {
        takeOut(*e);
        e->body = nullptr;
        for (auto* c : e->colliders)
            if (c->body == r) {
                // These colliders outlive the body. A primary one still points at the Bullet body
                // about to go, so that pointer is cleared and the rebuild gives it an object of
                // its own.
                c->body = nullptr;
                if (c->primary) {
                    c->primary = false;
                    c->obj = nullptr;
                }
            }
        markDirty(*e->object);
    }
    // Constraints hold references to the Bullet body and must be gone before it can be freed. For
    // an object with an entry takeOut has done this already, and the repeat finds nothing.
    detachJoints(r);
    if (r->body) {
        // What was set on the body stays with the component for a later enable.
        if (r->rb) {
            r->body->velocity_ = toGlm(r->rb->getLinearVelocity());
            r->body->angularVelocity_ = toGlm(r->rb->getAngularVelocity());
        }
        r->body->rec_ = nullptr;
    }
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [r](auto& x) { return x.get() == r; });
    if (it == bodies_.end()) return;
    if (parkIt && r->body) {
        // The pointer lets the component find its record again in addBody, or drop it from its
        // destructor.
        r->body->parked_ = r;
        park(parkedBodies_, std::move(*it));
    }
    bodies_.erase(it);
}

void World::addJoint(HingeJoint& j) {
    if (j.rec_) return;
    // The constraint is not made here; syncJoints makes it once the bodies it needs are in the
    // world.
    auto r = std::make_unique<JointRec>();
    r->world = this;
    r->joint = &j;
    j.rec_ = r.get();
    joints_.push_back(std::move(r));
}

void World::removeJoint(JointRec* r) {
    if (!r) return;
    // Bullet keeps a raw pointer to the constraint, so it is taken out before being destroyed.
    if (r->constraint) dyn_->removeConstraint(r->constraint.get());
    r->constraint.reset();
    if (r->joint) r->joint->rec_ = nullptr;
    joints_.erase(std::remove_if(joints_.begin(), joints_.end(), [r](auto& x) { return x.get() == r; }), joints_.end());
}

void World::detachJoints(const BodyRec* b) {
    if (!b || !b->rb) return;
    for (auto& j : joints_) {
        if (!j->constraint) continue;
        // Either end may be the body that goes. Marking the joint dirty lets syncJoints build it
        // again when the body returns.
        if (&j->constraint->getRigidBodyA() == b->rb.get() || &j->constraint->getRigidBodyB() == b->rb.get()) {
            dyn_->removeConstraint(j->constraint.get());
            j->constraint.reset();
            j->dirty = true;
        }
    }
}

// ---- building -----------------------------------------------------------------------
void World::takeOut(ObjectEntry& e) {
    // Joints go before the body they refer to. The inWorld flags below make a second call on the
    // same entry do nothing.
    if (e.body) detachJoints(e.body);
    for (auto* r : e.colliders) {
        if (r->inWorld && !r->primary) dyn_->removeCollisionObject(r->obj);
        r->inWorld = false;
    }
    if (e.body && e.body->inWorld) {
        dyn_->removeRigidBody(e.body->rb.get());
        e.body->inWorld = false;
    }
}

void World::buildShape(ColliderRec& r) {
    ColliderShape s = r.collider->shape();
    r.source = r.collider->shapeSource();
    // A mesh collider is watched even when it has no mesh yet, so that one assigned later is
    // noticed by syncFromScene.
    r.watchSource = r.source != nullptr || dynamic_cast<MeshCollider*>(r.collider) != nullptr;
    glm::vec3 scale = r.object->transform().lossyScale();
    // Sizes use the scale without its sign, while the offset and mesh vertices keep it, so a
    // mirrored object has its shape mirrored and not turned inside out in size.
    glm::vec3 sc = absv(scale);
    r.lastScale = scale;
    r.offset = s.centre * scale;
    // A triangle mesh shape refers to meshIndex, so the shape is dropped here before meshIndex is
    // reset below.
    if (r.meshIndex || s.kind == ColliderShape::Kind::None || s.kind == ColliderShape::Kind::Mesh) {
        r.shape.reset();
        r.built = {};
    }
    r.meshIndex.reset();
    // A box, sphere or capsule of the same dimensions as the one built is kept.
    auto same = [&r](const ColliderRec::Built& b) {
        // Beyond comparing, this has an effect when the dimensions differ: it drops the old shape
        // and records the new dimensions, leaving the caller to create the shape.
        if (r.shape && r.built == b) return true;
        r.shape.reset();
        r.built = b;
        return false;
    };
    switch (s.kind) {
    case ColliderShape::Kind::None: break;
    case ColliderShape::Kind::Box: {
        // Bullet takes half extents. Size 2 on each axis with scale (1, -3, 1) gives (1, 3, 1);
        // the lower bound keeps a flat box from having no thickness at all.
        glm::vec3 half = glm::max(s.size * sc * 0.5f, glm::vec3(1e-4f));
        if (!same({s.kind, 0, half})) r.shape = std::make_unique<btBoxShape>(toBt(half));
        break;
    }
    case ColliderShape::Kind::Sphere: {
        // Bullet's sphere cannot be stretched, so radius 0.5 under scale (1, 2, 1) becomes 1.
        float radius = std::max(1e-4f, s.radius * std::max({sc.x, sc.y, sc.z}));
        if (!same({s.kind, 0, glm::vec3(radius, 0, 0)})) r.shape = std::make_unique<btSphereShape>(radius);
        break;
    }
    case ColliderShape::Kind::Capsule: {
        int axis = std::clamp(s.direction, 0, 2);
        // The two axes across the capsule share one radius, so the larger of their scales decides.
        float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
        float radius = std::max(1e-4f, s.radius * across);
        // Bullet's height leaves out the two caps: height 2 with radius 0.5 gives a cylinder of 1.
        // A height below twice the radius gives 0, which is a sphere.
        float cylinder = std::max(0.0f, s.height * sc[axis] - 2 * radius);
        if (same({s.kind, axis, glm::vec3(radius, cylinder, 0)})) break;
        if (axis == 0) r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
        else if (axis == 2) r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        else r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
        break;
    }
    case ColliderShape::Kind::Mesh: {
        // Leaving without a shape keeps the collider out of the world until a mesh with vertices
        // is there.
        if (!s.vertices || s.vertices->empty()) break;
        r.meshVerts.clear();
        for (auto& v : *s.vertices) r.meshVerts.push_back(toBt(v * scale));
        if (s.convex) {
            auto hull = std::make_unique<btConvexHullShape>();
            // Passing false puts off the bounds, which are then computed once after the last point
            // and not for each of them.
            for (auto& v : r.meshVerts) hull->addPoint(v, false);
            hull->recalcLocalAabb();
            r.shape = std::move(hull);
            break;
        }
        r.meshTris.clear();
        int n = static_cast<int>(r.meshVerts.size());
        bool bad = false;
        if (s.triangles) {
            for (size_t i = 0; i + 2 < s.triangles->size(); i += 3) {
                int a = (*s.triangles)[i], b = (*s.triangles)[i + 1], c = (*s.triangles)[i + 2];
                // Bullet reads vertices by these indices without checking them, so a triangle that
                // points outside the array is left out.
                if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
                    bad = true;
                    continue;
                }
                r.meshTris.insert(r.meshTris.end(), {a, b, c});
            }
            if (s.triangles->size() % 3) bad = true;
        }
        if (bad)
            Log::warning("MeshCollider on \"" + r.object->name() +
                         "\": triangles with indices outside the vertices (or a count not a multiple of 3) are left out");
        if (r.meshTris.empty()) break;
        // Bullet does not copy these arrays, so meshTris and meshVerts must keep their storage for
        // as long as the shape is used. The vertex stride is the size of btVector3, which holds
        // four floats.
        r.meshIndex = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(r.meshTris.size() / 3), r.meshTris.data(), 3 * static_cast<int>(sizeof(int)),
            n, &r.meshVerts[0][0], static_cast<int>(sizeof(btVector3)));
        r.shape = std::make_unique<btBvhTriangleMeshShape>(r.meshIndex.get(), true);
        break;
    }
    }
}

void World::placeCollider(ColliderRec& r) {
    // A collider without a shape stays out of Bullet, and its inWorld remains false.
    if (!r.shape) return;
    if (!r.own) r.own = std::make_unique<btCollisionObject>();
    r.obj = r.own.get();
    r.obj->setCollisionShape(r.shape.get());
    r.obj->setUserPointer(&r);
    int flags = 0;
    // A trigger's contacts are still computed, so they can be reported, but they push nothing.
    if (r.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Characters also take the kinematic flag, since code moves them and the solver does not.
    if (r.kind == Kind::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
    else flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    r.obj->setCollisionFlags(flags);
    Transform& t = r.object->transform();
    r.lastPos = t.position();
    // A character's shape stays upright however its object is turned; syncFromScene applies the
    // same rule.
    r.lastRot = r.kind == Kind::Character ? glm::quat(1, 0, 0, 0) : t.rotation();
    r.obj->setWorldTransform(poseWith(r.lastPos, r.lastRot, r.offset));
    // Kinematic objects are kept from falling asleep, so their movement is still seen by what they
    // touch.
    r.obj->forceActivationState(r.kind == Kind::Static ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    // The groups are left wide open because PairFilter decides which pairs exist.
    dyn_->addCollisionObject(r.obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    r.inWorld = true;
}

void World::configureBody(BodyRec& b) {
    RigidBody& c = *b.body;
    ColliderRec* p = b.primary;
    btCollisionShape* shape = p && p->shape ? p->shape.get() : nullptr;
    // Bullet needs a shape on a rigid body, so one without a usable collider gets an empty shape
    // and can still fall.
    if (!shape) {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
    }
    bool kin = c.isKinematic();
    b.kinematic = kin;
    // Mass 0 is how Bullet marks a body that forces do not move. A dynamic body gets a small lower
    // bound so that it is not taken for one.
    float mass = kin ? 0.0f : std::max(c.mass(), 1e-4f);
    btVector3 inertia = kin ? btVector3(0, 0, 0) : inertiaOf(*shape, mass, shape == b.empty.get());
    bool fresh = !b.rb || b.renew;
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        // Building in place keeps the address, while a body that was not parked keeps its state
        // and merely receives the new shape and mass.
        if (b.rb) renewInPlace(*b.rb, info);
        else b.rb = std::make_unique<btRigidBody>(info);
        b.renew = false;
    } else {
        b.rb->setCollisionShape(shape);
        b.rb->setMassProps(mass, inertia);
    }
    btRigidBody& rb = *b.rb;
    rb.setUserPointer(p);
    // The flags are cleared first because the body may have been kinematic or a trigger before,
    // and because mass 0 makes Bullet set the static flag.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                  btCollisionObject::CF_STATIC_OBJECT);
    if (kin) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (p && p->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb.setCollisionFlags(flags);
    // Otherwise Bullet would overwrite the body's own gravity with the world's when the body is
    // added, and useGravity would have no effect.
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(!kin && c.useGravity() ? toBt(gravity) : btVector3(0, 0, 0));
    float dt = Time::fixedDeltaTime();
    rb.setDamping(dampingFor(c.drag(), dt), dampingFor(c.angularDrag(), dt));
    int k = c.constraints();
    // A factor of 0 stops motion along that axis: constraints 4 gives (1, 0, 1), so the body keeps
    // its height.
    rb.setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
    rb.setAngularFactor(btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
    rb.updateInertiaTensor();
    b.offset = p ? p->offset : glm::vec3(0.0f);
    Transform& t = b.object->transform();
    b.writtenPos = t.position();
    b.writtenRot = t.rotation();
    btTransform pose = poseWith(b.writtenPos, b.writtenRot, b.offset);
    rb.setWorldTransform(pose);
    // With both poses equal, the jump to the new place is not taken for movement and gives a
    // kinematic body no velocity.
    rb.setInterpolationWorldTransform(pose);
    if (kin) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Only a newly constructed body takes the stored velocities. One that was merely rebuilt
        // keeps its Bullet velocity, so changing its mass in flight does not stop it.
        if (fresh) {
            rb.setLinearVelocity(toBt(c.velocity_));
            rb.setAngularVelocity(toBt(c.angularVelocity_));
        }
        // The state must be forced, as Bullet's ordinary setter does not leave
        // DISABLE_DEACTIVATION, which a formerly kinematic body still has.
        rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.clearForces();
}

void World::placeBody(BodyRec& b) {
    dyn_->addRigidBody(b.rb.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    if (b.primary) {
        // The primary collider shares the body's Bullet object, so contacts found on the body lead
        // back to this collider.
        b.primary->obj = b.rb.get();
        b.primary->inWorld = true;
        b.primary->lastPos = b.writtenPos;
        b.primary->lastRot = b.writtenRot;
    }
}

void World::rebuild(ObjectEntry& e) {
    // Everything leaves the world before any shape is replaced, so Bullet does not hold a freed
    // shape.
    takeOut(e);
    if (e.colliders.empty() && !e.body) return; // nothing left: the object may be gone
    GameObject& o = *e.object;
    BodyRec* b = e.body;
    ColliderRec* primary = nullptr;
    if (b) {
        // The body's shape is the first collider of the object's own component order.
        for (auto& comp : o.components()) {
            auto* col = dynamic_cast<Collider*>(comp.get());
            if (!col || !col->rec_ || col->rec_->world != this) continue;
            // A character controller is moved by its own sweep and does not serve as the body's
            // shape.
            if (dynamic_cast<CharacterController*>(col)) continue;
            primary = col->rec_;
            break;
        }
        b->primary = primary;
    }
    if (b) {
        // Resetting the seen versions makes the next syncFromScene read the transform again.
        b->seenVersion = 0;
        b->kinematicSteps = 0;
    }
    for (auto* r : e.colliders) {
        r->seenVersion = 0;
        r->body = b;
        r->primary = r == primary;
        r->trigger = r->collider->isTrigger();
        r->layer = o.layer();
        // The full rebuild covers a pending reshape; flush skips the entry left in its list when
        // it sees this flag cleared.
        r->reshape = false;
        bool cc = dynamic_cast<CharacterController*>(r->collider) != nullptr;
        // The kind follows from the whole object: no body makes a collider static, the primary of
        // a dynamic body is dynamic, and further colliders beside it are kinematic.
        if (cc) r->kind = Kind::Character;
        else if (!b) r->kind = Kind::Static;
        else if (r->primary && !b->body->isKinematic()) r->kind = Kind::Dynamic;
        else r->kind = Kind::Kinematic;
        buildShape(*r);
        if (r->primary) {
            // Without a shape the body must not use this collider, so configureBody falls back to
            // the empty shape.
            if (!r->shape) b->primary = nullptr;
            r->obj = b->rb.get();
        } else {
            placeCollider(*r);
        }
    }
    if (b) {
        configureBody(*b);
        placeBody(*b);
        // For a new body, rb did not exist during the loop above, so the pointer is set again now
        // that configureBody has made it.
        for (auto* r : e.colliders)
            if (r->primary) r->obj = b->rb.get();
    }
    // Joints that wait for a body, or lost their constraint in takeOut, get another try in
    // syncJoints.
    for (auto& j : joints_) j->dirty = j->dirty || !j->constraint;
}

void World::flush() {
    // A call made from within a rebuild returns at once; the outer call picks up what was marked
    // meanwhile.
    if (flushing_) return;
    flushing_ = true;
    // The loop goes by index because a rebuild may add to dirty_, which can move its storage.
    for (size_t i = 0; i < dirty_.size(); ++i) {
        ObjectEntry* e = dirty_[i];
        // Cleared before the rebuild, so that a change made during it can queue the object again.
        e->dirty = false;
        rebuild(*e);
    }
    // Entries with nothing left go once their rebuild has run.
    if (!dirty_.empty()) {
        for (auto* e : dirty_) {
            // A null object means the entry was already released earlier in this loop.
            if (!e->object || !e->colliders.empty() || e->body || e->dirty) continue;
            spareNodes_.push_back(entryIndex_.extract(e->object));
            e->object = nullptr;
        }
        // Living entries close up towards the front in their old order, while released ones move
        // to the spare list with their handle and colliders cleared.
        auto kept = entries_.begin();
        for (auto& x : entries_) {
            if (!x->object) {
                x->handle = {};
                x->colliders.clear();
                spareEntries_.push_back(std::move(x));
            } else {
                if (&*kept != &x) *kept = std::move(x);
                ++kept;
            }
        }
        entries_.erase(kept, entries_.end());
        dirty_.clear();
    }
    for (auto* r : reshape_) {
        // A rebuild earlier in this flush has already given this collider its new shape.
        if (!r->reshape) continue;
        r->reshape = false;
        if (!r->inWorld) {
            markDirty(*r->object);
            continue;
        }
        // The old shape is held until the Bullet object has been given the new one, since it still
        // points at the old one during the build.
        auto old = std::move(r->shape);
        auto oldIndex = std::move(r->meshIndex);
        auto oldVerts = r->meshVerts;
        auto oldTris = r->meshTris;
        buildShape(*r);
        if (!r->shape) {
            // Nothing to collide with any more: rebuilt without it at the next flush.
            r->shape = std::move(old);
            r->meshIndex = std::move(oldIndex);
            r->meshVerts = std::move(oldVerts);
            r->meshTris = std::move(oldTris);
            markDirty(*r->object);
            continue;
        }
        // The new shape takes over in place (a body stays in the world with its velocity
        // and joints): the pair stays, its contact is recomputed.
        r->obj->setCollisionShape(r->shape.get());
        if (r->primary && r->body) {
            BodyRec& b = *r->body;
            // The offset contains the scale, so it can change along with the shape, and the pose
            // must then be set again from the object's last known position.
            b.offset = r->offset;
            if (!b.body->isKinematic()) {
                float mass = std::max(b.body->mass(), 1e-4f);
                b.rb->setMassProps(mass, inertiaOf(*r->shape, mass, false));
                b.rb->updateInertiaTensor();
            }
            b.rb->setWorldTransform(poseWith(b.writtenPos, b.writtenRot, b.offset));
        } else {
            r->obj->setWorldTransform(poseWith(r->lastPos, r->lastRot, r->offset));
        }
        // The cached contacts and collision algorithm belong to the old shape and cannot serve the
        // new one.
        dyn_->getPairCache()->cleanProxyFromPairs(r->obj->getBroadphaseHandle(), dispatcher_.get());
        dyn_->updateSingleAabb(r->obj);
    }
    reshape_.clear();
    flushing_ = false;
    // Objects marked during the reshape pass are handled now. The guard is released first, as the
    // inner call would otherwise return at once.
    if (!dirty_.empty()) flush();
    syncJoints();
}

void World::syncJoints() {
    for (auto& j : joints_) {
        HingeJoint& h = *j->joint;
        RigidBody* own = h.gameObjectPtr() ? h.gameObject().getComponent<RigidBody>() : nullptr;
        // A body counts as an end of the joint only while it is in this world.
        const RigidBody* a = own && own->rec_ && own->rec_->inWorld && own->rec_->world == this ? own : nullptr;
        RigidBody* other = h.connectedBody.get();
        const RigidBody* b = other && other->rec_ && other->rec_->inWorld && other->rec_->world == this ? other : nullptr;
        // The last test stays true for a connected body that is not in the world yet, so the joint
        // is tried again at each flush until that body arrives.
        if (a != j->boundA || b != j->boundB || (other != nullptr) != (j->boundB != nullptr)) j->dirty = true;
        if (!j->dirty) continue;
        j->dirty = false;
        if (j->constraint) dyn_->removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->boundA = a;
        j->boundB = other ? b : nullptr;
        // A joint without a connected body goes on and is hinged to the world; one whose connected
        // body is not there yet must not be, so it waits.
        if (!a || (other && !b)) continue; // waits for its bodies
        btRigidBody& ra = *a->rec_->rb;
        glm::vec3 anchor = h.transform().transformPoint(h.anchor);
        glm::vec3 axis = h.transform().rotation() * h.axis;
        // A zero axis cannot be normalised, so x is used instead.
        if (glm::length(axis) < 1e-6f) axis = {1, 0, 0};
        axis = glm::normalize(axis);
        btTransform ta = ra.getWorldTransform();
        // Bullet wants the pivot in the body's own space, which starts at the shape's centre and
        // not at the object's origin. Going through world space takes care of that offset.
        btVector3 pivotA = ta.inverse() * toBt(anchor);
        // The transpose of a rotation matrix is its inverse, so this turns the world axis into the
        // body's space.
        btVector3 axisA = ta.getBasis().transpose() * toBt(axis);
        if (b) {
            btRigidBody& rb = *b->rec_->rb;
            btTransform tb = rb.getWorldTransform();
            j->constraint = std::make_unique<btHingeConstraint>(ra, rb, pivotA, tb.inverse() * toBt(anchor), axisA,
                                                                tb.getBasis().transpose() * toBt(axis));
        } else {
            j->constraint = std::make_unique<btHingeConstraint>(ra, pivotA, axisA);
        }
        // Passing true stops the two linked bodies from colliding with each other.
        dyn_->addConstraint(j->constraint.get(), true);
        ra.activate(true);
    }
}

// ---- the step -----------------------------------------------------------------------
void World::syncFromScene() {
    for (auto& up : colliders_) {
        ColliderRec& r = *up;
        if (r.watchSource && r.collider->shapeSource() != r.source) {
            markDirty(*r.object); // a mesh collider's filter got another mesh
            continue;
        }
        if (!r.inWorld) continue;
        GameObject& o = *r.object;
        // The layer decides which pairs may exist, so a new one needs the object added to Bullet
        // again.
        if (o.layer() != r.layer) {
            markDirty(o);
            continue;
        }
        Transform& t = *r.transform;
        if (t.worldVersion() == r.seenVersion) continue; // not moved since last read
        r.seenVersion = t.worldVersion();
        // A new scale is just queued here; the flush that follows in step applies it.
        if (t.lossyScale() != r.lastScale) markReshape(&r);
        if (r.primary) continue; // moved with its body below
        glm::vec3 p = t.position();
        glm::quat q = r.kind == Kind::Character ? glm::quat(1, 0, 0, 0) : t.rotation();
        if (p != r.lastPos || q != r.lastRot) {
            r.lastPos = p;
            r.lastRot = q;
            r.obj->setWorldTransform(poseWith(p, q, r.offset));
            // Bullet does not refresh these bounds itself, and with old bounds the broadphase
            // would miss pairs at the new place.
            dyn_->updateSingleAabb(r.obj);
        }
    }
    for (auto& up : bodies_) {
        BodyRec& b = *up;
        if (!b.inWorld) continue;
        Transform& t = *b.transform;
        // A requested move is written to the transform first, so the comparison below handles it
        // like a change made by other code.
        if (b.movePos) t.setPosition(*b.movePos);
        if (b.moveRot) t.setRotation(*b.moveRot);
        b.movePos.reset();
        b.moveRot.reset();
        btRigidBody& rb = *b.rb;
        const bool kinematic = b.kinematic;
        if (t.worldVersion() != b.seenVersion) {
            b.seenVersion = t.worldVersion();
            glm::vec3 p = t.position();
            glm::quat q = t.rotation();
            // A raised version need not mean a changed pose; a pose equal to the last one written
            // neither teleports nor wakes the body.
            if (p != b.writtenPos || q != b.writtenRot) {
                btTransform pose = poseWith(p, q, b.offset);
                rb.setWorldTransform(pose);
                // A kinematic body keeps its previous pose as the interpolation start, so the
                // step gives it the velocity it moved with (and the step after, none); a
                // dynamic one is teleported.
                if (kinematic) {
                    // The first of the two steps carries the movement, and the second brings the
                    // velocity back to zero; gatherMoving counts them down.
                    b.kinematicSteps = 2;
                } else {
                    rb.setInterpolationWorldTransform(pose);
                    rb.activate(true);
                }
                b.writtenPos = p;
                b.writtenRot = q;
            }
        }
        if (!kinematic) {
            btVector3 g = b.body->useGravity() ? toBt(gravity) : btVector3(0, 0, 0);
            // Gravity is set only when it differs, because waking the body at each step would keep
            // it from ever sleeping.
            if (rb.getGravity() != g) {
                rb.setGravity(g);
                rb.activate(true);
            }
        }
    }
}

void World::gatherMoving() {
    moving_.clear();
    dynamic_.clear();
    for (auto& up : bodies_) {
        BodyRec& b = *up;
        if (!b.inWorld) continue;
        if (b.kinematic) {
            // A kinematic body at rest is left out of the step's list once its two steps are used
            // up.
            if (b.kinematicSteps == 0) continue;
            --b.kinematicSteps;
        } else {
            dynamic_.push_back(&b);
        }
        moving_.push_back(b.rb.get());
    }
    // Bounds are updated in the world's own order, as a full pass would.
    std::sort(moving_.begin(), moving_.end(),
              [](const btRigidBody* x, const btRigidBody* y) { return x->getWorldArrayIndex() < y->getWorldArrayIndex(); });
}

void World::writeBack() {
    for (BodyRec* rec : dynamic_) {
        BodyRec& b = *rec;
        // A sleeping body has not moved, so its transform is left untouched.
        if (!b.inWorld || b.kinematic || !b.rb->isActive()) continue;
        const btTransform& w = b.rb->getWorldTransform();
        glm::quat q = glm::normalize(toGlm(w.getRotation()));
        // This reverses poseWith: with the body's origin at (0, 5, 0), no rotation and an offset
        // of (0, 1, 0), the object goes to (0, 4, 0).
        glm::vec3 p = toGlm(w.getOrigin()) - q * b.offset;
        Transform& t = *b.transform;
        const uint32_t before = t.worldVersion();
        t.setPosition(p);
        t.setRotation(q);
        // The pose is read back from the transform, since conversion through a parent can alter
        // the last digits and the next comparison is exact.
        b.writtenPos = t.position();
        b.writtenRot = t.rotation();
        // What the step wrote needs no reading back; a change made before it still does.
        if (b.seenVersion == before) b.seenVersion = t.worldVersion();
        if (b.primary) {
            b.primary->lastPos = b.writtenPos;
            b.primary->lastRot = b.writtenRot;
            if (b.primary->seenVersion == before) b.primary->seenVersion = t.worldVersion();
        }
    }
}

void World::step(float dt) {
    // A paused frame does nothing at all, so contacts are neither ended nor repeated.
    if (dt <= 0) return;
    flush();
    syncFromScene();
    // Reading the scene may have marked new layers, meshes or scales, and these must be in place
    // before the simulation.
    flush();
    gatherMoving();
    // With 0 substeps Bullet takes the whole dt as a single step and keeps no remainder for later.
    dyn_->stepSimulation(dt, 0, dt);
    writeBack();
    moving_.clear(); // records may go before the next step gathers them again
    dynamic_.clear();
    // Contacts come after the poses are written back, so handlers see the objects where this step
    // left them.
    gatherContacts();
    deliverContacts();
}

// ---- contacts -----------------------------------------------------------------------
void World::gatherContacts() {
    current_.clear();
    // The ranges held by last step's pairs point into this pool and mean nothing once it is
    // cleared, which is why Exit events carry no contact points.
    contactPool_.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        if (np == 0) continue;
        ColliderRec* ra = recOf(m->getBody0());
        ColliderRec* rb = recOf(m->getBody1());
        if (!ra || !rb || !ra->inWorld || !rb->inWorld) continue;
        bool trigger = ra->trigger || rb->trigger;
        float limit = trigger ? 0.0f : kTouching;
        bool touching = false;
        // A solid pair with a gap of 0.005 counts as touching, while a trigger pair with the same
        // gap does not.
        for (int k = 0; k < np && !touching; ++k) touching = m->getContactPoint(k).getDistance() <= limit;
        // A manifold keeps points a little past separation; a trigger's overlap is exact.
        if (touching && trigger) touching = shapesOverlap(*m->getBody0(), *m->getBody1());
        if (!touching) continue;
        // The lower id becomes `a` whatever order Bullet used: ids 7 and 3 are stored as lo 3 and
        // hi 7, so the same pair matches from step to step.
        bool flip = ra->id > rb->id;
        PairRec p;
        p.lo = flip ? rb->id : ra->id;
        p.hi = flip ? ra->id : rb->id;
        p.a = Handle<Collider>(flip ? rb->collider : ra->collider);
        p.b = Handle<Collider>(flip ? ra->collider : rb->collider);
        p.trigger = trigger;
        if (!trigger) {
            // Normals as seen by a (the lower id): pointing from b towards a.
            auto vel = [](const btCollisionObject* o) {
                const btRigidBody* body = btRigidBody::upcast(o);
                return body ? toGlm(body->getLinearVelocity()) : glm::vec3(0.0f);
            };
            glm::vec3 va = vel(flip ? m->getBody1() : m->getBody0());
            glm::vec3 vb = vel(flip ? m->getBody0() : m->getBody1());
            p.relativeVelocity = va - vb;
            // An index is stored and not a pointer, because the pool may move as it grows.
            p.firstContact = static_cast<uint32_t>(contactPool_.size());
            for (int k = 0; k < np; ++k) {
                const btManifoldPoint& pt = m->getContactPoint(k);
                if (pt.getDistance() > limit) continue;
                ContactPoint cp;
                glm::vec3 nrm = toGlm(pt.m_normalWorldOnB); // on body1, towards body0
                // Bullet's normal points towards body 0; when that is the higher id the sign is
                // turned, so it points towards `a` in both cases.
                cp.normal = flip ? -nrm : nrm;
                cp.point = toGlm(flip ? pt.getPositionWorldOnA() : pt.getPositionWorldOnB());
                cp.separation = pt.getDistance();
                contactPool_.push_back(cp);
            }
            p.contactCount = static_cast<uint32_t>(contactPool_.size()) - p.firstContact;
        }
        current_.push_back(std::move(p));
    }
    // deliverContacts walks both lists in this order, so they must be sorted by the same rule.
    std::sort(current_.begin(), current_.end(),
              [](const PairRec& x, const PairRec& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
    // Bullet may hold several manifolds for one pair; one is kept, so a handler gets a single
    // event for the pair in a step.
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const PairRec& x, const PairRec& y) { return x.lo == y.lo && x.hi == y.hi; }),
                   current_.end());
}

namespace {
void emit(const PairRec& pair, ContactEvent e, const std::vector<ContactPoint>& pool) {
    // A destroyed collider (marked, or gone) ends its contacts silently.
    auto A = pair.a.lock();
    auto B = pair.b.lock();
    if (!A || !B) return;
    GameObject* oa = A->gameObjectPtr();
    GameObject* ob = B->gameObjectPtr();
    if (!oa || !ob) return;
    if (pair.trigger) {
        sendTrigger(*oa, *B, e);
        // The first handler may have destroyed either collider, in which case the other side is
        // not told.
        if (A->isDestroyed() || B->isDestroyed()) return;
        sendTrigger(*ob, *A, e);
        return;
    }
    Collision ca;
    ca.collider = Handle<Collider>(B);
    ca.gameObject = ob;
    ca.relativeVelocity = pair.relativeVelocity;
    // An ended pair comes from the previous step, and its range no longer fits the pool.
    if (e != ContactEvent::Exit)
        ca.contacts.assign(pool.begin() + pair.firstContact, pool.begin() + pair.firstContact + pair.contactCount);
    sendCollision(*oa, ca, e);
    if (A->isDestroyed() || B->isDestroyed()) return;
    Collision cb;
    cb.collider = Handle<Collider>(A);
    cb.gameObject = oa;
    cb.relativeVelocity = -pair.relativeVelocity;
    // The first side has been served, so its points are moved over. Normals and relative velocity
    // change sign because the second object sees the contact from the other side.
    cb.contacts = std::move(ca.contacts);
    for (auto& c : cb.contacts) c.normal = -c.normal;
    sendCollision(*ob, cb, e);
}
} // namespace

void World::deliverContacts() {
    auto less = [](const PairRec& x, const PairRec& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; };
    size_t i = 0, j = 0;
    // Two sorted lists are merged: previous 1-2 and 1-3 against current 1-3 and 2-4 gives Exit for
    // 1-2, Stay for 1-3 and Enter for 2-4.
    while (i < previous_.size() || j < current_.size()) {
        if (j >= current_.size() || (i < previous_.size() && less(previous_[i], current_[j]))) {
            emit(previous_[i++], ContactEvent::Exit, contactPool_);
        } else if (i >= previous_.size() || less(current_[j], previous_[i])) {
            emit(current_[j++], ContactEvent::Enter, contactPool_);
        } else {
            emit(current_[j], ContactEvent::Stay, contactPool_);
            ++i;
            ++j;
        }
    }
    // The current pairs become the previous ones for the next step, and the swapped-out list keeps
    // its storage for gatherContacts to refill.
    previous_.swap(current_);
}

} // namespace kestle::physics::detail
