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

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kDeg = kPi / 180.0f;
// Differences below these are rounding from writing a pose back, not code moving it.
constexpr float kMoveTolerance = 1e-4f;
constexpr float kTurnTolerance = 1e-4f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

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
    return b2_staticBody;
}

// World pose in one walk up the parents, the way Transform derives it.
void worldPose(const Transform& t, Vec3& position, Quat& rotation, Vec3& scale) {
    const Transform* chain[64];
    int n = 0;
    for (const Transform* p = &t; p && n < 64; p = p->parent()) chain[n++] = p;
    const Transform* root = chain[n - 1];
    position = root->localPosition();
    rotation = root->localRotation();
    scale = root->localScale();
    for (int i = n - 2; i >= 0; --i) {
        const Transform* c = chain[i];
        position = position + rotation * c->localPosition().scaled(scale);
        rotation = (rotation * c->localRotation()).normalized();
        scale = scale.scaled(c->localScale());
    }
}

bool sameQuat(const Quat& a, const Quat& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

template <class Fn>
class QueryWith : public b2QueryCallback {
public:
    explicit QueryWith(Fn fn) : fn_(std::move(fn)) {}
    bool ReportFixture(b2Fixture* f) override { return fn_(f); }

private:
    Fn fn_;
};

template <class Fn>
void queryAABB(const b2World& world, const b2AABB& box, Fn fn) {
    QueryWith<Fn> q(std::move(fn));
    world.QueryAABB(&q, box);
}

using Hook = void (Component::*)(const Contact&);

Hook hookFor(PhysicsKind kind, bool trigger, bool enter) {
    if (kind == PhysicsKind::TwoD) {
        if (trigger) return enter ? &Component::onTriggerEntered2D : &Component::onTriggerExited2D;
        return enter ? &Component::onCollisionEntered2D : &Component::onCollisionExited2D;
    }
    if (trigger) return enter ? &Component::onTriggerEntered3D : &Component::onTriggerExited3D;
    return enter ? &Component::onCollisionEntered3D : &Component::onCollisionExited3D;
}

bool takesPart(const Collider& c) {
    return c.isActiveAndEnabled() && !c.object().destroyPending();
}

}  // namespace

PhysicsWorld::PhysicsWorld(PhysicsKind kind) : kind_(kind), world_(b2Vec2(0, -9.81f)) {
    world_.SetContactListener(this);
    world_.SetAllowSleeping(true);
    // Piles of particles are unaffordable with continuous collision; their
    // walls are thick instead. The scene world keeps it for falling props.
    world_.SetContinuousPhysics(kind == PhysicsKind::ThreeD);
}

PhysicsWorld::~PhysicsWorld() {
    world_.SetContactListener(nullptr);
    for (auto& e : entries_)
        if (PhysicsBody* rb = e->rigidbody.get()) rb->body_ = nullptr;
}

// --- membership -------------------------------------------------------------

PhysicsWorld::Entry* PhysicsWorld::findEntry(const Object& object) const {
    auto it = byObject_.find(&object);
    if (it == byObject_.end()) return nullptr;
    Entry* e = it->second;
    return e->object.get() == &object ? e : nullptr;
}

PhysicsWorld::Entry& PhysicsWorld::entryFor(Object& object) {
    auto it = byObject_.find(&object);
    if (it != byObject_.end()) {
        Entry* e = it->second;
        if (e->object.get() == &object) return *e;
        // A destroyed object's entry whose address came back: let flush remove it.
        e->retired = true;
        markDirty(*e);
        byObject_.erase(it);
    }
    auto owned = std::make_unique<Entry>();
    Entry* e = owned.get();
    e->object = &object;
    e->key = &object;
    entries_.push_back(std::move(owned));
    byObject_[&object] = e;
    return *e;
}

void PhysicsWorld::markDirty(Entry& e) {
    if (e.dirty) return;
    e.dirty = true;
    dirty_.push_back(&e);
}

