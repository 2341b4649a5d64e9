#pragma once

#include <optional>
#include <string>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

class ScriptRunner;
namespace engine {
class Engine;
class Input;
class Object;
}  // namespace engine

// Script verbs that act as a player's finger and camera: press, drag, release
// and tap on a named object (scene or user interface) or at screen pixels, and
// screenshots through the software renderer.
// The input is only used when a verb runs: listing the verbs passes none.
void addPointerScriptCommands(ScriptRunner& runner, engine::Input* input);

// Where the finger goes for an object (its centre: a widget's frame, or its
// world position through the main camera) or for a world point.
std::optional<engine::Vec2> screenPointOf(engine::Engine& engine, const engine::Object& object,
                                          std::string& error);
std::optional<engine::Vec2> screenPointOf(engine::Engine& engine, engine::Vec3 world,
                                          std::string& error);
