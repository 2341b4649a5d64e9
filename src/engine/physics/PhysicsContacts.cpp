/*
 * Turns touches between fixtures into one enter and one exit for each pair of colliders. Touches
 * and untouches only adjust a count in the pair and queue it; dispatch() later compares that count
 * with what was already reported and calls the hooks, so none runs while touches are being
 * recorded. Pairs found by hand go through the same counts. Each counted touch needs a matching
 * untouch, or the pair never ends.
 */
#include "engine/physics/PhysicsContacts.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

using Hook = void (Component::*)(const Contact&);

Hook hookFor(PhysicsKind kind, bool trigger, bool enter) {
    if (kind == PhysicsKind::TwoD) {
        if (trigger) return enter ? &Component::onTriggerEntered2D : &Component::onTriggerExited2D;
        return enter ? &Component::onCollisionEntered2D : &Component::onCollisionExited2D;
    }
    if (trigger) return enter ? &Component::onTriggerEntered3D : &Component::onTriggerExited3D;
    return enter ? &Component::onCollisionEntered3D : &Component::onCollisionExited3D;
}

// Asked only for an enter; an exit must still reach the other side when one collider has been
// switched off.
bool takesPart(const Collider& c) {
    return c.isActiveAndEnabled() && !c.object().destroyPending();
}

}  // namespace

PhysicsContacts::PhysicsContacts(PhysicsKind kind) : kind_(kind) {}

// Ordering by slot id gives one key whichever way round the pair arrives: ids 7 and 3 both ways
// make {3, 7}. The pair is returned only when its count goes from 0 to 1, so a second fixture
// touching raises it to 2 and leaves the first touch's geometry alone.
PhysicsContacts::Pair* PhysicsContacts::touched(PhysicsSlot* sa, PhysicsSlot* sb) {
    if (!sa || !sb || sa == sb) return nullptr;
    PhysicsSlot* lo = sa->id < sb->id ? sa : sb;
    PhysicsSlot* hi = sa->id < sb->id ? sb : sa;
    PairKey key{lo->id, hi->id};
    auto [it, fresh] = pairs_.try_emplace(key);
    Pair& p = it->second;
    if (fresh) {
        p.a = lo->collider;
        p.b = hi->collider;
    }
    if (!p.queued) {
        p.queued = true;
        changed_.emplace_back(key, &p);
    }
    return p.count++ == 0 ? &p : nullptr;
}

// For a real contact, fa and fb must be its fixtures A and B in that order, or the sign of the
// normal is wrong.
void PhysicsContacts::touch(b2Fixture* fa, b2Fixture* fb, b2Contact* contact) {
    auto* sa = slotOf(fa);
    auto* sb = slotOf(fb);
    Pair* first = touched(sa, sb);
    if (!first) return;
    Pair& p = *first;
    const bool aLow = sa->id < sb->id;
    p.trigger = fa->IsSensor() || fb->IsSensor();
    b2Body* bl = (aLow ? fa : fb)->GetBody();
    b2Body* bh = (aLow ? fb : fa)->GetBody();
    b2Vec2 point;
    b2Vec2 normal{0, 0};
    // Sensor contacts carry no manifold points and pairs found by hand have no contact, so both
    // take the estimate below and keep a zero normal.
    if (contact && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        point = wm.points[0];
        if (contact->GetManifold()->pointCount > 1) point = 0.5f * (wm.points[0] + wm.points[1]);
        // Box2D's normal runs from fixture A to fixture B.
        normal = aLow ? wm.normal : -wm.normal;
    } else {
        // The middle of where the two boxes overlap: spans 0 to 2 and 1 to 5 share 1 to 2, giving
        // 1.5 on that axis.
        b2AABB ab = fa->GetAABB(0), bb = fb->GetAABB(0);
        b2AABB overlap;
        overlap.lowerBound = b2Max(ab.lowerBound, bb.lowerBound);
        overlap.upperBound = b2Min(ab.upperBound, bb.upperBound);
        point = overlap.GetCenter();
    }
    // Taken at the contact point, so the spin of either body counts too.
    b2Vec2 rel =
        bh->GetLinearVelocityFromWorldPoint(point) - bl->GetLinearVelocityFromWorldPoint(point);
    p.point = {point.x, point.y};
    p.normal = {normal.x, normal.y};
    p.relativeVelocity = {rel.x, rel.y};
}

void PhysicsContacts::touch(PhysicsSlot* a, PhysicsSlot* b, bool trigger, Vec2 point,
                            Vec2 normal, Vec2 relativeVelocity) {
    Pair* first = touched(a, b);
    if (!first) return;
    const bool aLow = a->id < b->id;
    first->trigger = trigger;
    first->point = point;
    // The caller's geometry runs from its a to its b; it is flipped when the stored pair has them
    // the other way round.
    first->normal = aLow ? normal : normal * -1.0f;
    first->relativeVelocity = aLow ? relativeVelocity : relativeVelocity * -1.0f;
}

void PhysicsContacts::untouch(b2Fixture* fa, b2Fixture* fb) {
    untouch(slotOf(fa), slotOf(fb));
}

void PhysicsContacts::untouch(PhysicsSlot* sa, PhysicsSlot* sb) {
    if (!sa || !sb || sa == sb) return;
    PairKey key{std::min(sa->id, sb->id), std::max(sa->id, sb->id)};
    auto it = pairs_.find(key);
    // An untouch with no counted touch is ignored, so the count cannot fall below zero. A pair
    // that reaches zero stays in the map until dispatch, because changed_ points to it and a new
    // touch may revive it.
    if (it == pairs_.end() || it->second.count <= 0) return;
    Pair& p = it->second;
    --p.count;
    if (!p.queued) {
        p.queued = true;
        changed_.emplace_back(key, &p);
    }
}

