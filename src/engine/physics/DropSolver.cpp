#include "engine/physics/DropSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/PhysicsContacts.h"
#include "engine/physics/PhysicsEntry.h"

namespace engine {
namespace {

// Passes over the overlaps a step: enough for a pile to hold its shape.
constexpr int kIterations = 3;
// How much of an overlap one pass takes away.
constexpr float kStiffness = 0.8f;
// How much of two touching drops' difference in velocity they share each step.
constexpr float kViscosity = 0.08f;
// Touching within this gap, as Box2D's contacts do.
constexpr float kSlop = 0.005f;
// A touch ends only past this gap: a drop trembling in a pile would otherwise part from and
// meet its neighbours and the floor again every step, each time an event for game code.
constexpr float kPartGap = 0.03f;
// Within this of one place for half a second is at rest (a walk's pace, 5 cm/s, and slower);
// faster than kImpactSpeed wakes what it hits.
constexpr float kRestDrift = 0.025f;
constexpr int kRestSteps = 30;
constexpr float kImpactSpeed = 0.5f;
// The most speed, in m/s, a step's pushes add to a drop.
constexpr float kPushSpeed = 0.5f;
// A neighbour holds a drop up when it lies below it at least this steeply.
constexpr float kSupportSlope = 0.9f;
// Past this many passes' worth of travel a step, a drop would tunnel through a thin wall.
constexpr float kMaxTravel = 0.5f;

float dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

std::uint32_t hashCell(int x, int y) {
    return static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
}

// How a drop's circle meets a fixture: the normal out of the fixture and the overlap.
bool meet(const b2Fixture& f, Vec2 at, float radius, Vec2& normal, float& depth, Vec2& point) {
    // Found within the slop, so a drop resting on a shape keeps touching it.
    b2CircleShape circle;
    circle.m_radius = radius + kSlop;
    const b2Transform self({at.x, at.y}, b2Rot(0));
    const b2Transform& xf = f.GetBody()->GetTransform();
    b2Manifold m;
    const b2Shape* shape = f.GetShape();
    float shapeRadius = shape->m_radius;
    switch (shape->GetType()) {
        case b2Shape::e_polygon:
            b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(shape), xf, &circle,
                                      self);
            break;
        case b2Shape::e_circle:
            b2CollideCircles(&m, static_cast<const b2CircleShape*>(shape), xf, &circle, self);
            break;
        default:
            return false;
    }
    if (m.pointCount == 0) return false;
    b2WorldManifold wm;
    wm.Initialize(&m, xf, shapeRadius, self, circle.m_radius);
    depth = -wm.separations[0] - kSlop;
    normal = {wm.normal.x, wm.normal.y};
    point = {wm.points[0].x, wm.points[0].y};
    return true;
}

}  // namespace

bool DropSolver::within(const Drop& d, const b2AABB& box) {
    return d.p.x + d.r >= box.lowerBound.x && d.p.x - d.r <= box.upperBound.x &&
           d.p.y + d.r >= box.lowerBound.y && d.p.y - d.r <= box.upperBound.y;
}

DropSolver::DropSolver(b2World& world, PhysicsContacts& contacts)
    : world_(world), contacts_(contacts) {}

DropSolver::Drop& DropSolver::of(PhysicsEntry& entry) {
    return drops_[static_cast<std::size_t>(entry.drop)];
}

const DropSolver::Drop* DropSolver::find(const PhysicsEntry& entry) const {
    return entry.drop >= 0 ? &drops_[static_cast<std::size_t>(entry.drop)] : nullptr;
}

void DropSolver::setResting(Drop& d, bool resting) {
    if (d.resting == resting) return;
    d.resting = resting;
    d.restSteps = 0;
    if (resting) {
        ++resting_;
        d.v = {};
    } else {
        --resting_;
    }
}

void DropSolver::place(PhysicsEntry& entry, PhysicsSlot& slot, Vec2 at, Vec2 velocity,
                       const Shape& shape) {
    if (entry.drop < 0) {
        entry.drop = static_cast<int>(drops_.size());
        drops_.emplace_back();
        Drop& d = drops_.back();
        d.entry = &entry;
        d.p = d.prev = d.anchor = at;
        d.v = velocity;
    }
    Drop& d = of(entry);
    if (d.slot && d.slot != &slot) endTouches(d);
    d.slot = &slot;
    d.r = shape.radius;
    d.invMass = shape.mass > 0 ? 1 / shape.mass : 0;
    d.friction = shape.friction;
    d.gravityScale = shape.gravityScale;
    d.damping = shape.damping;
    d.rests = shape.rests;
    rMax_ = std::max(rMax_, d.r);
    setResting(d, false);
}

