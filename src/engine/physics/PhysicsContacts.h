#pragma once

#include <box2d/box2d.h>

#include <compare>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsEntry.h"

namespace engine {

class Collider;
class Component;

// Which colliders of one world touch, and the contact hooks for what began or ended: Box2D's
// contacts plus the pairs it never makes (a kinematic body entering a volume).
class PhysicsContacts {
public:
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
        // The pair of an enter, still held while events are delivered; null for an exit.
        Pair* pair;
        bool enter;
        bool trigger;
        Vec2 point, normal, relativeVelocity;
    };
    struct ManualPair {
        b2Fixture* a;
        b2Fixture* b;
        auto operator<=>(const ManualPair&) const = default;
    };

    explicit PhysicsContacts(PhysicsKind kind);

    // A fixture pair began or stopped touching; `contact` is null for a pair found by hand.
    void touch(b2Fixture* fa, b2Fixture* fb, b2Contact* contact);
    void untouch(b2Fixture* fa, b2Fixture* fb);
    // A pair found by the drop solver, with its own geometry: the normal from a to b and b's
    // velocity minus a's.
    void touch(PhysicsSlot* a, PhysicsSlot* b, bool trigger, Vec2 point, Vec2 normal,
               Vec2 relativeVelocity);
    void untouch(PhysicsSlot* a, PhysicsSlot* b);
    // Box2D never lets a kinematic body meet a static or kinematic one, yet a volume must
    // notice a kinematic character or prop walking into it.
    void updateManualPairs(const b2World& world,
                           const std::vector<std::unique_ptr<PhysicsEntry>>& entries,
                           bool anyKinematic);
    // A fixture going away ends the pairs found by hand with it.
    void forgetManual(b2Fixture* fixture);
    // Contact hooks for what began or ended since the last call.
    void dispatch();

private:
    // Counts one more touch of the pair; the pair when it is its first, to be described.
    Pair* touched(PhysicsSlot* a, PhysicsSlot* b);
    // receivers is scratch space kept between calls.
    void deliver(const Event& event, std::vector<Ref<Component>>& receivers);

    PhysicsKind kind_;
    std::unordered_map<PairKey, Pair, PairHash> pairs_;
    // Pairs changed since the last dispatch, each once; a map's elements stay where they are
    // until erased, which only dispatch does.
    std::vector<std::pair<PairKey, Pair*>> changed_;
    std::vector<ManualPair> manual_;
};

}  // namespace engine
