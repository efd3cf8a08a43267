// Scene queries over the physics world (rays, sphere and box overlaps) and the
// character controller's sliding sweep.
#include "platform/kestle/physics/detail/World.h"

#include "platform/kestle/physics/CharacterController.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

namespace kestle::physics::detail {

namespace {
// Bullet cannot cast an infinite ray; this is far beyond any stage.
constexpr float kFarRay = 1.0e5f;

// Yes or no only: GJK alone tells the two apart. Where the cores overlap it stops
// without a separating result, and no penetration solver is asked how deep.
bool gjkTouch(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(&a, &b, &simplex, nullptr);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = ta;
    in.m_transformB = tb;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    // No result means GJK could not separate them although their bounds overlap.
    return !out.m_hasResult || out.m_distance <= 0;
}

// Squared distance from p to the segment a-b. p is projected onto the line and t is clamped to the
// ends: with a (0,0,0), b (0,2,0) and p (1,3,0), t is 6/4, clamped to 1, and the result is 1 + 1 =
// 2. A segment of zero length uses t = 0, which avoids dividing by zero and measures to a.
float segmentPointDistance2(const btVector3& a, const btVector3& b, const btVector3& p) {
    btVector3 ab = b - a;
    float len2 = ab.length2();
    float t = len2 > 0 ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - p).length2();
}

// Exact sphere tests for the common shapes; false when the pair needs GJK.
bool sphereFast(const btSphereShape& s, const btTransform& ts, const btCollisionObject& obj, bool& hit) {
    const btCollisionShape* shape = obj.getCollisionShape();
    const btTransform& to = obj.getWorldTransform();
    btVector3 c = ts.getOrigin();
    float r = s.getRadius();
    switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        float rr = r + static_cast<const btSphereShape*>(shape)->getRadius();
        // Squared lengths are compared, which saves a square root; spheres that just touch count
        // as a hit.
        hit = (c - to.getOrigin()).length2() <= rr * rr;
        return true;
    }
    case BOX_SHAPE_PROXYTYPE: {
        btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        // In the box's own space its faces line up with the axes, so clamping the centre on each
        // axis gives the box's nearest point. With half extents of 1, a centre at (3,0,0) and
        // radius 2, that point is (1,0,0) and 4 <= 4 is a hit. A centre inside the box clamps to
        // itself, so its distance is 0.
        btVector3 l = to.invXform(c);
        btVector3 q(std::clamp(l.x(), -h.x(), h.x()), std::clamp(l.y(), -h.y(), h.y()), std::clamp(l.z(), -h.z(), h.z()));
        hit = (l - q).length2() <= r * r;
        return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto* cap = static_cast<const btCapsuleShape*>(shape);
        btVector3 axis(0, 0, 0);
        // Half the capsule's core segment, without the round caps. The caps come back in through
        // the summed radii below, so the test is a point against a segment.
        axis[cap->getUpAxis()] = cap->getHalfHeight();
        float rr = r + cap->getRadius();
        hit = segmentPointDistance2(to(-axis), to(axis), c) <= rr * rr;
        return true;
    }
    default: return false;
    }
}

// A query shape against the triangles of a concave mesh.
struct TriangleTouch : btTriangleCallback {
    const btConvexShape* query;
    // The query's pose in the mesh's local space, because the triangles arrive in local
    // coordinates; that is why the triangle itself gets the identity transform.
    btTransform queryInMesh;
    bool hit = false;
    void processTriangle(btVector3* tri, int, int) override {
        // The mesh keeps handing over triangles after a hit, so the remaining ones are dropped
        // here before the costly GJK run.
        if (hit) return;
        btTriangleShape t(tri[0], tri[1], tri[2]);
        // Bullet gives convex shapes a margin by default. Left in place, it would thicken the
        // triangle and report a touch for a query that is merely close.
        t.setMargin(0);
        hit = gjkTouch(*query, queryInMesh, t, btTransform::getIdentity());
    }
};