void DropSolver::remove(PhysicsEntry& entry) {
    if (entry.drop < 0) return;
    Drop& d = of(entry);
    // What rested on it falls.
    std::vector<PhysicsEntry*> partners = d.drops;
    endTouches(d);
    setResting(d, false);
    for (PhysicsEntry* e : partners) wakeCluster(*e);
    const auto index = static_cast<std::size_t>(entry.drop);
    if (index + 1 != drops_.size()) {
        drops_[index] = std::move(drops_.back());
        drops_[index].entry->drop = static_cast<int>(index);
    }
    drops_.pop_back();
    entry.drop = -1;
}

void DropSolver::move(PhysicsEntry& entry, Vec2 at) {
    Drop& d = of(entry);
    wakeCluster(entry);
    d.p = d.prev = d.anchor = at;
}

void DropSolver::setVelocity(PhysicsEntry& entry, Vec2 velocity) {
    Drop& d = of(entry);
    d.v = velocity;
    if (velocity.x != 0 || velocity.y != 0) setResting(d, false);
}

Vec2 DropSolver::velocity(const PhysicsEntry& entry) const {
    const Drop* d = find(entry);
    return d ? d->v : Vec2{};
}

bool DropSolver::resting(const PhysicsEntry& entry) const {
    const Drop* d = find(entry);
    return d && d->resting;
}

void DropSolver::wake(PhysicsEntry& entry) {
    if (entry.drop >= 0) setResting(of(entry), false);
}

void DropSolver::wakeIn(b2AABB box) {
    if (resting_ == 0) return;
    for (Drop& d : drops_)
        if (d.resting && within(d, box)) wakeCluster(*d.entry);
}

void DropSolver::wakeEach(b2AABB box) {
    if (resting_ == 0) return;
    for (Drop& d : drops_)
        if (d.resting && within(d, box)) setResting(d, false);
}

// A resting pile holds itself up: once part of it loses its support, all of it moves again.
void DropSolver::wakeCluster(PhysicsEntry& entry) {
    if (entry.drop < 0) return;
    std::vector<PhysicsEntry*> todo{&entry};
    setResting(of(entry), false);
    while (!todo.empty()) {
        Drop& d = of(*todo.back());
        todo.pop_back();
        for (PhysicsEntry* e : d.drops)
            if (Drop& o = of(*e); o.resting) {
                setResting(o, false);
                todo.push_back(e);
            }
    }
}

void DropSolver::forget(b2Fixture* fixture) {
    auto it = touchedBy_.find(fixture);
    if (it == touchedBy_.end()) return;
    touchedBy_.erase(it);
    PhysicsSlot* other = slotOf(fixture);
    for (Drop& d : drops_) {
        auto f = std::find(d.fixtures.begin(), d.fixtures.end(), fixture);
        if (f == d.fixtures.end()) continue;
        d.fixtures.erase(f);
        if (other) contacts_.untouch(d.slot, other);
        // What held it up may be what went.
        wakeCluster(*d.entry);
    }
}

void DropSolver::endTouches(Drop& d) {
    for (PhysicsEntry* e : d.drops) {
        if (e->drop < 0) continue;
        Drop& o = of(*e);
        std::erase(o.drops, d.entry);
        contacts_.untouch(d.slot, o.slot);
    }
    d.drops.clear();
    for (b2Fixture* f : d.fixtures) {
        if (PhysicsSlot* s = slotOf(f)) contacts_.untouch(d.slot, s);
        if (auto it = touchedBy_.find(f); it != touchedBy_.end() && --it->second <= 0)
            touchedBy_.erase(it);
    }
    d.fixtures.clear();
}

// --- the step ---------------------------------------------------------------

