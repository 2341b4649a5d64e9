/*
 * Runs two separate Box2D worlds, flat_ for TwoD and scene_ for ThreeD, and sends each collider,
 * body and query to the one its kind selects. The constructor registers with the engine and takes
 * in components that are already active; later ones arrive through attach and leave through
 * detach. Picking is the query that asks both worlds and merges their answers into one order.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/draw/Drawable.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
Physics::Physics(Engine& engine)
    : engine_(engine),
      flat_(std::make_unique<PhysicsWorld>(PhysicsKind::TwoD)),
      scene_(std::make_unique<PhysicsWorld>(PhysicsKind::ThreeD)) {
    engine.addSystem(this);
    // Whatever is already in the scene joins at once.
    for (Collider* c : engine.findComponents<Collider>())
        if (c->isActiveAndEnabled()) attach(*c);
    for (PhysicsBody* b : engine.findComponents<PhysicsBody>())
        if (b->isActiveAndEnabled()) attach(*b);
}

Physics::~Physics() {
    engine_.removeSystem(this);
}

Physics* Physics::of(const Engine& engine) {
    return engine.system<Physics>();
}

PhysicsWorld& Physics::world(PhysicsKind kind) const {
    return kind == PhysicsKind::TwoD ? *flat_ : *scene_;
}

// Both worlds step before either dispatches, so whatever the first dispatch sets off finds the
// other world already advanced.
void Physics::fixedStep(float dt) {
    flat_->step(dt);
    scene_->step(dt);
    flat_->dispatch();
    scene_->dispatch();
}

void Physics::setGravity(PhysicsKind kind, Vec2 g) {
    world(kind).world().SetGravity({g.x, g.y});
}

Vec2 Physics::gravity(PhysicsKind kind) const {
    b2Vec2 g = world(kind).world().GetGravity();
    return {g.x, g.y};
}

// The centre's z is dropped: the sphere acts as a circle in the ThreeD world, and depth rules
// nothing out.
std::vector<Collider*> Physics::overlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                              bool includeTriggers) {
    return overlapCircle(PhysicsKind::ThreeD, {center.x, center.y}, radius, layerMask,
                         includeTriggers);
}

std::vector<Collider*> Physics::overlapCircle(PhysicsKind kind, Vec2 center, float radius,
                                              std::uint32_t layerMask, bool includeTriggers) {
    std::vector<Collider*> out;
    world(kind).overlapCircle(center, radius, layerMask, includeTriggers, out);
    return out;
}

std::optional<RaycastHit> Physics::raycast(PhysicsKind kind, Vec3 origin, Vec3 direction,
                                           float maxDistance, std::uint32_t layerMask,
                                           bool includeTriggers) {
    auto hit = world(kind).raycast({origin.x, origin.y}, {direction.x, direction.y}, maxDistance,
                                   layerMask, includeTriggers);
    // The ray runs in x-y only, ignoring the direction's z, so the hit point takes its depth from
    // the origin.
    if (hit) hit->point.z = origin.z;
    return hit;
}

std::vector<Collider*> Physics::pickAt(Vec3 point) {
    std::vector<Collider*> found;
    flat_->pick({point.x, point.y}, found);
    scene_->pick({point.x, point.y}, found);
    struct Keyed {
        Collider* collider;
        int order;
        float z;
    };
    std::vector<Keyed> keyed;
    for (Collider* c : found) {
        const Drawable* d = c->object().getComponent<Drawable>();
        // A collider without a Drawable on its object sorts as order 0.
        keyed.push_back({c, d ? d->sortingOrder : 0, c->transform().position().z});
    }
    // Higher sortingOrder comes first, then smaller z. Order 0 at z -1, order 2 at z 5 and order 0
    // at z 3 come out as second, first, third. Full ties keep the order found, flat_ before
    // scene_.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.order != b.order) return a.order > b.order;
        return a.z < b.z;
    });
    // keyed has one entry per element of found, so writing back by index replaces the whole list.
    for (std::size_t i = 0; i < keyed.size(); ++i) found[i] = keyed[i].collider;
    return found;
}

// Flushes both worlds without stepping them or dispatching.
void Physics::sync() {
    flat_->flush();
    scene_->flush();
}

std::size_t Physics::bodyCount(PhysicsKind kind) const {
    return world(kind).bodyCount();
}

std::size_t Physics::awakeBodyCount(PhysicsKind kind) const {
    return world(kind).awakeBodyCount();
}

// Gives out the Box2D world itself, so changes made through it do not pass through PhysicsWorld.
b2World& Physics::rawWorld(PhysicsKind kind) {
    return world(kind).world();
}

// The world is chosen from kind() again on each call, so the kind must not change while attached,
// or detach would go to the other world.
void Physics::attach(Collider& c) {
    world(c.kind()).attach(c);
}

void Physics::detach(Collider& c) {
    world(c.kind()).detach(c);
}

void Physics::colliderChanged(Collider& c) {
    world(c.kind()).colliderChanged(c);
}

void Physics::attach(PhysicsBody& b) {
    world(b.kind()).attach(b);
}

void Physics::detach(PhysicsBody& b) {
    world(b.kind()).detach(b);
}

void Physics::bodyChanged(PhysicsBody& b) {
    world(b.kind()).bodyChanged(b);
}

void Physics::thaw(PhysicsBody& b) {
    world(b.kind()).thaw(b);
}

std::size_t Physics::frozenBodyCount(PhysicsKind kind) const {
    return world(kind).frozenBodyCount();
}

}  // namespace engine