// Picks the cheapest test that fits the pair: exact sphere tests first, then GJK for a convex
// target, then a triangle walk for a concave one. A target that is neither convex nor concave
// counts as not touched.
bool touches(const btConvexShape& query, const btTransform& at, const btCollisionObject& obj) {
    const btCollisionShape* shape = obj.getCollisionShape();
    if (query.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        bool hit = false;
        if (sphereFast(static_cast<const btSphereShape&>(query), at, obj, hit)) return hit;
    }
    if (shape->isConvex()) return gjkTouch(query, at, *static_cast<const btConvexShape*>(shape), obj.getWorldTransform());
    if (shape->isConcave()) {
        TriangleTouch cb;
        cb.query = &query;
        // World to mesh, applied to the query's world pose: with an unrotated mesh at x = 10 and
        // the query at x = 12, the query sits at x = 2 in the mesh.
        cb.queryInMesh = obj.getWorldTransform().inverse() * at;
        btVector3 lo, hi;
        // The bounds must be taken with the mesh-space pose too, since they select which triangles
        // are visited.
        query.getAabb(cb.queryInMesh, lo, hi);
        static_cast<const btConcaveShape*>(shape)->processAllTriangles(&cb, lo, hi);
        return cb.hit;
    }
    return false;
}
} // namespace

// touches() needs a convex query shape, so whichever of the two is convex takes that role, a being
// tried first. Touching is symmetric, so swapping the roles does not change the meaning of the
// answer.
bool shapesOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    if (a.getCollisionShape()->isConvex())
        return touches(*static_cast<const btConvexShape*>(a.getCollisionShape()), a.getWorldTransform(), b);
    if (b.getCollisionShape()->isConvex())
        return touches(*static_cast<const btConvexShape*>(b.getCollisionShape()), b.getWorldTransform(), a);
    return true; // two concave meshes: the manifold's word stands
}

// The filter shared by rays and overlaps. The null test must come first, as callers pass whatever
// recOf() returns. Bit n of the mask admits layer n: layer 3 with mask 8 gives 8 >> 3 = 1 and
// passes. The & 31 keeps the shift within the 32 bits of the mask.
bool World::accepts(const ColliderRec* r, uint32_t mask, bool triggers) {
    return r && r->inWorld && r->collider && !r->collider->isDestroyed() && ((mask >> (r->layer & 31)) & 1u) &&
           (triggers || !r->trigger);
}

void World::refreshPose(ColliderRec* r) {
    if (!r || !r->inWorld || r->primary) return;
    Transform& t = r->object->transform();
    r->lastPos = t.position();
    // A character's capsule stays upright however its object is turned; sweepController() likewise
    // sweeps it with an identity rotation.
    r->lastRot = r->kind == Kind::Character ? glm::quat(1, 0, 0, 0) : t.rotation();
    // The offset is in the object's local frame, so it has to be rotated before it is added to the
    // position.
    r->obj->setWorldTransform(btTransform(toBt(r->lastRot), toBt(r->lastPos + r->lastRot * r->offset)));
    // The broadphase searches by stored bounds. Without this update, queries would still look for
    // the collider where it was before.
    dyn_->updateSingleAabb(r->obj);
}

