#pragma once

class AdmobAdManager;

// When an interstitial may interrupt the game, decided here alone. Remote configuration sets
// the interval ("AdTimer", Utilities::adInterval) and whether level ends offer one before the
// result ("AdBeforeComp", Utilities::ShowIadBeforeLevelCompAndFail); the HUD's AdIntervalTimer
// counts the play in between; the level asks at its end and restarts the count after the show;
// the result and pause popups ask on the way out. After "No ads" nothing is offered.
class AdPacing {
public:
    AdPacing() = delete;

    enum class AtLevelEnd {
        NotOffered,  // level ends show no interstitial before the result
        Show,
        NotYet,  // too soon since the last, or none loaded: the play clock stops for the result
    };

    // Seconds of play since the last level-end interstitial.
    static float playSeconds();
    static void setPlaySeconds(float seconds);

    static AtLevelEnd atLevelEnd(const AdmobAdManager* ads);
    // Leaving a result popup: only when level ends show none and no rewarded advert was watched.
    static bool onLeavingResult(const AdmobAdManager* ads, bool rewardedShown);
    static bool interstitialReady(const AdmobAdManager* ads);
};
