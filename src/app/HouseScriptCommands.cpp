/*
 * Adds one script verb to a ScriptRunner, which fails when a fluid particle lies outside the
 * house. It gathers the active objects that carry the fluid tags, works out the house's inner
 * rectangle from four named objects, and compares positions with it at the moment the verb runs.
 */
#include "app/HouseScriptCommands.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/draw/Sprite.h"

namespace {

using Outcome = ScriptRunner::Outcome;
using Context = ScriptRunner::Context;

// The fluids' tags: water, lava and fire.
constexpr const char* kFluidTags[] = {"water", "lava", "Fire"};

// Searches depth first, parent before children, and returns the first match. An inactive object
// with the right name is passed over and the search goes on.
engine::Object* named(engine::Object& from, const std::string& name) {
    if (from.activeInHierarchy() && from.name() == name) return &from;
    for (engine::Object* child : from.children())
        if (engine::Object* found = named(*child, name)) return found;
    return nullptr;
}

engine::Object* named(const engine::Engine& e, const std::string& name) {
    for (engine::Object* root : e.roots())
        if (engine::Object* found = named(*root, name)) return found;
    return nullptr;
}

// Half the drawn size of a piece of the house, in world units.
engine::Vec2 halfSize(const engine::Object& piece) {
    // A piece with no sprite counts as size zero, so its position itself becomes the edge. A 2 by
    // 6 sprite at scale (0.5, 1) gives (0.5, 3).
    const auto* sprite = piece.getComponent<engine::Sprite>();
    const engine::Vec3 scale = piece.transform().lossyScale();
    const engine::Vec2 size = sprite ? sprite->size : engine::Vec2{0, 0};
    return {size.x * scale.x / 2, size.y * scale.y / 2};
}

struct Inside {
    float left, right, bottom, top;
};

// The room the house frame encloses, from its walls, ground floor and ceiling.
std::optional<Inside> houseInside(const engine::Engine& e) {
    engine::Object* left = named(e, "LeftWall");
    engine::Object* right = named(e, "RightWall");
    engine::Object* ground = named(e, "GroundFloor");
    engine::Object* ceiling = named(e, "Ceiling");
    if (!left || !right || !ground || !ceiling) return std::nullopt;
    // Each inner face is the piece's centre moved half its size towards the room: a left wall at x
    // = -5 that is 1 wide gives left = -4.5.
    return Inside{left->transform().position().x + halfSize(*left).x,
                  right->transform().position().x - halfSize(*right).x,
                  ground->transform().position().y + halfSize(*ground).y,
                  ceiling->transform().position().y - halfSize(*ceiling).y};
}

}  // namespace

void addHouseScriptCommands(ScriptRunner& runner) {
    runner.addVerb(
        {"assert-fluids-in-house", "assert-fluids-in-house",
         "every water, lava and fire particle is inside the house", 0, 0, [](Context& c) {
             std::vector<engine::Object*> fluids;
             for (const char* tag : kFluidTags)
                 for (engine::Object* o : c.engine.findAllWithTag(tag))
                     if (o->activeInHierarchy()) fluids.push_back(o);
             // Without active fluids the check passes even if there is no house frame, so this
             // must come before houseInside.
             if (fluids.empty()) return Outcome::Next;
             auto inside = houseInside(c.engine);
             if (!inside) return c.fail("fluids on screen, but no house frame to hold them");
             int outside = 0;
             std::string first;
             for (engine::Object* o : fluids) {
                 const engine::Vec3 p = o->transform().position();
                 // The particle's position is tested, not its extent, and a position exactly on an
                 // edge counts as inside.
                 if (p.x >= inside->left && p.x <= inside->right && p.y >= inside->bottom &&
                     p.y <= inside->top)
                     continue;
                 // The test sees the count before it is raised, so only the first particle outside
                 // is described.
                 if (outside++ == 0) {
                     char where[96];
                     std::snprintf(where, sizeof where, "%s at (%.2f, %.2f)", o->tag().c_str(),
                                   p.x, p.y);
                     first = where;
                 }
             }
             if (outside == 0) return Outcome::Next;
             return c.fail(std::to_string(outside) + " of " + std::to_string(fluids.size()) +
                           " fluid particles outside the house, the first " + first);
         }});
}