// Box2D never lets a kinematic body meet a static or kinematic one, yet a
// volume must notice a kinematic character or prop walking into it.
void PhysicsContacts::updateManualPairs(const b2World& world,
                                        const std::vector<std::unique_ptr<PhysicsEntry>>& entries,
                                        bool anyKinematic) {
    // With no kinematic body left, this still runs while old pairs remain, so that they are ended.
    if (!anyKinematic && manual_.empty()) return;
    std::vector<ManualPair> now;
    if (anyKinematic)
        for (auto& owned : entries) {
            PhysicsEntry& e = *owned;
            if (!e.body || e.body->GetType() == b2_dynamicBody) continue;
            const bool kinematic = e.body->GetType() == b2_kinematicBody;
            for (auto& s : e.slots)
                for (b2Fixture* f : s->fixtures) {
                    if (!f->IsSensor()) continue;
                    eachFixtureIn(world, f->GetAABB(0), [&](b2Fixture* g) {
                        b2Body* other = g->GetBody();
                        if (other == e.body || other->GetType() == b2_dynamicBody) return true;
                        // At least one side must be kinematic: a static volume looks only for
                        // kinematic bodies, a kinematic volume for static ones as well.
                        if (!kinematic && other->GetType() != b2_kinematicBody) return true;
                        // The query matches boxes only, so the shapes themselves are tested here.
                        // Two volumes can find each other from both sides; ordering by address
                        // makes those equal, and the duplicate is dropped below.
                        if (b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0,
                                          e.body->GetTransform(), other->GetTransform()))
                            now.push_back(f < g ? ManualPair{f, g} : ManualPair{g, f});
                        return true;
                    });
                }
        }
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    std::vector<ManualPair> began, ended;
    // Both lists must be sorted for this. If manual_ held A and B and now holds B and C, C began,
    // A ended and B is left alone.
    std::set_difference(now.begin(), now.end(), manual_.begin(), manual_.end(),
                        std::back_inserter(began));
    std::set_difference(manual_.begin(), manual_.end(), now.begin(), now.end(),
                        std::back_inserter(ended));
    manual_ = std::move(now);
    // Ending first lets a collider pair that only swapped fixtures go from 1 to 0 and back to 1
    // before dispatch, which sends no hooks.
    for (auto& m : ended) untouch(m.a, m.b);
    for (auto& m : began) touch(m.a, m.b, nullptr);
}

// Call this while the fixture still exists, since untouch reads the slots from its user data.
// Erasing keeps manual_ sorted for the next comparison.
void PhysicsContacts::forgetManual(b2Fixture* f) {
    if (manual_.empty()) return;
    for (auto it = manual_.begin(); it != manual_.end();) {
        if (it->a == f || it->b == f) {
            ManualPair m = *it;
            it = manual_.erase(it);
            untouch(m.a, m.b);
        } else {
            ++it;
        }
    }
}

void PhysicsContacts::dispatch() {
    if (changed_.empty()) return;
    // The list is taken over first, so changes made by hooks queue up for the next dispatch.
    auto keys = std::move(changed_);
    changed_.clear();
    std::vector<Event> events;
    events.reserve(keys.size());
    for (const auto& [key, pair] : keys) {
        Pair& p = *pair;
        p.queued = false;
        // A pair already reported and still touching sends nothing, even if it parted and met
        // again in between.
        if (p.count > 0 && !p.reported) {
            p.reported = true;
            events.push_back(
                {p.a, p.b, &p, true, p.trigger, p.point, p.normal, p.relativeVelocity});
        } else if (p.count <= 0) {
            // A pair that met and parted between two dispatches was never delivered, so it goes
            // without an exit.
            if (p.delivered)
                events.push_back(
                    {p.a, p.b, nullptr, false, p.trigger, p.point, p.normal, p.relativeVelocity});
            pairs_.erase(key);
        }
    }
    std::vector<Ref<Component>> receivers;
    for (const Event& ev : events) deliver(ev, receivers);
}

void PhysicsContacts::deliver(const Event& ev, std::vector<Ref<Component>>& receivers) {
    Collider* a = ev.a.get();
    Collider* b = ev.b.get();
    if (!a || !b) return;
    if (ev.enter) {
        // An enter dropped here leaves delivered false, so its exit is withheld later too.
        if (!takesPart(*a) || !takesPart(*b)) return;
        ev.pair->delivered = true;
    }
    const Hook hook = hookFor(kind_, ev.trigger, ev.enter);
    const Vec3 point{ev.point.x, ev.point.y, 0};
    const Vec3 normal{ev.normal.x, ev.normal.y, 0};
    const Vec3 rel{ev.relativeVelocity.x, ev.relativeVelocity.y, 0};
    auto send = [&](Collider& own, Collider& other, Vec3 n, Vec3 v) {
        Contact contact{&other.object(), &other, &own, point, n, v};
        receivers.clear();
        // The components are copied as references first, because a hook may add or remove
        // components during the loop.
        for (Component* c : own.object().components()) receivers.emplace_back(c);
        for (auto& r : receivers) {
            // A hook may have destroyed either side for good (a scene load).
            if (!ev.a || !ev.b) return;
            if (Component* c = r.get(); c && c->isActiveAndEnabled()) (c->*hook)(contact);
        }
    };
    send(*a, *b, normal, rel);
    if (!ev.a || !ev.b) return;
    // The second side sees the same touch reversed: a normal of (0, 1) for a becomes (0, -1) for
    // b.
    send(*b, *a, -normal, -rel);
}

}  // namespace engine