void PhysicsWorld::attach(Collider& c) {
    Entry& e = entryFor(c.object());
    for (auto& s : e.slots)
        if (s->raw == &c && s->collider) return;
    auto slot = std::make_unique<Slot>();
    slot->collider = &c;
    slot->raw = &c;
    slot->id = ++nextSlotId_;
    slot->entry = &e;
    e.slots.push_back(std::move(slot));
    markDirty(e);
}

void PhysicsWorld::detach(Collider& c) {
    Entry* e = findEntry(c.object());
    if (!e) return;
    for (auto it = e->slots.begin(); it != e->slots.end(); ++it)
        if ((*it)->raw == &c) {
            e->removed.push_back(std::move(*it));
            e->slots.erase(it);
            markDirty(*e);
            return;
        }
}

void PhysicsWorld::colliderChanged(Collider& c) {
    Entry* e = findEntry(c.object());
    if (!e) return;
    for (auto& s : e->slots)
        if (s->raw == &c) {
            s->built = false;
            markDirty(*e);
        }
}

void PhysicsWorld::attach(PhysicsBody& rb) {
    Entry& e = entryFor(rb.object());
    if (PhysicsBody* other = e.rigidbody.get(); other && other != &rb) {
        Log::warning("a second body on " + rb.object().path() + " is ignored");
        return;
    }
    e.rigidbody = &rb;
    e.rigidRaw = &rb;
    markDirty(e);
}

void PhysicsWorld::detach(PhysicsBody& rb) {
    Entry* e = findEntry(rb.object());
    if (!e || e->rigidRaw != &rb) return;
    if (rb.body_) {
        b2Vec2 v = rb.body_->GetLinearVelocity();
        rb.velocity_ = {v.x, v.y, 0};
        rb.angularVelocity_ = rb.body_->GetAngularVelocity() / kDeg;
        rb.body_ = nullptr;
    }
    e->rigidbody = nullptr;
    e->rigidRaw = nullptr;
    e->steered = false;
    markDirty(*e);
}

void PhysicsWorld::bodyChanged(PhysicsBody& rb) {
    if (Entry* e = findEntry(rb.object()); e && e->rigidRaw == &rb) markDirty(*e);
}

// --- building ---------------------------------------------------------------

void PhysicsWorld::flush() {
    if (dirty_.empty()) return;
    auto work = std::move(dirty_);
    dirty_.clear();
    bool removedAny = false;
    for (Entry* e : work) {
        e->dirty = false;
        if (!reconcile(*e)) {
            e->retired = true;
            removedAny = true;
        }
    }
    if (!removedAny) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry* e = it->get();
        if (e->retired && !e->body && !e->dirty) {
            auto m = byObject_.find(e->key);
            if (m != byObject_.end() && m->second == e) byObject_.erase(m);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

bool PhysicsWorld::reconcile(Entry& e) {
    for (auto& s : e.removed) destroyFixtures(*s);
    e.removed.clear();
    std::erase_if(e.slots, [this](auto& s) {
        if (s->collider) return false;
        destroyFixtures(*s);
        return true;
    });
    Object* obj = e.retired ? nullptr : e.object.get();
    PhysicsBody* rb = e.rigidbody.get();
    if (!obj || (e.slots.empty() && !rb)) {
        if (rb) rb->body_ = nullptr;
        destroyBody(e);
        return false;
    }

    Vec3 position;
    readPose(e, position);
    const BodyType type = rb ? rb->effectiveType() : BodyType::Static;
    bool created = false;
    if (!e.body) {
        b2BodyDef def;
        def.type = toBox2D(type);
        def.position.Set(position.x, position.y);
        def.angle = e.frame.angle;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&e);
        e.body = world_.CreateBody(&def);
        e.position = {position.x, position.y};
        e.angle = e.frame.angle;
        e.bodyAngle = e.frame.angle;
        e.z = position.z;
        e.builtScale = e.frame.scale;
        created = true;
    }
    b2Body& body = *e.body;
    if (body.GetType() != toBox2D(type)) {
        body.SetType(toBox2D(type));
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

    bool rescaled = e.frame.scale.x != e.builtScale.x || e.frame.scale.y != e.builtScale.y;
    bool builtAny = false;
    for (auto& s : e.slots)
        if (!s->built || rescaled) {
            destroyFixtures(*s);
            buildSlot(e, *s);
            builtAny = true;
        }
    e.builtScale = e.frame.scale;
    applyMass(e);
    // Something new where bodies already sleep must still be noticed by them.
    if ((builtAny || created) && type != BodyType::Dynamic) wakeAround(body);
    return true;
}

void PhysicsWorld::buildSlot(Entry& e, Slot& s) {
    s.built = true;
    Collider* c = s.collider.get();
    if (!c) return;
    std::vector<PhysicsShape> shapes;
    c->shapes(shapes);
    const Vec2 k = e.frame.scale;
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
            bool welded = false;
            for (int i = 0; i < n && !welded; ++i)
                welded = b2DistanceSquared(pts[i], pts[(i + 1) % n]) < 0.003f * 0.003f;
            if (welded) continue;
            b2PolygonShape poly;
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
                float straight = (shape.vertical ? h : w) * 0.5f - r;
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
                addPolygons(PhysicsGeometry::thickPath(pts, shape.thickness, shape.loop));
                break;
            }
        }
    }
}

