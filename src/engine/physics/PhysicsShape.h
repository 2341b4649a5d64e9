#pragma once

#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

// The particle world (water, lava, fire, coins, stones) and the scene world
// (characters, props, floors, volumes). Bodies of one never meet the other.
enum class PhysicsKind { TwoD, ThreeD };

// A piece of a collider in its object's local x-y units, before scale.
struct PhysicsShape {
    enum class Type { Circle, Capsule, Polygon, Chain };
    Type type = Type::Circle;
    // Circle: centre and radius. Capsule: centre, full width and height, and
    // whether the round ends are at the top and bottom.
    Vec2 center;
    float radius = 0;
    Vec2 size;
    bool vertical = true;
    // Polygon: a simple outline, convex or not. Chain: the path of the surface.
    std::vector<Vec2> points;
    // Chain: how deep the solid goes, in world units, to the right of the
    // direction the points run in; loop closes the path.
    float thickness = 0;
    bool loop = false;

    static PhysicsShape circle(Vec2 center, float radius) {
        PhysicsShape s;
        s.type = Type::Circle;
        s.center = center;
        s.radius = radius;
        return s;
    }
    // An axis-aligned box around center.
    static PhysicsShape box(Vec2 center, Vec2 size) {
        PhysicsShape s;
        s.type = Type::Polygon;
        float hx = size.x * 0.5f, hy = size.y * 0.5f;
        s.points = {{center.x - hx, center.y - hy},
                    {center.x + hx, center.y - hy},
                    {center.x + hx, center.y + hy},
                    {center.x - hx, center.y + hy}};
        return s;
    }
};

}  // namespace engine