void DropSolver::step(float dt) {
    if (drops_.size() == resting_ || dt <= 0) return;
    dt_ = dt;
    const b2Vec2 g = world_.GetGravity();
    for (Drop& d : drops_) {
        if (d.resting) continue;
        d.prev = d.p;
        d.v = d.v + Vec2{g.x, g.y} * (d.gravityScale * dt);
        if (d.damping > 0) d.v = d.v * (1 / (1 + d.damping * dt));
        d.vIn = d.v;
        Vec2 travel = d.v * dt;
        if (const float len = std::sqrt(dot(travel, travel)); len > kMaxTravel)
            travel = travel * (kMaxTravel / len);
        d.p = d.p + travel;
    }
    buildGrid();
    findNeighbours();
    gatherShapes();
    ++steps_;
    for (int i = 1; i < kIterations; ++i) {
        // Passes in turn from either end, so no side of a pile is pushed more than the other.
        pushApart((steps_ + static_cast<std::uint64_t>(i)) % 2 == 1);
        for (std::size_t k = 0; k < drops_.size(); ++k)
            if (!drops_[k].resting) pushOut(k, false, dt);
    }
    settle(dt);
    for (Drop& d : drops_)
        if (!d.resting) {
            // Pushes turn a drop and spread a pile but add next to no speed: a deep
            // squeeze would otherwise shoot drops out of the pile like a spring.
            d.v = (d.p - d.prev) * (1 / dt);
            const float most = std::sqrt(dot(d.vIn, d.vIn)) + kPushSpeed;
            if (const float len = std::sqrt(dot(d.v, d.v)); len > most) d.v = d.v * (most / len);
        }
    shareVelocity();
    updateTouches();
    for (Drop& d : drops_) {
        if (d.wake != Drop::Wake::no) {
            if (d.wake == Drop::Wake::unsupported)
                wakeCluster(*d.entry);
            else
                setResting(d, false);
            d.wake = Drop::Wake::no;
            continue;
        }
        if (d.resting) continue;
        // At rest when it has stayed near one place for half a second: a drop in a pile
        // trembles as its neighbours push, but goes nowhere.
        const Vec2 drift = d.p - d.anchor;
        if (d.rests && dot(drift, drift) < kRestDrift * kRestDrift) {
            if (++d.restSteps >= kRestSteps) setResting(d, true);
        } else {
            d.anchor = d.p;
            d.restSteps = 0;
        }
        writeBack(d);
    }
}

void DropSolver::buildGrid() {
    cell_ = std::max(2 * (rMax_ + kSlop), 1e-3f);
    const std::size_t n = drops_.size();
    std::uint32_t size = 16;
    while (size < 2 * n) size <<= 1;
    mask_ = size - 1;
    start_.assign(size + 1, 0);
    cellOf_.resize(n);
    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Drop& d = drops_[i];
        const auto c = hashCell(static_cast<int>(std::floor(d.p.x / cell_)),
                                static_cast<int>(std::floor(d.p.y / cell_))) &
                       mask_;
        cellOf_[i] = c;
        ++start_[c + 1];
    }
    for (std::uint32_t c = 0; c < size; ++c) start_[c + 1] += start_[c];
    std::vector<std::uint32_t> fill(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < n; ++i) order_[fill[cellOf_[i]]++] = static_cast<std::uint32_t>(i);
    // A cell's drops side by side in memory: the search reads these, not the drops.
    placed_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        const Drop& d = drops_[order_[k]];
        placed_[k] = {d.p, d.r, order_[k]};
    }
}

template <class Fn>
void DropSolver::eachInCells(const Drop& d, Fn fn) {
    const int cx = static_cast<int>(std::floor(d.p.x / cell_));
    const int cy = static_cast<int>(std::floor(d.p.y / cell_));
    std::uint32_t seen[9];
    int nSeen = 0;
    for (int y = cy - 1; y <= cy + 1; ++y)
        for (int x = cx - 1; x <= cx + 1; ++x) {
            const std::uint32_t c = hashCell(x, y) & mask_;
            // Two cells may share a slot of the table: visit it once.
            if (std::find(seen, seen + nSeen, c) != seen + nSeen) continue;
            seen[nSeen++] = c;
            for (std::uint32_t k = start_[c]; k < start_[c + 1]; ++k) fn(placed_[k]);
        }
}

