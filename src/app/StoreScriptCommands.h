#pragma once

class ScriptRunner;

namespace engine {
class SimulatedBilling;
}

// Verbs for the store and the style shop:
//   buy ID                                 a store offer (the store popup's button) or a style
//                                          (the open shop's tile, then its button)
//   equip STYLE                            a style owned already, through the open shop
//   restore                                the store popup's "Restore purchases"
//   store-next purchased|cancelled|failed|pending   how the next purchase sheet answers
//   store-clear-pending                    every pending payment clears now
//   wait-store [TIMEOUT]                   until the store has answered everything asked
//   assert-wearing PATH STYLE              the figure at PATH is drawn in that style
//   assert-owned ID true|false
// The store is only used when a verb runs: listing the verbs passes none.
void addStoreScriptCommands(ScriptRunner& runner, engine::SimulatedBilling* billing);
