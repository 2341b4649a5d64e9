#pragma once

class ScriptRunner;
namespace engine {
class Input;
}

// Script verbs that act as a player's finger and camera: press, drag, release
// and tap on a named object (scene or user interface) or at screen pixels, and
// screenshots through the software renderer.
void addPointerScriptCommands(ScriptRunner& runner, engine::Input& input);
