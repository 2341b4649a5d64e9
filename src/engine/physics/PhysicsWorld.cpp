/*
 * Keeps a Box2D world in line with the scene's objects. Attach, detach and change calls only note
 * the work on an object's entry and queue it; flush later builds or destroys bodies and fixtures,
 * and both step and the spatial queries run it first. A step reads poses that code has changed
 * into the bodies, advances Box2D and then the drops, and writes results back to the transforms.
 * It ends with the rest pass, which turns slow bodies static and back. Type changes make Box2D
 * drop contacts that still hold, so those pairs are kept aside until they are found again or time
 * out.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/physics/Collider.h"
#include "engine/draw/Drawable.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsGeometry.h"
#include "engine/physics/PhysicsEntry.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Radians in one degree. Components and Quat::axisAngle work in degrees and Box2D in radians:
// multiply on the way in, divide on the way out.
constexpr float kDeg = kPi / 180.0f;
// Differences below these are rounding from writing a pose back, not code moving it.
constexpr float kMoveTolerance = 1e-4f;
// In radians, about 0.006 of a degree.
constexpr float kTurnTolerance = 1e-4f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A body slower than this for half a second is at rest.
constexpr float kRestSpeed = 0.05f;
// In radians per second, about 29 degrees per second.
constexpr float kRestTurn = 0.5f;
// Counted in steps, so the half second holds at 60 steps a second.
constexpr int kRestSteps = 30;
// A body striking a resting one faster than this sets it moving again.
constexpr float kImpactSpeed = 0.5f;
// A contact found again after a change of type is reported by the next step.
constexpr std::uint64_t kHoldSteps = 2;
// Each resting body checks what holds it up every few steps, in turn.
constexpr std::uint64_t kSupportEvery = 4;
// A resting body's shapes are grown by this when looking for support, so the small gap the solver
// may leave still counts as touching.
constexpr float kSupportSlop = 0.02f;
// Added around the box of whatever changes, so resting bodies that merely touch it are found too.
constexpr float kThawMargin = 0.05f;

// Brings an angle into the range from -pi up to, but not including, pi. fmod keeps the sign of its
// input, hence the correction for negatives: -4 gives -0.858, then 5.425, then 2.283.
float wrapAngle(float a) {
    a = std::fmod(a + kPi, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    return a - kPi;
}

b2BodyType toBox2D(BodyType t) {
    switch (t) {
        case BodyType::Dynamic:
            return b2_dynamicBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
    }
    // Reached only by a value outside the enum, which is treated as static.
    return b2_staticBody;
}

// World pose in one walk up the parents, the way Transform derives it.
void worldPose(const Transform& t, Vec3& position, Quat& rotation, Vec3& scale) {
    // At most 64 levels are followed; in a deeper tree the 64th transform counted from the object
    // is taken as the root.
    const Transform* chain[64];
    int n = 0;
    for (const Transform* p = &t; p && n < 64; p = p->parent()) chain[n++] = p;
    const Transform* root = chain[n - 1];
    position = root->localPosition();
    rotation = root->localRotation();
    scale = root->localScale();
    // Goes from the root down to the object. The position must be updated first, since a child's
    // offset is scaled and turned by its parent's values, which the next two lines replace.
    for (int i = n - 2; i >= 0; --i) {
        const Transform* c = chain[i];
        position = position + rotation * c->localPosition().scaled(scale);
        rotation = (rotation * c->localRotation()).normalized();
        scale = scale.scaled(c->localScale());
    }
}

// Exact on purpose, as it only tells whether a cached frame still applies. A quaternion and its
// negation count as different, which costs no more than deriving the frame again.
bool sameQuat(const Quat& a, const Quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}


}  // namespace

PhysicsWorld::PhysicsWorld(PhysicsKind kind)
    : kind_(kind),
      world_(b2Vec2(0, -9.81f)),
      contacts_(kind),
      queries_(world_),
      drops_(world_, contacts_) {
    world_.SetContactListener(this);
    world_.SetAllowSleeping(true);
    // Piles of particles are unaffordable with continuous collision; their
    // walls are thick instead. The scene world keeps it for falling props.
    world_.SetContinuousPhysics(kind == PhysicsKind::ThreeD);
}

PhysicsWorld::~PhysicsWorld() {
    world_.SetContactListener(nullptr);
    // The bodies die with world_, while a component may live on, so its pointer is cleared here.
    for (auto& e : entries_)
        if (PhysicsBody* rb = e->rigidbody.get()) rb->body_ = nullptr;
}

// --- membership -------------------------------------------------------------

PhysicsEntry* PhysicsWorld::findEntry(const Object& object) const {
    // The map is keyed by address, which a new object can take over once the old one is destroyed.
    // The entry counts only if its own handle still gives this very object.
    auto it = byObject_.find(&object);
    if (it == byObject_.end()) return nullptr;
    PhysicsEntry* e = it->second;
    return e->object.get() == &object ? e : nullptr;
}

PhysicsEntry& PhysicsWorld::entryFor(Object& object) {
    auto it = byObject_.find(&object);
    if (it != byObject_.end()) {
        PhysicsEntry* e = it->second;
        if (e->object.get() == &object) return *e;
        // A destroyed object's entry whose address came back: let flush remove it.
        e->retired = true;
        markDirty(*e);
        // Only the lookup goes now. The old entry stays in entries_ with its body until flush, and
        // the new object gets an entry of its own below.
        byObject_.erase(it);
    }
    auto owned = std::make_unique<PhysicsEntry>();
    PhysicsEntry* e = owned.get();
    e->object = &object;
    // The bare address is kept so that flush can find the map entry after the object itself is
    // gone.
    e->key = &object;
    entries_.push_back(std::move(owned));
    byObject_[&object] = e;
    return *e;
}

// The flag keeps an entry from being queued twice, and also keeps flush from freeing an entry that
// the new queue still points to.
void PhysicsWorld::markDirty(PhysicsEntry& e) {
    if (e.dirty) return;
    e.dirty = true;
    dirty_.push_back(&e);
}

void PhysicsWorld::attach(Collider& c) {
    PhysicsEntry& e = entryFor(c.object());
    // Attaching the same live collider twice changes nothing. A slot whose collider has died does
    // not count, even if the new collider has the same address.
    for (auto& s : e.slots)
        if (s->raw == &c && s->collider) return;
    auto slot = std::make_unique<PhysicsSlot>();
    slot->collider = &c;
    slot->raw = &c;
    // Ids count up, so two slots that get the same address one after the other can still be told
    // apart.
    slot->id = ++nextSlotId_;
    slot->entry = &e;
    e.slots.push_back(std::move(slot));
    markDirty(e);
}

void PhysicsWorld::detach(Collider& c) {
    PhysicsEntry* e = findEntry(c.object());
    if (!e) return;
    for (auto it = e->slots.begin(); it != e->slots.end(); ++it)
        if ((*it)->raw == &c) {
            // The slot is set aside rather than freed, because its fixtures still point to it
            // until reconcile destroys them.
            e->removed.push_back(std::move(*it));
            e->slots.erase(it);
            markDirty(*e);
            return;
        }
}

void PhysicsWorld::colliderChanged(Collider& c) {
    PhysicsEntry* e = findEntry(c.object());
    if (!e) return;
    for (auto& s : e->slots)
        if (s->raw == &c) {
            // Only this slot's fixtures are built again at the next flush; the body and the other
            // slots stay.
            s->built = false;
            markDirty(*e);
        }
}

void PhysicsWorld::attach(PhysicsBody& rb) {
    PhysicsEntry& e = entryFor(rb.object());
    if (PhysicsBody* other = e.rigidbody.get(); other && other != &rb) {
        Log::warning("a second body on " + rb.object().path() + " is ignored");
        return;
    }
    e.rigidbody = &rb;
    // The bare pointer identifies the component in detach and bodyChanged. Before it is followed
    // elsewhere, the handle beside it is checked as well.
    e.rigidRaw = &rb;
    markDirty(e);
}

void PhysicsWorld::detach(PhysicsBody& rb) {
    PhysicsEntry* e = findEntry(rb.object());
    if (!e || e->rigidRaw != &rb) return;
    // The motion is saved in the component, so a body built for it later starts with the same
    // velocity.
    if (rb.body_) {
        b2Vec2 v = rb.body_->GetLinearVelocity();
        rb.velocity_ = {v.x, v.y, 0};
        rb.angularVelocity_ = rb.body_->GetAngularVelocity() / kDeg;
        rb.body_ = nullptr;
    }
    e->rigidbody = nullptr;
    e->rigidRaw = nullptr;
    // Cancels a target set by syncIn, so syncOut does not move the body there.
    e->steered = false;
    markDirty(*e);
}

void PhysicsWorld::bodyChanged(PhysicsBody& rb) {
    if (PhysicsEntry* e = findEntry(rb.object()); e && e->rigidRaw == &rb) markDirty(*e);
}

// --- building ---------------------------------------------------------------

void PhysicsWorld::flush() {
    if (dirty_.empty()) return;
    // Moved out first, so an entry marked again during reconcile lands in a fresh queue instead of
    // growing the vector being walked.
    auto work = std::move(dirty_);
    dirty_.clear();
    bool removedAny = false;
    for (PhysicsEntry* e : work) {
        e->dirty = false;
        if (!reconcile(*e)) {
            e->retired = true;
            removedAny = true;
        }
    }
    if (!removedAny) return;
    // One pass, keeping the order: erasing one at a time was quadratic in a large teardown.
    std::erase_if(entries_, [this](const std::unique_ptr<PhysicsEntry>& owned) {
        PhysicsEntry* e = owned.get();
        // A retired entry stays while it still has a body, whose user data points to it, or while
        // it is queued again.
        if (!e->retired || e->body || e->dirty) return false;
        // The address may already belong to a newer entry, whose mapping must survive.
        auto m = byObject_.find(e->key);
        if (m != byObject_.end() && m->second == e) byObject_.erase(m);
        return true;
    });
}

// Brings one entry's body and fixtures in line with its components. Returns false when there is
// nothing left to simulate, which lets flush free the entry. What is gone is torn down first, then
// the body is made or updated, then the fixtures, and the mass last.
bool PhysicsWorld::reconcile(PhysicsEntry& e) {
    // Whatever changed is rebuilt from a body that moves again.
    if (e.frozen) thaw(e);
    // A drop whose circle or body goes stops being one before its slot is freed.
    if (e.drop >= 0 && (e.retired || !e.object || !e.removed.empty() || !e.rigidbody ||
                        std::any_of(e.slots.begin(), e.slots.end(),
                                    [](auto& s) { return !s->collider; })))
        drops_.remove(e);
    // Fixtures point to their slots, so they go before the slots are freed.
    for (auto& s : e.removed) destroyFixtures(*s);
    e.removed.clear();
    // Catches colliders that were destroyed without a detach.
    std::erase_if(e.slots, [this](auto& s) {
        if (s->collider) return false;
        destroyFixtures(*s);
        return true;
    });
    Object* obj = e.retired ? nullptr : e.object.get();
    PhysicsBody* rb = e.rigidbody.get();
    // An entry needs an object and at least one collider or a body component. A component alone
    // still gets a body, one without fixtures.
    if (!obj || (e.slots.empty() && !rb)) {
        if (rb) rb->body_ = nullptr;
        destroyBody(e);
        drops_.remove(e);
        return false;
    }
    // A drop lives in the drop solver and has no Box2D body, so nothing below applies to it.
    if (reconcileDrop(e, *obj, rb)) return true;

    Vec3 position;
    readPose(e, position);
    const BodyType type = rb ? rb->effectiveType() : BodyType::Static;
    bool created = false;
    if (!e.body) {
        b2BodyDef def;
        def.type = toBox2D(type);
        def.position.Set(position.x, position.y);
        def.angle = e.frame.angle;
        // Entries and slots are each allocated on their own, so these pointers stay valid when the
        // vectors holding them grow.
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&e);
        e.body = world_.CreateBody(&def);
        e.position = {position.x, position.y};
        e.angle = e.frame.angle;
        // bodyAngle follows Box2D's angle, which can run past a full turn, while angle stays the
        // object's own angle within half a turn either way. Later changes are applied to each as
        // differences.
        e.bodyAngle = e.frame.angle;
        e.z = position.z;
        e.builtScale = e.frame.scale;
        created = true;
    }
    b2Body& body = *e.body;
    if (body.GetType() != toBox2D(type)) {
        body.SetType(toBox2D(type));
        // Neither gravity nor damping acts on a kinematic body, so it would drift on with whatever
        // speed it had before.
        if (type == BodyType::Kinematic) {
            body.SetLinearVelocity({0, 0});
            body.SetAngularVelocity(0);
        }
        e.steered = false;
    }
    if (rb) {
        body.SetGravityScale(rb->gravityScale);
        body.SetFixedRotation(rb->freezeRotation);
        body.SetLinearDamping(rb->linearDamping);
        body.SetAngularDamping(rb->angularDamping);
        if (rb->body_ != &body) {
            // A body built afresh picks up what was set while it did not exist.
            rb->body_ = &body;
            if (type != BodyType::Static) {
                body.SetLinearVelocity({rb->velocity_.x, rb->velocity_.y});
                body.SetAngularVelocity(rb->angularVelocity_ * kDeg);
            }
        }
    } else {
        body.SetGravityScale(1);
        body.SetFixedRotation(false);
    }

    // Box2D has no scale: it is worked into the fixture coordinates, so a new scale means building
    // every slot again.
    bool rescaled = e.frame.scale.x != e.builtScale.x || e.frame.scale.y != e.builtScale.y;
    bool builtAny = false;
    for (auto& s : e.slots)
        if (!s->built || rescaled) {
            destroyFixtures(*s);
            buildSlot(e, *s);
            builtAny = true;
        }
    e.builtScale = e.frame.scale;
    // Must follow the fixtures, whose densities and areas give the mass and inertia it starts
    // from.
    applyMass(e);
    // Something new where bodies already sleep must still be noticed by them.
    if ((builtAny || created) && type != BodyType::Dynamic) wakeAround(body);
    return true;
}

void PhysicsWorld::buildSlot(PhysicsEntry& e, PhysicsSlot& s) {
    // Set even if no fixture comes of it, so a collider without usable shapes is not tried again
    // at each reconcile.
    s.built = true;
    Collider* c = s.collider.get();
    if (!c) return;
    std::vector<PhysicsShape> shapes;
    c->shapes(shapes);
    const Vec2 k = e.frame.scale;
    // A circle cannot become an ellipse, so its radius takes the larger factor: scale (2, -3)
    // turns radius 0.5 into 1.5.
    const float ks = std::max(std::abs(k.x), std::abs(k.y));
    auto local = [&](Vec2 p) { return Vec2{p.x * k.x, p.y * k.y}; };

    b2FixtureDef def;
    def.density = c->density;
    def.friction = c->friction;
    def.restitution = c->bounciness;
    def.isSensor = c->isTrigger;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&s);
    auto addCircle = [&](Vec2 center, float radius) {
        if (radius <= 1e-4f) return;
        b2CircleShape circle;
        circle.m_p.Set(center.x, center.y);
        circle.m_radius = radius;
        // CreateFixture copies the shape, so a local one will do.
        def.shape = &circle;
        s.fixtures.push_back(e.body->CreateFixture(&def));
    };
    auto addPolygons = [&](const std::vector<std::vector<Vec2>>& pieces) {
        for (auto& piece : pieces) {
            b2Vec2 pts[b2_maxPolygonVertices];
            int n = 0;
            for (const Vec2& p : piece)
                if (n < b2_maxPolygonVertices) pts[n++].Set(p.x, p.y);
            // Box2D puts a 2 x 2 box in place of a degenerate outline: never give it one.
            if (n < 3 || std::abs(PhysicsGeometry::signedArea(piece)) < 1e-5f) continue;
            // Box2D merges corners that nearly coincide, which can leave fewer than three and
            // bring in that same box. A piece with two neighbouring corners closer than 0.003 is
            // left out whole; the modulo also compares the last corner with the first.
            bool welded = false;
            for (int i = 0; i < n && !welded; ++i)
                welded = b2DistanceSquared(pts[i], pts[(i + 1) % n]) < 0.003f * 0.003f;
            if (welded) continue;
            b2PolygonShape poly;
            // Set takes the hull of the points, so it does not matter that mirroring reverses the
            // winding.
            poly.Set(pts, n);
            def.shape = &poly;
            s.fixtures.push_back(e.body->CreateFixture(&def));
        }
    };

    for (const PhysicsShape& shape : shapes) {
        switch (shape.type) {
            case PhysicsShape::Type::Circle:
                addCircle(local(shape.center), shape.radius * ks);
                break;
            case PhysicsShape::Type::Capsule: {
                Vec2 center = local(shape.center);
                float w = std::abs(shape.size.x * k.x), h = std::abs(shape.size.y * k.y);
                float r = (shape.vertical ? w : h) * 0.5f;
                // Half the length between the two end centres. A vertical 1 by 3 capsule has r 0.5
                // and straight 1: a quad 1 wide and 2 high with circles at +1 and -1, 3 high in
                // all.
                float straight = (shape.vertical ? h : w) * 0.5f - r;
                // A capsule no longer than it is wide has no straight part. Size 2 by 1, vertical,
                // gives r 1 and straight -0.5, so it becomes one circle of radius 1.
                if (straight <= 1e-4f) {
                    addCircle(center, r);
                    break;
                }
                Vec2 axis = shape.vertical ? Vec2{0, straight} : Vec2{straight, 0};
                Vec2 side = shape.vertical ? Vec2{r, 0} : Vec2{0, r};
                addPolygons({{center - axis - side, center - axis + side, center + axis + side,
                              center + axis - side}});
                addCircle(center + axis, r);
                addCircle(center - axis, r);
                break;
            }
            case PhysicsShape::Type::Polygon: {
                std::vector<Vec2> pts;
                for (const Vec2& p : shape.points) pts.push_back(local(p));
                auto pieces = PhysicsGeometry::convexPieces(std::move(pts));
                if (pieces.empty())
                    Log::warning("collider on " + c->object().path() + " has no area");
                addPolygons(pieces);
                break;
            }
            case PhysicsShape::Type::Chain: {
                std::vector<Vec2> pts;
                for (const Vec2& p : shape.points) pts.push_back(local(p));
                // Mirroring turns the path round, and with it the solid side.
                if (k.x * k.y < 0) std::reverse(pts.begin(), pts.end());
                // The thickness is in world units already, so unlike the points it is not scaled.
                addPolygons(PhysicsGeometry::thickPath(pts, shape.thickness, shape.loop));
                break;
            }
        }
    }
}

void PhysicsWorld::destroyFixtures(PhysicsSlot& s) {
    if (!s.fixtures.empty() && s.entry && s.entry->body) {
        b2Body* body = s.entry->body;
        // Neighbours are found through these fixtures' contacts and boxes, so they must be woken
        // before the fixtures go, or they would stay hanging in the air.
        wakeTouching(*body);
        thawAround(*body, kThawMargin);
        for (b2Fixture* f : s.fixtures) {
            // Records that name the fixture are cleared while its address is still valid. Contacts
            // that touch at this moment are ended by DestroyFixture, which calls EndContact.
            contacts_.forgetManual(f);
            forgetHeld(f);
            drops_.forget(f);
            body->DestroyFixture(f);
        }
    }
    s.fixtures.clear();
    s.built = false;
}

void PhysicsWorld::destroyBody(PhysicsEntry& e) {
    if (!e.body) return;
    // The body goes without a thaw, so the count is corrected here. frozen_ must match the number
    // of entries marked frozen, since several methods skip their work when it is zero.
    if (e.frozen) {
        e.frozen = false;
        --frozen_;
    }
    thawAround(*e.body, kThawMargin);
    for (auto& s : e.slots) {
        for (b2Fixture* f : s->fixtures) {
            contacts_.forgetManual(f);
            forgetHeld(f);
            drops_.forget(f);
        }
        // DestroyBody frees the fixtures along with the body, so the slots must not keep their
        // pointers.
        s->fixtures.clear();
        s->built = false;
    }
    wakeTouching(*e.body);
    world_.DestroyBody(e.body);
    e.body = nullptr;
}

// Without a mass set on the component, the fixtures' densities decide. A set mass replaces the
// total and scales the inertia with it: if the fixtures give mass 2 and inertia 0.5, a mass of 6
// makes the inertia 1.5.
void PhysicsWorld::applyMass(PhysicsEntry& e) {
    if (e.body->GetType() != b2_dynamicBody) return;
    e.body->ResetMassData();
    PhysicsBody* rb = e.rigidbody.get();
    if (!rb || rb->mass <= 0) return;
    b2MassData md;
    e.body->GetMassData(&md);
    // A body whose fixtures weigh nothing has no ratio to scale by.
    if (md.mass > 0) md.I *= rb->mass / md.mass;
    md.mass = rb->mass;
    e.body->SetMassData(&md);
}

void PhysicsWorld::wakeTouching(b2Body& body) {
    for (b2ContactEdge* ce = body.GetContactList(); ce; ce = ce->next)
        if (ce->contact->IsTouching()) ce->other->SetAwake(true);
}

// Searches by box rather than by contact, because a fixture just built or moved has no contacts
// yet, and sleeping bodies would not look for any.
void PhysicsWorld::wakeAround(b2Body& body) {
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        eachFixtureIn(world_, f->GetAABB(0), [&](b2Fixture* g) {
            b2Body* other = g->GetBody();
            if (other != &body && other->GetType() == b2_dynamicBody) other->SetAwake(true);
            return true;
        });
    thawAround(body, kThawMargin);
}

namespace {
// Box2D asserts on non-finite values: world values compounded through parents
// are held to a range far beyond any level (and NaN to a neutral value).
float bounded(float v, float neutral) {
    constexpr float kLimit = 1e7f;
    // Tested first, because clamp compares and would hand NaN straight back. Infinities end at the
    // limit.
    if (std::isnan(v)) return neutral;
    return std::clamp(v, -kLimit, kLimit);
}
}  // namespace

// Reads the object's world pose and flattens its rotation into an angle in the x-y plane plus a
// scale that may be mirrored. The position is read afresh on each call; e.frame is derived again
// only when rotation or scale has changed.
void PhysicsWorld::readPose(PhysicsEntry& e, Vec3& position) {
    Quat rotation;
    Vec3 scale;
    worldPose(e.object->transform(), position, rotation, scale);
    position = {bounded(position.x, 0), bounded(position.y, 0), bounded(position.z, 0)};
    scale = {bounded(scale.x, 1), bounded(scale.y, 1), bounded(scale.z, 1)};
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w))
        rotation = Quat{};
    if (sameQuat(rotation, e.rotation) && scale == e.scale) return;
    e.rotation = rotation;
    e.scale = scale;
    Vec3 up = rotation * Vec3{0, 1, 0};
    Vec3 right = rotation * Vec3{1, 0, 0};
    const bool upright = up.x * up.x + up.y * up.y > 1e-6f;
    // A turn by a about z takes the up axis to (-sin a, cos a), so atan2(-up.x, up.y) gives a
    // back: at 90 degrees up is (-1, 0) and the result pi/2. An object tipped so that up points
    // along z has no such direction, and its right axis is used instead.
    float angle = upright ? std::atan2(-up.x, up.y) : std::atan2(right.y, right.x);
    // Turned half round about y the object shows its back: its shapes mirror.
    bool mirrored = upright && right.x * up.y - right.y * up.x < -1e-3f;
    // The mirror test is the cross product of right and up in the plane. Half a turn about y gives
    // right (-1, 0) and up (0, 1), so -1 and mirrored. Seen edge on, the product is 0 and the
    // scale keeps its sign.
    e.frame.angle = angle;
    e.frame.scale = {mirrored ? -scale.x : scale.x, scale.y};
}

// --- drops ------------------------------------------------------------------

bool PhysicsWorld::reconcileDrop(PhysicsEntry& e, Object& obj, PhysicsBody* rb) {
    // Only a body marked asDrop, in the TwoD world with the drop solver on, whose single collider
    // gives exactly one circle and is no trigger, becomes a drop. Otherwise the entry stops being
    // one, and false tells reconcile to go on with a Box2D body.
    PhysicsSlot* round = nullptr;
    PhysicsShape circle;
    if (kind_ == PhysicsKind::TwoD && Physics::dropSolver && rb && rb->asDrop &&
        e.slots.size() == 1) {
        std::vector<PhysicsShape> shapes;
        if (Collider* c = e.slots.front()->collider.get()) c->shapes(shapes);
        if (shapes.size() == 1 && shapes.front().type == PhysicsShape::Type::Circle &&
            !e.slots.front()->collider->isTrigger) {
            round = e.slots.front().get();
            circle = shapes.front();
        }
    }
    if (!round) {
        drops_.remove(e);
        return false;
    }
    // An entry is simulated by either Box2D or the drop solver, so a body from before must go.
    if (e.body) {
        rb->body_ = nullptr;
        destroyBody(e);
    }
    Vec3 position;
    readPose(e, position);
    // Taken before place runs; a negative index means the entry was not a drop until now.
    const bool fresh = e.drop < 0;
    Collider& c = *round->collider;
    DropSolver::Shape shape;
    shape.radius =
        std::max(circle.radius * std::max(std::abs(e.frame.scale.x), std::abs(e.frame.scale.y)),
                 1e-3f);
    shape.friction = c.friction;
    const float area = std::numbers::pi_v<float> * shape.radius * shape.radius;
    // A set mass wins; otherwise it is density times area. Radius 0.1 and density 1 give about
    // 0.0314. The lower limits on radius and density keep the result above zero.
    shape.mass = rb->mass > 0 ? rb->mass : std::max(c.density, 1e-3f) * area;
    shape.gravityScale = rb->gravityScale;
    shape.damping = rb->linearDamping;
    shape.rests = rb->freezeAtRest;
    drops_.place(e, *round, {position.x, position.y}, {rb->velocity_.x, rb->velocity_.y}, shape);
    round->built = true;
    // A drop that already existed keeps its last recorded pose and velocity, so syncDrop still
    // notices what code has changed since.
    if (fresh) {
        e.position = {position.x, position.y};
        e.z = position.z;
        e.local = obj.transform().localPosition();
        e.dropVelocity = rb->velocity_;
    }
    return true;
}

void PhysicsWorld::syncDrop(PhysicsEntry& e) {
    Object* obj = e.object.get();
    PhysicsBody* rb = e.rigidbody.get();
    if (!obj || !rb) return;
    if (!(obj->transform().localPosition() == e.local)) {
        // Code placed it.
        Vec3 position;
        readPose(e, position);
        e.position = {position.x, position.y};
        e.z = position.z;
        e.local = obj->transform().localPosition();
        drops_.move(e, e.position);
    }
    // A difference means code has set the velocity since it was last recorded. Solver results do
    // not show up here, as writeDropVelocities stores them on both sides.
    if (!(rb->velocity_ == e.dropVelocity)) {
        drops_.setVelocity(e, {rb->velocity_.x, rb->velocity_.y});
        e.dropVelocity = rb->velocity_;
    }
}

void PhysicsWorld::writeDropVelocities() {
    drops_.eachAwake([](PhysicsEntry& e, Vec2 v) {
        if (PhysicsBody* rb = e.rigidbody.get()) {
            rb->velocity_ = {v.x, v.y, 0};
            e.dropVelocity = rb->velocity_;
        }
    });
}

// --- stepping ---------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    flush();
    syncIn(dt);
    // Covers type changes made between steps or by syncIn, before Box2D moves anything.
    refindContacts();
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    // After the bodies, so drops see where the shapes are now; a moving body wakes the
    // resting drops it reaches, as it would a resting body.
    if (drops_.restingCount() > 0)
        for (auto& owned : entries_)
            if (b2Body* b = owned->body; b && b->GetType() == b2_dynamicBody && b->IsAwake())
                for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                    if (!f->IsSensor()) drops_.wakeEach(f->GetAABB(0));
    drops_.step(dt);
    writeDropVelocities();
    contacts_.updateManualPairs(world_, entries_, kinematicBodies_ > 0);
    // Must come before restPass: syncOut passes over static bodies, so the last movement of a body
    // frozen first would not reach its transform.
    syncOut();
    restPass();
}

void PhysicsWorld::syncIn(float dt) {
    kinematicBodies_ = 0;
    for (auto& owned : entries_) {
        PhysicsEntry& e = *owned;
        if (e.drop >= 0) syncDrop(e);
        if (!e.body) continue;
        Object* obj = e.object.get();
        if (!obj) continue;
        Vec3 position;
        readPose(e, position);
        e.z = position.z;
        b2Body& body = *e.body;
        // A scale changed since the fixtures were built is caught here by comparison, without
        // waiting for the next flush.
        if (e.frame.scale.x != e.builtScale.x || e.frame.scale.y != e.builtScale.y) {
            for (auto& s : e.slots) s->built = false;
            reconcile(e);
        }
        // Read after reconcile, which may have thawed the body and so turned it from static to
        // dynamic.
        const b2BodyType type = body.GetType();
        if (type == b2_kinematicBody) ++kinematicBodies_;
        Vec2 p{position.x, position.y};
        // Compared with the pose last exchanged between object and body, so a difference means
        // that code moved the object.
        Vec2 d = p - e.position;
        bool moved = std::abs(d.x) > kMoveTolerance || std::abs(d.y) > kMoveTolerance ||
                     std::abs(wrapAngle(e.frame.angle - e.angle)) > kTurnTolerance;
        if (type == b2_kinematicBody && (frozen_ > 0 || drops_.restingCount() > 0)) {
            b2Vec2 v = body.GetLinearVelocity();
            // How far the body can get in this step, so resting bodies and drops in its way are
            // loose before it arrives. A move of (0.2, 0.1) with velocity (3, 0) and dt 1/60 gives
            // 0.2 + 0.05, so boxes are grown by 0.3 with the margin.
            float reach = (moved ? std::max(std::abs(d.x), std::abs(d.y)) : 0) +
                          (std::abs(v.x) + std::abs(v.y)) * dt;
            if (reach > 0) thawAround(body, reach + kThawMargin);
        }
        if (!moved) continue;
        if (e.frozen) {
            // Code placing a resting body sets it moving again.
            thaw(e);
            body.SetTransform({p.x, p.y}, e.bodyAngle + wrapAngle(e.frame.angle - e.angle));
            e.bodyAngle += wrapAngle(e.frame.angle - e.angle);
            e.position = p;
            e.angle = e.frame.angle;
            continue;
        }
        if (type == b2_kinematicBody) {
            // Steered rather than placed, so what it pushes is carried along.
            e.steered = true;
            e.target = p;
            // Adds the shortest turn to Box2D's running angle. Going from 3.1 to -3.1 is a turn of
            // 0.083, so a body at 3.1 heads for 3.183 instead of spinning almost all the way back.
            e.targetAngle = e.bodyAngle + wrapAngle(e.frame.angle - e.angle);
            // The body's own velocity is set aside for this step and put back by syncOut.
            e.keptVelocity = body.GetLinearVelocity();
            e.keptAngular = body.GetAngularVelocity();
            b2Vec2 from = body.GetPosition();
            // The speed that covers the distance in exactly one step, so dt must be above zero:
            // 0.1 units in 1/60 second is 6 units per second.
            body.SetLinearVelocity({(p.x - from.x) / dt, (p.y - from.y) / dt});
            body.SetAngularVelocity((e.targetAngle - body.GetAngle()) / dt);
            body.SetAwake(true);
        } else {
            // Drops resting where it was fall or flow on.
            wakeDropsAround(body, kThawMargin);
            float angle = e.bodyAngle + wrapAngle(e.frame.angle - e.angle);
            body.SetTransform({p.x, p.y}, angle);
            e.bodyAngle = angle;
            if (type == b2_dynamicBody) {
                body.SetAwake(true);
            } else {
                // The contact list still names what touched the body at its old place, while the
                // search by box finds what is near the new one. Both are needed.
                wakeTouching(body);
                wakeAround(body);
            }
        }
        e.position = p;
        e.angle = e.frame.angle;
    }
}

void PhysicsWorld::syncOut() {
    for (auto& owned : entries_) {
        PhysicsEntry& e = *owned;
        if (!e.body || e.body->GetType() == b2_staticBody) continue;
        b2Body& body = *e.body;
        if (e.steered) {
            e.steered = false;
            // Puts the body exactly on its target, since rounding or Box2D's limit on movement per
            // step can leave it short. The transform is not written, because the target came from
            // there.
            body.SetTransform({e.target.x, e.target.y}, e.targetAngle);
            body.SetLinearVelocity(e.keptVelocity);
            body.SetAngularVelocity(e.keptAngular);
            e.bodyAngle = e.targetAngle;
            continue;
        }
        // A sleeping body has not moved, so its transform is left alone.
        if (!body.IsAwake()) continue;
        Object* obj = e.object.get();
        if (!obj) continue;
        b2Vec2 bp = body.GetPosition();
        float ba = body.GetAngle();
        Transform& t = obj->transform();
        if (bp.x != e.position.x || bp.y != e.position.y) {
            // The plane simulation has no z, so the depth read in syncIn is handed back.
            t.setPosition({bp.x, bp.y, e.z});
            e.position = {bp.x, bp.y};
        }
        if (ba != e.bodyAngle) {
            float turn = ba - e.bodyAngle;
            // The turn goes on the left, about the world's z axis, so any tilt of the object about
            // other axes is kept.
            t.setRotation(Quat::axisAngle({0, 0, 1}, turn / kDeg) * t.rotation());
            e.bodyAngle = ba;
            e.angle = wrapAngle(e.angle + turn);
            // A turn about z leaves the mirroring as it was: no need to derive the frame again.
            e.rotation = t.rotation();
            e.frame.angle = e.angle;
        }
    }
}

// --- contacts ---------------------------------------------------------------

void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (frozen_ > 0 && !fa->IsSensor() && !fb->IsSensor()) {
        // A resting body struck hard moves again, after the step.
        for (auto [still, moving] :
             {std::pair{fa->GetBody(), fb->GetBody()}, std::pair{fb->GetBody(), fa->GetBody()}}) {
            // Box2D is locked during its callbacks, so the type cannot change here. restPass does
            // it, through handles to the objects, since a bare entry pointer could be stale by
            // then.
            PhysicsEntry* e = entryOf(still);
            if (e && e->frozen && moving->GetType() == b2_dynamicBody &&
                moving->GetLinearVelocity().LengthSquared() > kImpactSpeed * kImpactSpeed)
                toThaw_.push_back(e->object);
        }
    }
    if (!held_.empty()) {
        // Pairs are stored with the lower address first, so the order in which Box2D names the
        // fixtures does not matter.
        auto it = held_.find(fa < fb ? PhysicsContacts::ManualPair{fa, fb} : PhysicsContacts::ManualPair{fb, fa});
        if (it != held_.end()) {
            // Found again after a change of type: it never stopped touching.
            held_.erase(it);
            return;
        }
    }
    contacts_.touch(fa, fb, contact);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // Set only while freeze or thaw changes a type. SetType destroys the body's contacts and
    // reports them as ended although nothing has moved, so the pairs are held back instead of
    // being reported.
    if (holding_) {
        auto* sa = slotOf(fa);
        auto* sb = slotOf(fb);
        if (sa && sb && sa != sb) {
            PhysicsContacts::ManualPair key = fa < fb ? PhysicsContacts::ManualPair{fa, fb} : PhysicsContacts::ManualPair{fb, fa};
            // No deadline yet: Box2D makes no contacts between two static bodies, so a pair may
            // have to wait as long as the body rests. thaw sets the real deadline.
            held_[key] = UINT64_MAX;
            // Only a body that can thaw needs to find its pairs again.
            for (b2Body* b : {fa->GetBody(), fb->GetBody()})
                if (PhysicsEntry* e = entryOf(b);
                    e && e->rigidRaw && e->rigidbody && e->rigidRaw->freezeAtRest)
                    e->held.emplace_back(key.a, key.b);
        }
        return;
    }
    if (frozen_ > 0 && !fa->IsSensor() && !fb->IsSensor()) {
        // What held a resting body up has gone from under it.
        for (auto [still, moving] :
             {std::pair{fa->GetBody(), fb->GetBody()}, std::pair{fb->GetBody(), fa->GetBody()}}) {
            PhysicsEntry* e = entryOf(still);
            if (e && e->frozen && moving->GetType() == b2_dynamicBody &&
                moving->GetPosition().y < still->GetPosition().y)
                toThaw_.push_back(e->object);
        }
    }
    contacts_.untouch(fa, fb);
}

// --- resting bodies ---------------------------------------------------------

void PhysicsWorld::restPass() {
    // The deadlines in held_ are counted in these steps.
    ++steps_;
    if (!toThaw_.empty()) {
        auto list = std::move(toThaw_);
        toThaw_.clear();
        for (auto& ref : list)
            if (Object* o = ref.get())
                if (PhysicsEntry* e = findEntry(*o); e && e->frozen) thaw(*e);
    }
    std::uint64_t index = 0;
    for (auto& owned : entries_) {
        PhysicsEntry& e = *owned;
        PhysicsBody* rb = e.rigidRaw && e.rigidbody ? e.rigidRaw : nullptr;
        if (!e.body || !rb) continue;
        if (!rb->freezeAtRest) {
            // Switched off while resting: it moves again.
            if (e.frozen) thaw(e);
            continue;
        }
        if (e.frozen) {
            // The position among the resting bodies plus the step number spreads the checks out.
            // In step 1 the third, seventh and eleventh are tested, in step 2 the second, sixth
            // and tenth.
            if ((++index + steps_) % kSupportEvery == 0 && !supported(e)) thaw(e);
            continue;
        }
        b2Body& b = *e.body;
        if (b.GetType() != b2_dynamicBody) continue;
        if (b.GetLinearVelocity().LengthSquared() < kRestSpeed * kRestSpeed &&
            std::abs(b.GetAngularVelocity()) < kRestTurn) {
            if (++e.restSteps >= kRestSteps) freeze(e);
        } else {
            // The steps must follow one another, so a single faster one starts the count again.
            e.restSteps = 0;
        }
    }
    refindContacts();
    for (auto it = held_.begin(); it != held_.end();) {
        // A body thawed in step 10 has deadline 12. Its contacts can begin during the next step,
        // which ends as step 11, and only a pair still missing at 12 is reported as ended.
        if (it->second <= steps_) {
            // Not found again: it parted while the body changed.
            PhysicsContacts::ManualPair m = it->first;
            it = held_.erase(it);
            contacts_.untouch(m.a, m.b);
        } else {
            ++it;
        }
    }
}

// A static body costs the solver little and is not pushed by what lies on it. SetType also clears
// its velocity, so it starts from rest when thawed.
void PhysicsWorld::freeze(PhysicsEntry& e) {
    holding_ = true;
    e.body->SetType(b2_staticBody);
    holding_ = false;
    e.frozen = true;
    e.restSteps = 0;
    ++frozen_;
    typeChanged_ = true;
}

// Box2D finds the contacts of a body whose type changed only at the end of its
// next step; its neighbours would fall through it for that step.
void PhysicsWorld::refindContacts() {
    if (!typeChanged_) return;
    typeChanged_ = false;
    // The world hands out its contact manager as const only. SetType has marked the body's
    // fixtures as moved, so this search pairs them with their neighbours.
    const_cast<b2ContactManager&>(world_.GetContactManager()).FindNewContacts();
}

void PhysicsWorld::thaw(PhysicsEntry& e) {
    if (!e.frozen || !e.body) return;
    e.frozen = false;
    --frozen_;
    e.restSteps = 0;
    holding_ = true;
    e.body->SetType(b2_dynamicBody);
    holding_ = false;
    // SetType works the mass out from the densities again, so a mass set on the component must be
    // applied once more.
    applyMass(e);
    e.body->SetAwake(true);
    typeChanged_ = true;
    // The pairs held since the freeze, and those SetType has just added, now get a deadline.
    // Taking the smaller value keeps the earlier one when both bodies of a pair thaw.
    for (auto [a, b] : e.held)
        if (auto it = held_.find(PhysicsContacts::ManualPair{a, b}); it != held_.end())
            it->second = std::min(it->second, steps_ + kHoldSteps);
    e.held.clear();
}

void PhysicsWorld::thaw(PhysicsBody& rb) {
    if (PhysicsEntry* e = findEntry(rb.object()); e && e->rigidRaw == &rb) thaw(*e);
}

void PhysicsWorld::wakeDropsAround(b2Body& body, float margin) {
    if (drops_.restingCount() == 0) return;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box = f->GetAABB(0);
        box.lowerBound -= b2Vec2(margin, margin);
        box.upperBound += b2Vec2(margin, margin);
        drops_.wakeIn(box);
    }
}

void PhysicsWorld::thawAround(b2Body& body, float margin) {
    wakeDropsAround(body, margin);
    if (frozen_ == 0) return;
    // Collected first, so no body changes type while the tree is being searched. One found through
    // several fixtures is listed more than once, and thaw ignores the repeats.
    std::vector<PhysicsEntry*> found;
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box = f->GetAABB(0);
        box.lowerBound -= b2Vec2(margin, margin);
        box.upperBound += b2Vec2(margin, margin);
        eachFixtureIn(world_, box, [&](b2Fixture* g) {
            PhysicsEntry* e = entryOf(g->GetBody());
            if (e && e->frozen && g->GetBody() != &body) found.push_back(e);
            return true;
        });
    }
    for (PhysicsEntry* e : found) thaw(*e);
}

// Tells whether anything solid still touches a resting body; one fixture that is held is enough. A
// round fixture is tested exactly, while for other shapes an overlap with the slightly grown box
// is taken as support.
bool PhysicsWorld::supported(const PhysicsEntry& e) const {
    const b2Body* body = e.body;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2AABB box = f->GetAABB(0);
        box.lowerBound -= b2Vec2(kSupportSlop, kSupportSlop);
        box.upperBound += b2Vec2(kSupportSlop, kSupportSlop);
        const bool round = f->GetType() == b2Shape::e_circle;
        b2CircleShape own;
        if (round) {
            // A copy is grown, so the body's real shape stays as it is.
            own = *static_cast<const b2CircleShape*>(f->GetShape());
            own.m_radius += kSupportSlop;
        }
        const b2Vec2 mine = b2Mul(body->GetTransform(), round ? own.m_p : b2Vec2_zero);
        bool held = false;
        eachFixtureIn(world_, box, [&](b2Fixture* g) {
            const b2Body* other = g->GetBody();
            if (other == body || g->IsSensor()) return true;
            if (!round) {
                held = true;
                return false;
            }
            if (g->GetType() == b2Shape::e_circle) {
                // Another ball holds this one up only from below.
                auto* c = static_cast<const b2CircleShape*>(g->GetShape());
                // Its centre must be more than 0.01 lower. For a ball at height 1, a neighbour at
                // 0.995 is only beside it, while one at 0.9 can carry it.
                if (b2Mul(other->GetTransform(), c->m_p).y >= mine.y - 0.01f) return true;
            }
            // The box reaches past the circle at its corners, so a fixture found there may not
            // touch the ball at all.
            if (b2TestOverlap(&own, 0, g->GetShape(), 0, body->GetTransform(),
                              other->GetTransform())) {
                held = true;
                return false;
            }
            return true;
        });
        if (held) return true;
    }
    return false;
}

// A pair on hold cannot be found again once one of its fixtures is gone, so its end is reported
// now.
void PhysicsWorld::forgetHeld(b2Fixture* f) {
    if (held_.empty()) return;
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->first.a == f || it->first.b == f) {
            PhysicsContacts::ManualPair m = it->first;
            it = held_.erase(it);
            contacts_.untouch(m.a, m.b);
        } else {
            ++it;
        }
    }
}







// --- contacts and queries ---------------------------------------------------

void PhysicsWorld::dispatch() {
    contacts_.dispatch();
}

void PhysicsWorld::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask,
                                 bool includeTriggers, std::vector<Collider*>& out) {
    // Colliders attached or changed since the last step must be built before they can be found.
    flush();
    queries_.overlapCircle(center, radius, layerMask, includeTriggers, out);
    // Drops have no Box2D fixtures, so they are asked for separately. includeTriggers plays no
    // part, because a trigger does not become a drop.
    drops_.eachIn(center, radius, [&](PhysicsEntry&, PhysicsSlot& s) {
        Collider* c = s.collider.get();
        // Each layer is one bit of the mask: layer 3 is bit value 8, so a mask of 12 lets it
        // through. The search in out keeps a collider from being listed twice.
        if (c && (layerMask & (1u << c->object().layer())) &&
            std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
    });
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                                std::uint32_t layerMask, bool includeTriggers) {
    flush();
    // Only the Box2D side is asked, so unlike in overlapCircle no drops are added.
    return queries_.raycast(origin, direction, maxDistance, layerMask, includeTriggers);
}

void PhysicsWorld::pick(Vec2 point, std::vector<Collider*>& out) {
    flush();
    queries_.pick(point, out);
}

std::size_t PhysicsWorld::bodyCount() const {
    // Does not flush, so changes still in the queue are not counted yet.
    return queries_.bodyCount() + drops_.size();
}

std::size_t PhysicsWorld::awakeBodyCount() const {
    return queries_.awakeBodyCount() + drops_.awake();
}

}  // namespace engine