// Neighbours near enough to meet this step, found by cell once for all the passes.
void DropSolver::findNeighbours() {
    const std::size_t n = drops_.size();
    nbStart_.assign(n + 1, 0);
    nb_.clear();
    const float margin = 0.5f * rMax_ + kSlop;
    for (std::size_t i = 0; i < n; ++i) {
        nbStart_[i] = static_cast<std::uint32_t>(nb_.size());
        const Drop& a = drops_[i];
        if (a.resting) continue;
        eachInCells(a, [&](const Placed& b) {
            if (b.index == i) return;
            const Vec2 o = a.p - b.p;
            const float reach = a.r + b.r + margin;
            if (dot(o, o) < reach * reach) nb_.push_back(b.index);
        });
    }
    nbStart_[n] = static_cast<std::uint32_t>(nb_.size());
}

void DropSolver::gatherShapes() {
    shapeStart_.assign(drops_.size() + 1, 0);
    shapes_.clear();
    for (std::size_t i = 0; i < drops_.size(); ++i) {
        shapeStart_[i] = static_cast<std::uint32_t>(shapes_.size());
        const Drop& d = drops_[i];
        if (d.resting) continue;
        // Wide enough for where the passes may take it this step.
        const float reach = 3 * d.r + kSlop + std::abs(d.p.x - d.prev.x) +
                            std::abs(d.p.y - d.prev.y);
        b2AABB box;
        box.lowerBound.Set(std::min(d.p.x, d.prev.x) - reach, std::min(d.p.y, d.prev.y) - reach);
        box.upperBound.Set(std::max(d.p.x, d.prev.x) + reach, std::max(d.p.y, d.prev.y) + reach);
        eachFixtureIn(world_, box, [&](b2Fixture* f) {
            shapes_.push_back(f);
            return true;
        });
    }
    shapeStart_[drops_.size()] = static_cast<std::uint32_t>(shapes_.size());
}

// fn(a, b, o, d2, wa, wb) for each pair of drops nearer than their radii and the gap, one
// of them awake, each pair once: o runs from b to a, w are the drops' shares of a push.
template <class Fn>
void DropSolver::eachOverlap(bool backwards, float gap, Fn fn) {
    const auto count = static_cast<std::uint32_t>(drops_.size());
    for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t i = backwards ? count - 1 - k : k;
        Drop& a = drops_[i];
        if (a.resting) continue;
        eachNeighbour(i, [&](std::uint32_t j) {
            Drop& b = drops_[j];
            // From its lower awake drop.
            if (j == i || (!b.resting && j < i)) return;
            const Vec2 o = a.p - b.p;
            const float reach = a.r + b.r + gap;
            const float d2 = dot(o, o);
            if (d2 >= reach * reach || d2 < 1e-12f) return;
            const float wa = a.invMass, wb = b.resting ? 0 : b.invMass;
            if (wa + wb > 0) fn(a, b, o, d2, wa, wb);
        });
    }
}

void DropSolver::pushApart(bool backwards) {
    eachOverlap(backwards, 0, [](Drop& a, Drop& b, Vec2 o, float d2, float wa, float wb) {
        const float dist = std::sqrt(d2);
        const Vec2 n = o * (1 / dist);
        const float s = (a.r + b.r - dist) * kStiffness / (wa + wb);
        a.p = a.p + n * (s * wa);
        b.p = b.p - (n * (s * wb));
    });
}

