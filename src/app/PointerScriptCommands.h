#pragma once

#include <optional>
#include <string>

#include "engine/math/Vec2.h"

class ScriptRunner;
namespace engine {
class Engine;
class Input;
class Object;
}  // namespace engine

// Where an active object is on screen (a user-interface frame's centre, or a scene
// object through the main camera); nothing, with the reason, when it is not shown.
std::optional<engine::Vec2> screenPointOf(engine::Engine& engine, engine::Object& object,
                                          std::string& error);

// Script verbs that act as a player's finger and camera: press, drag, release
// and tap on a named object (scene or user interface) or at screen pixels, and
// screenshots through the software renderer.
void addPointerScriptCommands(ScriptRunner& runner, engine::Input& input);