void PhysicsWorld::destroyFixtures(Slot& s) {
    if (!s.fixtures.empty() && s.entry && s.entry->body) {
        b2Body* body = s.entry->body;
        wakeTouching(*body);
        for (b2Fixture* f : s.fixtures) {
            forgetManual(f);
            body->DestroyFixture(f);
        }
    }
    s.fixtures.clear();
    s.built = false;
}

void PhysicsWorld::destroyBody(Entry& e) {
    if (!e.body) return;
    for (auto& s : e.slots) {
        for (b2Fixture* f : s->fixtures) forgetManual(f);
        s->fixtures.clear();
        s->built = false;
    }
    wakeTouching(*e.body);
    world_.DestroyBody(e.body);
    e.body = nullptr;
}

void PhysicsWorld::applyMass(Entry& e) {
    if (e.body->GetType() != b2_dynamicBody) return;
    e.body->ResetMassData();
    PhysicsBody* rb = e.rigidbody.get();
    if (!rb || rb->mass <= 0) return;
    b2MassData md;
    e.body->GetMassData(&md);
    if (md.mass > 0) md.I *= rb->mass / md.mass;
    md.mass = rb->mass;
    e.body->SetMassData(&md);
}

void PhysicsWorld::wakeTouching(b2Body& body) {
    for (b2ContactEdge* ce = body.GetContactList(); ce; ce = ce->next)
        if (ce->contact->IsTouching()) ce->other->SetAwake(true);
}

void PhysicsWorld::wakeAround(b2Body& body) {
    for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
        queryAABB(world_, f->GetAABB(0), [&](b2Fixture* g) {
            b2Body* other = g->GetBody();
            if (other != &body && other->GetType() == b2_dynamicBody) other->SetAwake(true);
            return true;
        });
}

namespace {
// Box2D asserts on non-finite values: world values compounded through parents
// are held to a range far beyond any level (and NaN to a neutral value).
float bounded(float v, float neutral) {
    constexpr float kLimit = 1e7f;
    if (std::isnan(v)) return neutral;
    return std::clamp(v, -kLimit, kLimit);
}
}  // namespace

void PhysicsWorld::readPose(Entry& e, Vec3& position) {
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
    float angle = upright ? std::atan2(-up.x, up.y) : std::atan2(right.y, right.x);
    // Turned half round about y the object shows its back: its shapes mirror.
    bool mirrored = upright && right.x * up.y - right.y * up.x < -1e-3f;
    e.frame.angle = angle;
    e.frame.scale = {mirrored ? -scale.x : scale.x, scale.y};
}

// --- stepping ---------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    flush();
    syncIn(dt);
    world_.Step(dt, kVelocityIterations, kPositionIterations);
    updateManualPairs();
    syncOut();
}

