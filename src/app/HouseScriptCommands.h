#pragma once

class ScriptRunner;

// Verbs that check what a player sees of the house itself:
//   assert-fluids-in-house   every water, lava and fire particle is inside the house's
//                            walls, above its ground floor and below its ceiling
void addHouseScriptCommands(ScriptRunner& runner);
