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

namespace engine {

class Collider;
class Object;
class PhysicsBody;

// One Box2D world and the objects in it. Internal to Physics: game code goes
// through Physics and the components.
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
    std::size_t frozenBodyCount() const { return frozen_; }

private:
    struct Entry;
    struct Slot {
        Ref<Collider> collider;
        Collider* raw = nullptr;
        std::uint64_t id = 0;
        Entry* entry = nullptr;
        std::vector<b2Fixture*> fixtures;
        bool built = false;
    };
    // Where an object lies in the plane: the angle about z and whether it is
    // seen from behind (turned half round about y), which mirrors its shapes.
    struct Frame {
        float angle = 0;
        Vec2 scale{1, 1};
    };
    struct Entry {
        Ref<Object> object;
        const Object* key = nullptr;
        b2Body* body = nullptr;
        Ref<PhysicsBody> rigidbody;
        PhysicsBody* rigidRaw = nullptr;
        std::vector<std::unique_ptr<Slot>> slots;
        std::vector<std::unique_ptr<Slot>> removed;
        bool dirty = false;
        bool retired = false;
        // The pose the body and the transform last agreed on.
        Vec2 position;
        float angle = 0;      // of the transform, wrapped
        float bodyAngle = 0;  // of the body, unwrapped
        float z = 0;
        Quat rotation;
        Vec3 scale{1, 1, 1};
        Frame frame;
        Vec2 builtScale{1, 1};
        // A kinematic body that code moved is steered there over the step.
        bool steered = false;
        Vec2 target;
        float targetAngle = 0;
        b2Vec2 keptVelocity{0, 0};
        float keptAngular = 0;
        // Resting bodies are made static while they rest (freezeAtRest).
        bool frozen = false;
        int restSteps = 0;
        // Pairs of this body in held_, so a thaw need not look through them all.
        std::vector<std::pair<b2Fixture*, b2Fixture*>> held;
    };
    struct PairKey {
        std::uint64_t lo, hi;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        std::size_t operator()(const PairKey& k) const {
            return std::hash<std::uint64_t>()(k.lo * 0x9E3779B97F4A7C15ull ^ k.hi);
        }
    };
    struct Pair {
        Ref<Collider> a, b;  // a has the lower slot id
        int count = 0;       // touching fixture pairs
        bool trigger = false;
        bool queued = false;
        bool reported = false;
        bool delivered = false;
        Vec2 point, normal, relativeVelocity;  // normal from a to b; b's velocity minus a's
    };
    struct Event {
        Ref<Collider> a, b;
        PairKey key;
        bool enter;
        bool trigger;
        Vec2 point, normal, relativeVelocity;
    };
    struct ManualPair {
        b2Fixture* a;
        b2Fixture* b;
        auto operator<=>(const ManualPair&) const = default;
    };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void touch(b2Fixture* fa, b2Fixture* fb, b2Contact* contact);
    void untouch(b2Fixture* fa, b2Fixture* fb);
    void updateManualPairs();
    void forgetManual(b2Fixture* fixture);

    // Resting bodies: freezing, thawing and what was touching across the change.
    void restPass();
    void freeze(Entry& entry);
    void thaw(Entry& entry);
    void thawAround(b2Body& body, float margin);
    bool supported(const Entry& entry) const;
    void refindContacts();
    void forgetHeld(b2Fixture* fixture);
    static Entry* entryOf(b2Body* body);

    Entry& entryFor(Object& object);
    Entry* findEntry(const Object& object) const;
    void markDirty(Entry& entry);
    // False when the entry is to be removed.
    bool reconcile(Entry& entry);
    void buildSlot(Entry& entry, Slot& slot);
    void destroyFixtures(Slot& slot);
    void destroyBody(Entry& entry);
    void applyMass(Entry& entry);
    void wakeTouching(b2Body& body);
    void wakeAround(b2Body& body);
    void readPose(Entry& entry, Vec3& position);
    void syncIn(float dt);
    void syncOut();
    // receivers is scratch space kept between calls.
    void deliver(const Event& event, std::vector<Ref<Component>>& receivers);

    PhysicsKind kind_;
    b2World world_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Object*, Entry*> byObject_;
    std::vector<Entry*> dirty_;
    std::uint64_t nextSlotId_ = 0;
    std::unordered_map<PairKey, Pair, PairHash> pairs_;
    std::vector<PairKey> changed_;
    std::vector<ManualPair> manual_;
    std::size_t kinematicBodies_ = 0;
    // Touching pairs whose contact Box2D dropped while a body froze or thawed:
    // still touching for the game until the contact comes back or the hold ends.
    std::map<ManualPair, std::uint64_t> held_;
    bool holding_ = false;
    bool typeChanged_ = false;
    std::vector<Ref<Object>> toThaw_;
    std::uint64_t steps_ = 0;
    std::size_t frozen_ = 0;
};

}  // namespace engine
