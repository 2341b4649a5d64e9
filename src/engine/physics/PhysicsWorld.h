#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/math/Quat.h"
#include "engine/core/Ref.h"
#include "engine/physics/DropSolver.h"
#include "engine/physics/PhysicsContacts.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/PhysicsQueries.h"

namespace engine {

class Collider;
class Object;
class PhysicsBody;

// One Box2D world and the objects in it: it builds and steps their bodies and keeps resting
// ones still; its contacts and queries are classes of their own. Internal to Physics: game
// code goes through Physics and the components.
class PhysicsWorld : private b2ContactListener {
public:
    explicit PhysicsWorld(PhysicsKind kind);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsKind kind() const { return kind_; }
    b2World& world() { return world_; }
    const b2World& world() const { return world_; }

    void attach(Collider& collider);
    void detach(Collider& collider);
    void colliderChanged(Collider& collider);
    void attach(PhysicsBody& body);
    void detach(PhysicsBody& body);
    void bodyChanged(PhysicsBody& body);
    void thaw(PhysicsBody& body);

    // Builds, rebuilds and removes what changed.
    void flush();
    // One step: changes, code moves, the solver, written back to the objects.
    void step(float dt);
    // Contact hooks for what began or ended since the last call.
    void dispatch();

    void overlapCircle(Vec2 center, float radius, std::uint32_t layerMask, bool includeTriggers,
                       std::vector<Collider*>& out);
    std::optional<RaycastHit> raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                      std::uint32_t layerMask, bool includeTriggers);
    void pick(Vec2 point, std::vector<Collider*>& out);

    std::size_t bodyCount() const;
    std::size_t awakeBodyCount() const;
    std::size_t frozenBodyCount() const { return frozen_ + drops_.restingCount(); }
    const DropSolver& drops() const { return drops_; }

private:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Resting bodies: freezing, thawing and what was touching across the change.
    void restPass();
    void freeze(PhysicsEntry& entry);
    void thaw(PhysicsEntry& entry);
    void thawAround(b2Body& body, float margin);
    void wakeDropsAround(b2Body& body, float margin);
    bool supported(const PhysicsEntry& entry) const;
    void refindContacts();
    void forgetHeld(b2Fixture* fixture);

    PhysicsEntry& entryFor(Object& object);
    PhysicsEntry* findEntry(const Object& object) const;
    void markDirty(PhysicsEntry& entry);
    // False when the entry is to be removed.
    bool reconcile(PhysicsEntry& entry);
    void buildSlot(PhysicsEntry& entry, PhysicsSlot& slot);
    void destroyFixtures(PhysicsSlot& slot);
    void destroyBody(PhysicsEntry& entry);
    void applyMass(PhysicsEntry& entry);
    void wakeTouching(b2Body& body);
    void wakeAround(b2Body& body);
    void readPose(PhysicsEntry& entry, Vec3& position);
    void syncIn(float dt);
    void syncOut();
    // False when the entry is not (or no longer) a drop.
    bool reconcileDrop(PhysicsEntry& entry, Object& object, PhysicsBody* body);
    void syncDrop(PhysicsEntry& entry);
    void writeDropVelocities();

    PhysicsKind kind_;
    b2World world_;
    std::vector<std::unique_ptr<PhysicsEntry>> entries_;
    std::unordered_map<const Object*, PhysicsEntry*> byObject_;
    std::vector<PhysicsEntry*> dirty_;
    std::uint64_t nextSlotId_ = 0;
    std::size_t kinematicBodies_ = 0;
    // Touching pairs whose contact Box2D dropped while a body froze or thawed:
    // still touching for the game until the contact comes back or the hold ends.
    std::map<PhysicsContacts::ManualPair, std::uint64_t> held_;
    bool holding_ = false;
    bool typeChanged_ = false;
    std::vector<Ref<Object>> toThaw_;
    std::uint64_t steps_ = 0;
    std::size_t frozen_ = 0;
    PhysicsContacts contacts_;
    PhysicsQueries queries_;
    DropSolver drops_;
};

}  // namespace engine