// ---- rays -----------------------------------------------------------------------------
namespace {
// Adds the same layer and trigger filter to either of Bullet's ray callbacks, closest hit or all
// hits.
template <class Base> struct FilteredRay : Base {
    uint32_t mask;
    bool triggers;
    FilteredRay(const btVector3& a, const btVector3& b, uint32_t m, bool t) : Base(a, b), mask(m), triggers(t) {}
    // Asked before the ray is tested against the shape, so a collider that is filtered out cannot
    // hide one behind it. This replaces Bullet's own group and mask check.
    bool needsCollision(btBroadphaseProxy* p) const override {
        return World::accepts(World::recOf(static_cast<const btCollisionObject*>(p->m_clientObject)), mask, triggers);
    }
};

// The ray's ends and length; false for a zero direction or a length not above 0.
struct RaySpan {
    btVector3 from, to;
    float length = 0;
};
// The direction need not have unit length: d = (0,0,2) with maxDist 10 ends the ray 10 units along
// z. Writing the test as !(maxDist > 0) also turns away NaN, and an infinite maxDist is cut to
// kFarRay.
bool spanOf(const glm::vec3& o, const glm::vec3& d, float maxDist, RaySpan& s) {
    float len = glm::length(d);
    if (len < 1e-8f || !(maxDist > 0)) return false;
    s.length = std::min(maxDist, kFarRay);
    s.from = toBt(o);
    s.to = toBt(o + d / len * s.length);
    return true;
}
} // namespace

bool World::raycast(const glm::vec3& o, const glm::vec3& d, float maxDist, uint32_t mask, bool triggers, RaycastHit* hit) {
    RaySpan ray;
    if (!spanOf(o, d, maxDist, ray)) return false;
    flush();
    FilteredRay<btCollisionWorld::ClosestRayResultCallback> cb(ray.from, ray.to, mask, triggers);
    dyn_->rayTest(ray.from, ray.to, cb);
    if (!cb.hasHit()) return false;
    // A caller that wants a plain yes or no passes null for hit.
    if (hit) {
        ColliderRec* r = recOf(cb.m_collisionObject);
        hit->collider = r ? r->collider : nullptr;
        hit->point = toGlm(cb.m_hitPointWorld);
        hit->normal = glm::normalize(toGlm(cb.m_hitNormalWorld));
        // Bullet reports a fraction of the ray, so it is scaled back to world units: 0.25 of a 40
        // unit ray is 10.
        hit->distance = cb.m_closestHitFraction * ray.length;
    }
    return true;
}

