#pragma once

#include <string>

#include "engine/util/Multicast.h"

// The game's configuration and run state. The tunables marked "remote" are
// overwritten once per run by remote configuration; nothing here is saved.
struct Utilities {
    Utilities() = delete;

    // Start-of-run values, kept apart so resetToDefaults() cannot drift from them.
    struct Default {
        static constexpr float SPINNER_AD_LOAD_WAIT = 5.0f;
        static constexpr int currentSelectedLevel = 1;
        static constexpr int coinsOnLevelComplete = 10;
        static constexpr int coinsOnWelcomeBack = 250;
        static constexpr int currentHouseBG = 0;
        static constexpr float WaitBeforeLevelStart = 3.0f;
        static constexpr float ShowNextButtonAfterDelay = 0.0f;
        static constexpr bool SkipIadAfter1st2Levels = false;
        static constexpr bool NewSession = true;
        static constexpr bool allLevelsUnlocked = true;
        static constexpr bool is2ndInterstitial = true;
        static constexpr bool ShowIadBeforeLevelCompAndFail = false;
        static constexpr bool showLevel1Varient = true;
        static constexpr bool isAppOpenAd_NoDisplay = false;
        static constexpr const char* LevelNoVarient = "1,2,3,23,4,5,6,7,8,";
        static constexpr const char* LevelNoVarient2 = "9,10,11,12,13,14";
        static constexpr bool RegisterFirebasePaidEvents = true;
        static constexpr float adInterval = 30.0f;
        static constexpr float Timer = 0.0f;
        static constexpr const char* nextSceneToLoadPath = "Scenes/MainGame";
    };

    // Constants.
    static inline const std::string MAINMENU_SCENE_PATH = "Scenes/MainMenu";
    static inline const std::string GAMEPLAY_SCENE_PATH = "Scenes/MainGame";
    static inline const std::string World = "TugTheCord";
    static inline const std::string Point = "Episode";
    static inline const std::string Phase = "Mission";
    static inline const std::string RewardedVid = "RewardedVid";
    static inline const std::string LevelComplete = "LevelComplete";
    static inline const std::string BannerAdPlacement = "BannerPlacement";
    static inline const std::string InterstitialAdPlacement = "InterstitialPlacement";
    static inline const std::string WelcomePopup = "WelcomePopup";
    static constexpr int TOTAL_LEVELS = 29;

    // Raised after the balance changes, so the screens showing coins can refresh.
    static inline engine::Multicast<> OnCoinsChanged;

    // Run state and tunables.
    static inline float SPINNER_AD_LOAD_WAIT = Default::SPINNER_AD_LOAD_WAIT;  // remote
    static inline int currentSelectedLevel = Default::currentSelectedLevel;    // 1-based
    static inline int coinsOnLevelComplete = Default::coinsOnLevelComplete;
    static inline int coinsOnWelcomeBack = Default::coinsOnWelcomeBack;
    static inline int currentHouseBG = Default::currentHouseBG;                        // remote
    static inline float WaitBeforeLevelStart = Default::WaitBeforeLevelStart;          // remote
    static inline float ShowNextButtonAfterDelay = Default::ShowNextButtonAfterDelay;  // remote
    static inline bool SkipIadAfter1st2Levels = Default::SkipIadAfter1st2Levels;       // remote
    static inline bool NewSession = Default::NewSession;
    static inline bool allLevelsUnlocked = Default::allLevelsUnlocked;
    static inline bool is2ndInterstitial = Default::is2ndInterstitial;
    static inline bool ShowIadBeforeLevelCompAndFail =
        Default::ShowIadBeforeLevelCompAndFail;                         // remote
    static inline bool showLevel1Varient = Default::showLevel1Varient;  // remote
    static inline bool isAppOpenAd_NoDisplay = Default::isAppOpenAd_NoDisplay;
    static inline std::string LevelNoVarient = Default::LevelNoVarient;                   // remote
    static inline std::string LevelNoVarient2 = Default::LevelNoVarient2;                 // remote
    static inline bool RegisterFirebasePaidEvents = Default::RegisterFirebasePaidEvents;  // remote
    static inline float adInterval = Default::adInterval;                                 // remote
    static inline float Timer = Default::Timer;
    static inline std::string nextSceneToLoadPath = Default::nextSceneToLoadPath;

    // Adds (or with a negative amount takes) coins from the saved balance and
    // refreshes the visible counters. Does not flush the store.
    static void AddCoins(int coinsAmount);
    // The store page of this application: the settings' store page prefix and
    // the package identifier.
    static std::string RateUsURL();
    static int currentEpisode() { return 1; }

    // The level after levelNo as the result popups advance it: 1 to 29, then 1 again.
    static int NextLevelAfter(int levelNo);

    // Puts every field back to its start-of-run value.
    static void resetToDefaults();
};