// The last pass, from the bottom up: each drop leaves whatever lies below it, which has
// already found its place, and then the shapes. A pile stands on its lowest drops as
// a stack of bodies does, instead of sinking into itself a little every step.
void DropSolver::settle(float dt) {
    const std::size_t n = drops_.size();
    float low = 1e30f, high = -1e30f;
    for (const Drop& d : drops_) {
        low = std::min(low, d.p.y);
        high = std::max(high, d.p.y);
    }
    const auto rows = static_cast<std::size_t>(std::min((high - low) / cell_, 1e6f)) + 1;
    rowStart_.assign(rows + 1, 0);
    auto rowOf = [&](const Drop& d) {
        return std::min(static_cast<std::size_t>((d.p.y - low) / cell_), rows - 1);
    };
    for (const Drop& d : drops_) ++rowStart_[rowOf(d) + 1];
    for (std::size_t r = 0; r < rows; ++r) rowStart_[r + 1] += rowStart_[r];
    byHeight_.resize(n);
    rowFill_.assign(rowStart_.begin(), rowStart_.end() - 1);
    // Each row from either end in turn, as the other passes.
    const bool backwards = steps_ % 2 == 1;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = backwards ? n - 1 - k : k;
        byHeight_[rowFill_[rowOf(drops_[i])]++] = static_cast<std::uint32_t>(i);
    }
    for (std::uint32_t i : byHeight_) {
        Drop& a = drops_[i];
        if (a.resting) continue;
        const Vec2 before = a.p;
        eachNeighbour(i, [&](std::uint32_t j) {
            const Drop& b = drops_[j];
            if (j == i) return;
            const Vec2 o = a.p - b.p;
            const float reach = a.r + b.r;
            const float d2 = dot(o, o);
            if (d2 >= reach * reach || d2 < 1e-12f) return;
            const float dist = std::sqrt(d2);
            // Only what it lies on holds it up; neighbours beside it were pushed apart above.
            if (o.y < kSupportSlope * dist) return;
            a.p = a.p + o * ((reach - dist) / dist);
        });
        // A drop squeezed from every side is eased out rather than shot out.
        const Vec2 moved = a.p - before;
        if (const float len = std::sqrt(dot(moved, moved)); len > a.r)
            a.p = before + moved * (a.r / len);
        pushOut(i, true, dt);
    }
}

void DropSolver::pushOut(std::size_t i, bool last, float dt) {
    {
        Drop& d = drops_[i];
        for (std::uint32_t k = shapeStart_[i]; k < shapeStart_[i + 1]; ++k) {
            b2Fixture* f = shapes_[k];
            if (f->IsSensor()) continue;
            Vec2 n, point;
            float depth = 0;
            if (!meet(*f, d.p, d.r, n, depth, point) || depth <= 0) continue;
            d.p = d.p + n * depth;
            b2Body* body = f->GetBody();
            if (last && body->GetType() == b2_dynamicBody && d.invMass > 0) {
                // A floating or struck body is pushed back as hard as it pushed.
                const float m = 1 / d.invMass;
                body->ApplyLinearImpulse((m * depth / dt) * b2Vec2(-n.x, -n.y),
                                         {point.x, point.y}, true);
            }
            if (!last) continue;
            // Sliding along the surface loses some of the way, by its friction.
            const Vec2 moved = d.p - d.prev;
            const Vec2 along = moved - n * dot(moved, n);
            const float grip = std::min(1.0f, std::sqrt(d.friction * f->GetFriction()) * 0.5f);
            const b2Vec2 carried = body->GetLinearVelocityFromWorldPoint({point.x, point.y});
            const Vec2 with = Vec2{carried.x, carried.y} * dt;
            const Vec2 withAlong = with - n * dot(with, n);
            d.p = d.p - ((along - withAlong) * grip);
        }
    }
}

void DropSolver::shareVelocity() {
    eachOverlap(steps_ % 2 == 1, kSlop, [](Drop& a, Drop& b, Vec2, float, float wa, float wb) {
        const Vec2 dv = (a.v - b.v) * kViscosity;
        a.v = a.v - (dv * (wa / (wa + wb)));
        b.v = b.v + dv * (wb / (wa + wb));
    });
}