std::vector<RaycastHit> World::raycastAll(const glm::vec3& o, const glm::vec3& d, float maxDist, uint32_t mask,
                                          bool triggers) {
    std::vector<RaycastHit> out;
    RaySpan ray;
    if (!spanOf(o, d, maxDist, ray)) return out;
    flush();
    FilteredRay<btCollisionWorld::AllHitsRayResultCallback> cb(ray.from, ray.to, mask, triggers);
    dyn_->rayTest(ray.from, ray.to, cb);
    // Bullet fills these arrays in parallel, so index i means the same hit in each. They come in
    // the order of the tree walk, not by distance.
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        ColliderRec* r = recOf(cb.m_collisionObjects[i]);
        if (!r) continue;
        RaycastHit h;
        h.collider = r->collider;
        h.point = toGlm(cb.m_hitPointWorld[i]);
        h.normal = glm::normalize(toGlm(cb.m_hitNormalWorld[i]));
        h.distance = cb.m_hitFractions[i] * ray.length;
        // A mesh can be crossed more than once: keep its nearest crossing.
        auto same = std::find_if(out.begin(), out.end(), [&](const RaycastHit& x) { return x.collider == h.collider; });
        // One entry per collider: crossings at 7 and then 4 leave a single hit at 4.
        if (same == out.end()) out.push_back(h);
        else if (h.distance < same->distance) *same = h;
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// ---- overlaps -------------------------------------------------------------------------
int World::overlap(const btConvexShape& query, const btTransform& at, const btVector3& aabbMin, const btVector3& aabbMax,
                   uint32_t mask, bool triggers, Collider** out, int cap, std::vector<Collider*>* all) {
    flush();
    struct Leaves : btDbvt::ICollide {
        const btConvexShape* query;
        const btTransform* at;
        uint32_t mask;
        bool triggers;
        Collider** out;
        int cap;
        std::vector<Collider*>* all;
        int count = 0;
        void Process(const btDbvtNode* n) override {
            // Without a vector, results go to the caller's array, which must have room for cap
            // entries. Once it is full, further leaves are skipped and count stays at cap; with a
            // vector there is no limit.
            if (!all && count >= cap) return;
            auto* proxy = static_cast<btBroadphaseProxy*>(n->data);
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // The tree compares bounding boxes alone, so each leaf still has to pass the filter
            // and then the exact shape test, the cheaper check first.
            ColliderRec* r = World::recOf(obj);
            if (!World::accepts(r, mask, triggers) || !touches(*query, *at, *obj)) return;
            if (all) all->push_back(r->collider);
            else out[count] = r->collider;
            ++count;
        }
    } leaves;
    leaves.query = &query;
    leaves.at = &at;
    leaves.mask = mask;
    leaves.triggers = triggers;
    leaves.out = out;
    leaves.cap = cap;
    leaves.all = all;
    btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
    // Bullet's dynamic tree broadphase keeps its proxies in two trees, one for moving and one for
    // settled ones, and a collider may be in either. The traversal stack is a member reused
    // between calls, so one query has to finish before another uses it.
    for (auto& set : broadphase_->m_sets) set.collideTVNoStackAlloc(set.m_root, volume, queryStack_, leaves);
    // In the order the colliders entered the world, whatever the tree's shape.
    auto byId = [](Collider* a, Collider* b) { return a->physicsId_ < b->physicsId_; };
    if (all) std::sort(all->begin(), all->end(), byId);
    else std::sort(out, out + leaves.count, byId);
    return leaves.count;
}

// ---- character controller -------------------------------------------------------------
namespace {
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const World* world;
    const ColliderRec* self;
    // The whole move, not normalised. addSingleResult() scales its threshold by the length, so the
    // angle at which a surface counts as blocking is the same for short and long moves.
    btVector3 dir;
    SweepCallback(const World* w, const ColliderRec* s, const btVector3& from, const btVector3& to)
        : ClosestConvexResultCallback(from, to), world(w), self(s), dir(to - from) {}
    // Static, solid colliders on an allowed layer stop the controller. Other kinds of body,
    // triggers and the controller's own capsule are passed through.
    bool needsCollision(btBroadphaseProxy* p) const override {
        auto* r = World::recOf(static_cast<const btCollisionObject*>(p->m_clientObject));
        return r && r != self && r->inWorld && !r->trigger && r->kind == Kind::Static && !r->collider->isDestroyed() &&
               world->allows(self->layer, r->layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& res, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? res.m_hitNormalLocal
                                         : res.m_hitCollisionObject->getWorldTransform().getBasis() * res.m_hitNormalLocal;
        // A surface the move runs along or away from is not in its way (this also lets a
        // capsule standing on a floor slide over it).
        if (n.dot(dir) > -1e-4f * dir.length()) return 1;
        // Results handed on here let the base class lower m_closestHitFraction. A skipped surface
        // leaves it as it was, so a wall farther along can still be found.
        return ClosestConvexResultCallback::addSingleResult(res, normalInWorldSpace);
    }
};
} // namespace

// Works out where a move ends and returns it, without moving the object. The move has three parts:
// up by the step height, sideways with sliding, then down by the lift plus the fall. Lifting first
// is what carries the capsule over low ledges. flags and grounded are reset at the start and
// describe this move alone.
glm::vec3 World::sweepController(CharacterController& cc, const glm::vec3& from, const glm::vec3& motion, int& flags,
                                 bool& grounded) {
    flags = CollidedNone;
    grounded = false;
    ColliderRec* self = cc.rec_;
    // With no usable shape in the world there is nothing to sweep, so the whole motion is granted,
    // with no contacts and grounded false.
    if (!self || !self->inWorld || !self->shape) return from + motion;
    const auto& capsule = static_cast<const btConvexShape&>(*self->shape);
    const glm::vec3 offset = self->offset;
    const float skin = std::max(0.0f, cc.skinWidth);
    glm::vec3 pos = from;
    // Fraction of `delta` free to travel, and the normal of what stops it.
    auto sweep = [&](const glm::vec3& delta, glm::vec3& normal) -> float {
        // Too short a move is reported as free, which also keeps go() from dividing by a length
        // near zero.
        if (glm::length(delta) < 1e-6f) return 1.0f;
        btTransform a(btQuaternion::getIdentity(), toBt(pos + offset));
        btTransform b(btQuaternion::getIdentity(), toBt(pos + offset + delta));
        SweepCallback cb(this, self, a.getOrigin(), b.getOrigin());
        dyn_->convexSweepTest(&capsule, a, b, cb, 0);
        if (!cb.hasHit()) return 1.0f;
        normal = toGlm(cb.m_hitNormalWorld);
        return cb.m_closestHitFraction;
    };
    // Moves along `delta` as far as it is free, keeping the skin away; true when stopped.
    auto go = [&](const glm::vec3& delta, glm::vec3& normal) -> bool {
        float f = sweep(delta, normal);
        if (f >= 1.0f) {
            pos += delta;
            return false;
        }
        float len = glm::length(delta);
        // Stops short of the contact by the skin: a move of 1 that is free for 0.5 with a skin of
        // 0.08 travels 0.42. The max keeps a capsule already inside the skin from being pushed
        // backwards.
        pos += delta / len * std::max(0.0f, f * len - skin);
        return true;
    };

    glm::vec3 horizontal(motion.x, 0, motion.z);
    glm::vec3 n;
    float up = 0;
    // The lift is made for sideways moves alone, so a controller at rest is not raised.
    if (glm::length(horizontal) > 1e-6f && cc.stepOffset > 0) {
        float y0 = pos.y;
        if (go({0, cc.stepOffset, 0}, n)) flags |= CollidedAbove;
        // The height really gained, which a low ceiling can make less than stepOffset. The
        // vertical part below takes back exactly this much.
        up = pos.y - y0;
    }
    glm::vec3 rest = horizontal;
    // Each pass may hit another wall, as in a corner; four passes bound the work, and motion left
    // after them is dropped.
    for (int i = 0; i < 4 && glm::length(rest) > 1e-6f; ++i) {
        float len = glm::length(rest);
        float f = sweep(rest, n);
        if (f >= 1.0f) {
            pos += rest;
            break;
        }
        float travel = std::max(0.0f, f * len - skin);
        pos += rest / len * travel;
        flags |= CollidedSides;
        glm::vec3 left = rest * (1.0f - travel / len);
        // Flattening the normal keeps the slide horizontal, so a leaning wall cannot push the
        // capsule up or down. A purely vertical normal leaves no direction to slide along, and the
        // loop ends.
        n.y = 0;
        if (glm::length(n) < 1e-6f) break;
        n = glm::normalize(n);
        rest = left - n * glm::dot(left, n); // slide along the wall
    }
    // With a lift of 0.3 and motion.y of -0.1 this is -0.4: down the step height again and then
    // the fall itself.
    float vertical = motion.y - up;
    if (vertical > 0) {
        if (go({0, vertical, 0}, n)) flags |= CollidedAbove;
    } else {
        // Down by what the step lifted plus the move's own fall, probing a little further
        // so a floor right below counts as ground.
        float want = -vertical;
        float probe = want + 2 * skin + 1e-3f;
        float f = sweep({0, -probe, 0}, n);
        if (f < 1.0f) {
            float freeDrop = std::max(0.0f, f * probe - skin);
            // The drop is capped at want, so the extra probe length finds ground but is not
            // travelled. With want 0.4 and skin 0.08 the probe is 0.561; a floor at 0.5 gives
            // freeDrop 0.42, so the capsule falls 0.4 and is grounded, as 0.42 <= 0.48.
            pos.y -= std::min(freeDrop, want);
            grounded = freeDrop <= want + skin;
            if (grounded) flags |= CollidedBelow;
        } else {
            pos.y -= want;
        }
    }
    return pos;
}

} // namespace kestle::physics::detail
