#pragma once

#include <string>

// Typed accessors over the saved preferences (engine::PreferenceStore::current()).
// Every call reads or writes the store at once; nothing is cached. Booleans are
// saved as 1 and 0 and read true only when the stored number is 1. With no
// store set, reads give the defaults and writes are skipped.
class PreferenceHandler {
public:
    PreferenceHandler() = delete;

    // "Level": the highest level reached (default 1), read within 1 to kMaxLevel. Past the
    // last level the count goes on while the order starts again.
    static constexpr int kMaxLevel = 999'999;
    static int currentLevel();
    static void setCurrentLevel(int value);
    // The player got past `level` (won or skipped it): the saved level moves on when it was
    // the level saved; replaying an earlier one leaves the progress where it is.
    static void passLevel(int level);

    // "Coins" (default 0); only Utilities::AddCoins and CoinLedger set it. Read within 0 to
    // kMaxCoins.
    static constexpr int kMaxCoins = 999'999'999;
    static int coins();
    static void setCoins(int value);

    // "TutorialLevel" + Utilities::currentSelectedLevel at the time of the call.
    static bool isTutorialCompleted();
    static void setIsTutorialCompleted(bool value);

    // "RemoveAds" (default off): the store's "No ads" sets it.
    static bool removeAds();
    static void setRemoveAds(bool value);

    // True while the store refuses writes (a full or read-only disk): progress made
    // now is held in memory only, and lost if the game ends before the disk takes it.
    static bool savesFailing();
    // True once this run found the save damaged and mended it from what could be read.
    static bool saveRepaired();

    // "Sound" and "Music" (default on).
    static bool IsSoundOn();
    static void setIsSoundOn(bool value);
    static bool IsMusicOn();
    static void setIsMusicOn(bool value);

    // "SPLASHDELAY", seconds (default 10).
    static float splashSceneTransisionDelay();
    static void setSplashSceneTransisionDelay(float value);

    // "Level" + levelNo; every level counts as completed while
    // Utilities::allLevelsUnlocked is set.
    static bool GetLevelCompletedStatus(int levelNo);
    static void SetLevelCompletedStatus(int levelNo);

    // "Stars" + levelNo: the most stars the level has been won with, 0 to 3 (0: never won).
    static int bestStars(int levelNo);
    static void setBestStars(int levelNo, int stars);

    // "GAME_PLAYED_FIRST_TIME" (default true). The setter only ever records
    // that the first play has happened, whatever val is.
    static bool GetIsGamePlayedFirstTime();
    static void SetIsGamePlayedFirstTime(bool val);

    // "GDPR": the saved consent decision, 1 only while the player has consented (0 after a
    // refusal or a withdrawal). GDPRHandler's SetGDPRStatus and CheckGDPRStatus forward here.
    static void SetGDPRStatus(int val);
    static bool CheckGDPRStatus();

    // "ConsentStepDone": the consent step has been finished once (answered either way, or
    // not required). A save from before the key counts as done when "GDPR" is 1, the value
    // that build wrote on finishing the step.
    static void SetConsentStepDone();
    static bool IsConsentStepDone();

    // "LastAppVersion": true on the first start and on the first start after
    // a version change; records the current version and flushes the store.
    // AdmobAdManager::IsFirstLaunchOrAppUpdate forwards here.
    static bool IsFirstLaunchOrAppUpdate();

    // "PendingReminderId": the one-call service's id of the reminder the last start scheduled;
    // 0 when none.
    static int pendingReminderId();
    static void setPendingReminderId(int id);

    // The saved key of one level's completion flag and of the current tutorial flag.
    static std::string levelCompletedKey(int levelNo);
    static std::string tutorialKey();
};
