#pragma once

class ScriptRunner;

namespace engine {
class SimulatedAds;
}

// Verbs that act as the player in front of a simulated advert:
//   wait-ad-showing [FORMAT] [TIMEOUT]   until an advert (of FORMAT: interstitial, rewarded,
//                                         appOpen, banner) is on screen
//   ad-close                              close the advert on screen
//   ad-watch                              watch the advert on screen to its end
//   assert-ad-showing true|false
//   show-rewarded                         ask the ad manager for a rewarded advert
// The adverts are only used when a verb runs: listing the verbs passes none.
void addAdScriptCommands(ScriptRunner& runner, engine::SimulatedAds* ads);
