#pragma once

class ScriptRunner;

namespace engine {
class SimulatedConsent;
}

// Verbs that act as the player in front of the simulated consent service's form:
//   wait-consent-form [consent|privacy] [TIMEOUT]   until a form (of that kind) is on screen
//   consent-accept                                  "Consent"
//   consent-decline                                 "Do not consent"
//   consent-manage [personalised|limited]           "Manage options", then confirm, with or
//                                                   without personalised ads (default: without,
//                                                   as the switch starts off)
//   consent-close                                   leave the privacy options unchanged
//   assert-consent-form none|consent|privacy
// The consent service is only used when a verb runs: listing the verbs passes none.
void addConsentScriptCommands(ScriptRunner& runner, engine::SimulatedConsent* consent);
