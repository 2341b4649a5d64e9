/*
 * Answers overlap, ray and point questions about a Box2D world without changing it. The overlap
 * and point queries gather the fixtures near a box and then test the real shapes, while the ray
 * lets Box2D search its tree and keeps the closest hit that passes the filters. Fixtures lead back
 * to colliders through their slots, and a collider made of several fixtures is added to a list
 * once. Pending bodies are not built here, so the caller brings the world up to date first.
 */
#include "engine/physics/PhysicsQueries.h"

#include <algorithm>
#include <functional>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEntry.h"

namespace engine {

void PhysicsQueries::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask,
                                   bool includeTriggers, std::vector<Collider*>& out) const {
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    b2Transform xf({center.x, center.y}, b2Rot(0));
    b2AABB box;
    box.lowerBound.Set(center.x - radius, center.y - radius);
    box.upperBound.Set(center.x + radius, center.y + radius);
    eachFixtureIn(world_, box, [&](b2Fixture* f) {
        auto* s = slotOf(f);
        Collider* c = s ? s->collider.get() : nullptr;
        // A fixture can outlast its collider until the next flush, so the collider is checked
        // before use. Returning true goes on to the next fixture.
        if (!c || (!includeTriggers && f->IsSensor())) return true;
        // Layers are bit positions: layer 3 passes with mask 8 or 12, but not with mask 4.
        if (!(layerMask & (1u << c->object().layer()))) return true;
        if (std::find(out.begin(), out.end(), c) != out.end()) return true;
        // The box also takes in fixtures near its corners, outside the circle; this exact test
        // drops them.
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

    // Box2D reports fixtures in no fixed order. Returning -1 skips one, and returning its fraction
    // cuts the ray there, so a hit at 0.8 can still be replaced by one at 0.3 but not the other
    // way round.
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

std::optional<RaycastHit> PhysicsQueries::raycast(Vec2 origin, Vec2 direction, float maxDistance,
                                                  std::uint32_t layerMask,
                                                  bool includeTriggers) const {
    float len = direction.length();
    // The direction may have any length, but one near zero cannot be normalized.
    if (len < 1e-6f || maxDistance <= 0) return std::nullopt;
    Vec2 dir = direction / len;
    NearestRay ray;
    ray.triggers = includeTriggers;
    ray.accept = [&](b2Fixture* f) {
        auto* s = slotOf(f);
        Collider* c = s->collider.get();
        return c && (layerMask & (1u << c->object().layer()));
    };
    Vec2 end = origin + dir * maxDistance;
    world_.RayCast(&ray, {origin.x, origin.y}, {end.x, end.y});
    if (!ray.fixture) return std::nullopt;
    auto* s = slotOf(ray.fixture);
    RaycastHit hit;
    hit.collider = s->collider.get();
    hit.object = &hit.collider->object();
    hit.point = {ray.point.x, ray.point.y, 0};
    hit.normal = {ray.normal.x, ray.normal.y, 0};
    // The fraction runs along the full ray: 0.25 of a maxDistance of 20 is a distance of 5.
    hit.distance = ray.fraction * maxDistance;
    return hit;
}

void PhysicsQueries::pick(Vec2 point, std::vector<Collider*>& out) const {
    b2Vec2 p{point.x, point.y};
    b2AABB box;
    // The tree is searched by box, so the point gets a tiny one; TestPoint then decides.
    box.lowerBound = p - b2Vec2(1e-3f, 1e-3f);
    box.upperBound = p + b2Vec2(1e-3f, 1e-3f);
    eachFixtureIn(world_, box, [&](b2Fixture* f) {
        auto* s = slotOf(f);
        Collider* c = s ? s->collider.get() : nullptr;
        if (c && f->TestPoint(p) && std::find(out.begin(), out.end(), c) == out.end())
            out.push_back(c);
        return true;
    });
}

std::size_t PhysicsQueries::bodyCount() const {
    return static_cast<std::size_t>(world_.GetBodyCount());
}

std::size_t PhysicsQueries::awakeBodyCount() const {
    std::size_t n = 0;
    // Bodies frozen at rest are static in Box2D, so they drop out of this count.
    for (const b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
        if (b->GetType() != b2_staticBody && b->IsAwake()) ++n;
    return n;
}

}  // namespace engine