void PhysicsWorld::syncIn(float dt) {
    kinematicBodies_ = 0;
    for (auto& owned : entries_) {
        Entry& e = *owned;
        if (!e.body) continue;
        Object* obj = e.object.get();
        if (!obj) continue;
        Vec3 position;
        readPose(e, position);
        e.z = position.z;
        b2Body& body = *e.body;
        if (e.frame.scale.x != e.builtScale.x || e.frame.scale.y != e.builtScale.y) {
            for (auto& s : e.slots) s->built = false;
            reconcile(e);
        }
        const b2BodyType type = body.GetType();
        if (type == b2_kinematicBody) ++kinematicBodies_;
        Vec2 p{position.x, position.y};
        Vec2 d = p - e.position;
        bool moved = std::abs(d.x) > kMoveTolerance || std::abs(d.y) > kMoveTolerance ||
                     std::abs(wrapAngle(e.frame.angle - e.angle)) > kTurnTolerance;
        if (!moved) continue;
        if (type == b2_kinematicBody) {
            // Steered rather than placed, so what it pushes is carried along.
            e.steered = true;
            e.target = p;
            e.targetAngle = e.bodyAngle + wrapAngle(e.frame.angle - e.angle);
            e.keptVelocity = body.GetLinearVelocity();
            e.keptAngular = body.GetAngularVelocity();
            b2Vec2 from = body.GetPosition();
            body.SetLinearVelocity({(p.x - from.x) / dt, (p.y - from.y) / dt});
            body.SetAngularVelocity((e.targetAngle - body.GetAngle()) / dt);
            body.SetAwake(true);
        } else {
            float angle = e.bodyAngle + wrapAngle(e.frame.angle - e.angle);
            body.SetTransform({p.x, p.y}, angle);
            e.bodyAngle = angle;
            if (type == b2_dynamicBody) {
                body.SetAwake(true);
            } else {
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
        Entry& e = *owned;
        if (!e.body || e.body->GetType() == b2_staticBody) continue;
        b2Body& body = *e.body;
        if (e.steered) {
            e.steered = false;
            body.SetTransform({e.target.x, e.target.y}, e.targetAngle);
            body.SetLinearVelocity(e.keptVelocity);
            body.SetAngularVelocity(e.keptAngular);
            e.bodyAngle = e.targetAngle;
            continue;
        }
        if (!body.IsAwake()) continue;
        Object* obj = e.object.get();
        if (!obj) continue;
        b2Vec2 bp = body.GetPosition();
        float ba = body.GetAngle();
        Transform& t = obj->transform();
        if (bp.x != e.position.x || bp.y != e.position.y) {
            t.setPosition({bp.x, bp.y, e.z});
            e.position = {bp.x, bp.y};
        }
        if (ba != e.bodyAngle) {
            float turn = ba - e.bodyAngle;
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
    touch(contact->GetFixtureA(), contact->GetFixtureB(), contact);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    untouch(contact->GetFixtureA(), contact->GetFixtureB());
}

void PhysicsWorld::touch(b2Fixture* fa, b2Fixture* fb, b2Contact* contact) {
    auto* sa = reinterpret_cast<Slot*>(fa->GetUserData().pointer);
    auto* sb = reinterpret_cast<Slot*>(fb->GetUserData().pointer);
    if (!sa || !sb || sa == sb) return;
    const bool aLow = sa->id < sb->id;
    Slot* lo = aLow ? sa : sb;
    Slot* hi = aLow ? sb : sa;
    PairKey key{lo->id, hi->id};
    auto [it, fresh] = pairs_.try_emplace(key);
    Pair& p = it->second;
    if (fresh) {
        p.a = lo->collider;
        p.b = hi->collider;
    }
    if (p.count++ == 0) {
        p.trigger = fa->IsSensor() || fb->IsSensor();
        b2Body* bl = (aLow ? fa : fb)->GetBody();
        b2Body* bh = (aLow ? fb : fa)->GetBody();
        b2Vec2 point;
        b2Vec2 normal{0, 0};
        if (contact && contact->GetManifold()->pointCount > 0) {
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            point = wm.points[0];
            if (contact->GetManifold()->pointCount > 1)
                point = 0.5f * (wm.points[0] + wm.points[1]);
            // Box2D's normal runs from fixture A to fixture B.
            normal = aLow ? wm.normal : -wm.normal;
        } else {
            b2AABB ab = fa->GetAABB(0), bb = fb->GetAABB(0);
            b2AABB overlap;
            overlap.lowerBound = b2Max(ab.lowerBound, bb.lowerBound);
            overlap.upperBound = b2Min(ab.upperBound, bb.upperBound);
            point = overlap.GetCenter();
        }
        b2Vec2 rel =
            bh->GetLinearVelocityFromWorldPoint(point) - bl->GetLinearVelocityFromWorldPoint(point);
        p.point = {point.x, point.y};
        p.normal = {normal.x, normal.y};
        p.relativeVelocity = {rel.x, rel.y};
    }
    if (!p.queued) {
        p.queued = true;
        changed_.push_back(key);
    }
}

void PhysicsWorld::untouch(b2Fixture* fa, b2Fixture* fb) {
    auto* sa = reinterpret_cast<Slot*>(fa->GetUserData().pointer);
    auto* sb = reinterpret_cast<Slot*>(fb->GetUserData().pointer);
    if (!sa || !sb || sa == sb) return;
    PairKey key{std::min(sa->id, sb->id), std::max(sa->id, sb->id)};
    auto it = pairs_.find(key);
    if (it == pairs_.end() || it->second.count <= 0) return;
    Pair& p = it->second;
    --p.count;
    if (!p.queued) {
        p.queued = true;
        changed_.push_back(key);
    }
}

// Box2D never lets a kinematic body meet a static or kinematic one, yet a
// volume must notice a kinematic character or prop walking into it.
void PhysicsWorld::updateManualPairs() {
    if (kinematicBodies_ == 0 && manual_.empty()) return;
    std::vector<ManualPair> now;
    if (kinematicBodies_ > 0)
        for (auto& owned : entries_) {
            Entry& e = *owned;
            if (!e.body || e.body->GetType() == b2_dynamicBody) continue;
            const bool kinematic = e.body->GetType() == b2_kinematicBody;
            for (auto& s : e.slots)
                for (b2Fixture* f : s->fixtures) {
                    if (!f->IsSensor()) continue;
                    queryAABB(world_, f->GetAABB(0), [&](b2Fixture* g) {
                        b2Body* other = g->GetBody();
                        if (other == e.body || other->GetType() == b2_dynamicBody) return true;
                        if (!kinematic && other->GetType() != b2_kinematicBody) return true;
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
    std::set_difference(now.begin(), now.end(), manual_.begin(), manual_.end(),
                        std::back_inserter(began));
    std::set_difference(manual_.begin(), manual_.end(), now.begin(), now.end(),
                        std::back_inserter(ended));
    manual_ = std::move(now);
    for (auto& m : ended) untouch(m.a, m.b);
    for (auto& m : began) touch(m.a, m.b, nullptr);
}

void PhysicsWorld::forgetManual(b2Fixture* f) {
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

void PhysicsWorld::dispatch() {
    if (changed_.empty()) return;
    auto keys = std::move(changed_);
    changed_.clear();
    std::vector<Event> events;
    for (const PairKey& key : keys) {
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        Pair& p = it->second;
        p.queued = false;
        if (p.count > 0 && !p.reported) {
            p.reported = true;
            events.push_back(
                {p.a, p.b, key, true, p.trigger, p.point, p.normal, p.relativeVelocity});
        } else if (p.count <= 0) {
            if (p.delivered)
                events.push_back(
                    {p.a, p.b, key, false, p.trigger, p.point, p.normal, p.relativeVelocity});
            pairs_.erase(it);
        }
    }
    std::vector<Ref<Component>> receivers;
    for (const Event& ev : events) deliver(ev, receivers);
}

void PhysicsWorld::deliver(const Event& ev, std::vector<Ref<Component>>& receivers) {
    Collider* a = ev.a.get();
    Collider* b = ev.b.get();
    if (!a || !b) return;
    if (ev.enter) {
        if (!takesPart(*a) || !takesPart(*b)) return;
        if (auto it = pairs_.find(ev.key); it != pairs_.end()) it->second.delivered = true;
    }
    const Hook hook = hookFor(kind_, ev.trigger, ev.enter);
    const Vec3 point{ev.point.x, ev.point.y, 0};
    const Vec3 normal{ev.normal.x, ev.normal.y, 0};
    const Vec3 rel{ev.relativeVelocity.x, ev.relativeVelocity.y, 0};
    auto send = [&](Collider& own, Collider& other, Vec3 n, Vec3 v) {
        Contact contact{&other.object(), &other, &own, point, n, v};
        receivers.clear();
        for (Component* c : own.object().components()) receivers.emplace_back(c);
        for (auto& r : receivers) {
            // A hook may have destroyed either side for good (a scene load).
            if (!ev.a || !ev.b) return;
            if (Component* c = r.get(); c && c->isActiveAndEnabled()) (c->*hook)(contact);
        }
    };
    send(*a, *b, normal, rel);
    if (!ev.a || !ev.b) return;
    send(*b, *a, -normal, -rel);
}

// --- queries ----------------------------------------------------------------

void PhysicsWorld::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask,
                                 bool includeTriggers, std::vector<Collider*>& out) {
    flush();
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform xf({center.x, center.y}, b2Rot(0));
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    queryAABB(world_, box, [&](b2Fixture* f) {
        auto* s = reinterpret_cast<Slot*>(f->GetUserData().pointer);
        Collider* c = s ? s->collider.get() : nullptr;
        if (!c || (!includeTriggers && f->IsSensor())) return true;
        if (!(layerMask & (1u << c->object().layer()))) return true;
        if (std::find(out.begin(), out.end(), c) != out.end()) return true;
        if (b2TestOverlap(&circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform()))
            out.push_back(c);
        return true;
    });
}

namespace {
class NearestRay : public b2RayCastCallback {
public:
    std::uint32_t mask = ~0u;
    bool triggers = false;
    b2Fixture* fixture = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;

    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        if (!triggers && f->IsSensor()) return -1;
        if (!accept(f)) return -1;
        fixture = f;
        point = p;
        normal = n;
        fraction = frac;
        return frac;
    }
    std::function<bool(b2Fixture*)> accept;
};
}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                                std::uint32_t layerMask, bool includeTriggers) {
    flush();
    float len = direction.length();
    if (len < 1e-6f || maxDistance <= 0) return std::nullopt;
    Vec2 dir = direction / len;
    NearestRay ray;
    ray.triggers = includeTriggers;
    ray.accept = [&](b2Fixture* f) {
        auto* s = reinterpret_cast<Slot*>(f->GetUserData().pointer);
        Collider* c = s->collider.get();
        return c && (layerMask & (1u << c->object().layer()));
    };
    Vec2 end = origin + dir * maxDistance;
    world_.RayCast(&ray, {origin.x, origin.y}, {end.x, end.y});
    if (!ray.fixture) return std::nullopt;
    auto* s = reinterpret_cast<Slot*>(ray.fixture->GetUserData().pointer);
    RaycastHit hit;
    hit.collider = s->collider.get();
    hit.object = &hit.collider->object();
    hit.point = {ray.point.x, ray.point.y, 0};
    hit.normal = {ray.normal.x, ray.normal.y, 0};
    hit.distance = ray.fraction * maxDistance;
    return hit;
}

void PhysicsWorld::pick(Vec2 point, std::vector<Collider*>& out) {
    flush();
    b2Vec2 p{point.x, point.y};
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-3f, 1e-3f);
    box.upperBound = p + b2Vec2(1e-3f, 1e-3f);
    queryAABB(world_, box, [&](b2Fixture* f) {
        auto* s = reinterpret_cast<Slot*>(f->GetUserData().pointer);
        Collider* c = s ? s->collider.get() : nullptr;
        if (c && f->TestPoint(p) && std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
        return true;
    });
}

std::size_t PhysicsWorld::bodyCount() const {
    return static_cast<std::size_t>(world_.GetBodyCount());
}

std::size_t PhysicsWorld::awakeBodyCount() const {
    std::size_t n = 0;
    for (const b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsAwake()) ++n;
    return n;
}

}  // namespace engine