void DropSolver::updateTouches() {
    std::vector<PhysicsEntry*> nowDrops, wasDrops;
    std::vector<b2Fixture*> nowFixtures;
    for (std::uint32_t i = 0; i < drops_.size(); ++i) {
        Drop& a = drops_[i];
        if (a.resting) continue;
        // Each pair is looked at from one side: its awake drop, the lower one if both are.
        auto mine = [&](const Drop& b) {
            return b.resting || static_cast<std::uint32_t>(b.entry->drop) > i;
        };
        wasDrops.clear();
        for (PhysicsEntry* e : a.drops)
            if (mine(of(*e))) wasDrops.push_back(e);
        std::sort(wasDrops.begin(), wasDrops.end());
        nowDrops.clear();
        eachNeighbour(i, [&](std::uint32_t j) {
            Drop& b = drops_[j];
            if (j == i || !mine(b)) return;
            const Vec2 o = a.p - b.p;
            const float d2 = dot(o, o);
            const float meets = a.r + b.r + kSlop, keeps = a.r + b.r + kPartGap;
            if (d2 < meets * meets ||
                (d2 < keeps * keeps &&
                 std::binary_search(wasDrops.begin(), wasDrops.end(), b.entry)))
                nowDrops.push_back(b.entry);
        });
        std::sort(nowDrops.begin(), nowDrops.end());
        auto begin = [&](PhysicsEntry* e) {
            Drop& b = of(*e);
            a.drops.push_back(e);
            b.drops.push_back(a.entry);
            const Vec2 o = b.p - a.p;
            const float len = std::sqrt(dot(o, o));
            const Vec2 n = len > 1e-6f ? o * (1 / len) : Vec2{0, 1};
            contacts_.touch(a.slot, b.slot, false, a.p + n * a.r, n, b.v - a.v);
            if (b.resting && dot(a.vIn, a.vIn) > kImpactSpeed * kImpactSpeed)
                if (b.wake == Drop::Wake::no) b.wake = Drop::Wake::struck;
        };
        auto end = [&](PhysicsEntry* e) {
            Drop& b = of(*e);
            std::erase(a.drops, e);
            std::erase(b.drops, a.entry);
            contacts_.untouch(a.slot, b.slot);
            // What it rested on moved away: it falls, and what rests on it when it parts.
            if (b.resting && a.p.y < b.p.y && b.wake == Drop::Wake::no)
                b.wake = Drop::Wake::struck;
        };
        std::size_t x = 0, y = 0;
        while (x < wasDrops.size() || y < nowDrops.size()) {
            if (y == nowDrops.size() || (x < wasDrops.size() && wasDrops[x] < nowDrops[y])) {
                end(wasDrops[x++]);
            } else if (x == wasDrops.size() || nowDrops[y] < wasDrops[x]) {
                begin(nowDrops[y++]);
            } else {
                ++x;
                ++y;
            }
        }

        std::sort(a.fixtures.begin(), a.fixtures.end());
        nowFixtures.clear();
        for (std::uint32_t k = shapeStart_[i]; k < shapeStart_[i + 1]; ++k) {
            b2Fixture* f = shapes_[k];
            Vec2 n, point;
            float depth = 0;
            // A volume is entered by overlapping it, a shape is touched within the slop.
            if (f->IsSensor()) {
                if (meet(*f, a.p, a.r, n, depth, point) && depth > 0) nowFixtures.push_back(f);
                continue;
            }
            const bool had = std::binary_search(a.fixtures.begin(), a.fixtures.end(), f);
            if (meet(*f, a.p, had ? a.r + kPartGap - kSlop : a.r, n, depth, point))
                nowFixtures.push_back(f);
        }
        std::sort(nowFixtures.begin(), nowFixtures.end());
        nowFixtures.erase(std::unique(nowFixtures.begin(), nowFixtures.end()), nowFixtures.end());
        for (b2Fixture* f : a.fixtures)
            if (!std::binary_search(nowFixtures.begin(), nowFixtures.end(), f)) {
                if (PhysicsSlot* s = slotOf(f)) contacts_.untouch(a.slot, s);
                if (auto it = touchedBy_.find(f); it != touchedBy_.end() && --it->second <= 0)
                    touchedBy_.erase(it);
            }
        for (b2Fixture* f : nowFixtures)
            if (!std::binary_search(a.fixtures.begin(), a.fixtures.end(), f)) {
                ++touchedBy_[f];
                PhysicsSlot* s = slotOf(f);
                if (!s) continue;
                Vec2 n, point;
                float depth = 0;
                meet(*f, a.p, a.r, n, depth, point);
                const b2Vec2 bv = f->GetBody()->GetLinearVelocityFromWorldPoint({point.x, point.y});
                // Normal from the drop to the shape.
                contacts_.touch(a.slot, s, f->IsSensor(), point, n * -1.0f,
                                Vec2{bv.x, bv.y} - a.v);
            }
        a.fixtures = nowFixtures;
    }
}

void DropSolver::writeBack(Drop& d) {
    PhysicsEntry& e = *d.entry;
    Object* obj = e.object.get();
    if (!obj || (d.p.x == e.position.x && d.p.y == e.position.y)) return;
    obj->transform().setPosition({d.p.x, d.p.y, e.z});
    e.position = d.p;
    e.local = obj->transform().localPosition();
}

}  // namespace engine
