/*
 * Changes the saved coin balance, builds the store page address, picks the next level and restores
 * the run state to its defaults. The balance lives in PreferenceHandler, while the run state lives
 * in static fields shared by the whole game. Coin changes made through here end in a notification.
 */
#include "game/core/Utilities.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/PreferenceHandler.h"
#include "engine/device/Application.h"
#include "engine/data/Settings.h"

void Utilities::AddCoins(int coinsAmount) {
    // Summed wide and clamped: an int overflow would be undefined and could
    // wrap a large balance negative.
    std::int64_t sum = static_cast<std::int64_t>(PreferenceHandler::coins()) + coinsAmount;
    // A balance of 30 with -50 added ends at 0, not -20.
    sum = std::clamp<std::int64_t>(sum, 0, PreferenceHandler::kMaxCoins);
    PreferenceHandler::setCoins(static_cast<int>(sum));
    // Sent after the store so listeners read the new balance, even when clamping left it
    // unchanged.
    OnCoinsChanged.notify();
}

std::string Utilities::RateUsURL() {
    const engine::Settings* settings = engine::Settings::current();
    // Without settings the result is an empty string.
    if (!settings) return {};
    return settings->storePagePrefix() + engine::Application::packageIdentifier();
}

int Utilities::NextLevelAfter(int levelNo) {
    // 28 gives 29; 29, 0 and negative numbers give 1.
    if (levelNo >= TOTAL_LEVELS || levelNo < 1) return 1;
    return levelNo + 1;
}

// Leaves the saved coins and OnCoinsChanged's subscribers alone. A new field needs its line here
// too.
void Utilities::resetToDefaults() {
    SPINNER_AD_LOAD_WAIT = Default::SPINNER_AD_LOAD_WAIT;
    currentSelectedLevel = Default::currentSelectedLevel;
    coinsOnLevelComplete = Default::coinsOnLevelComplete;
    coinsOnWelcomeBack = Default::coinsOnWelcomeBack;
    currentHouseBG = Default::currentHouseBG;
    WaitBeforeLevelStart = Default::WaitBeforeLevelStart;
    ShowNextButtonAfterDelay = Default::ShowNextButtonAfterDelay;
    SkipIadAfter1st2Levels = Default::SkipIadAfter1st2Levels;
    NewSession = Default::NewSession;
    allLevelsUnlocked = Default::allLevelsUnlocked;
    is2ndInterstitial = Default::is2ndInterstitial;
    ShowIadBeforeLevelCompAndFail = Default::ShowIadBeforeLevelCompAndFail;
    showLevel1Varient = Default::showLevel1Varient;
    isAppOpenAd_NoDisplay = Default::isAppOpenAd_NoDisplay;
    LevelNoVarient = Default::LevelNoVarient;
    LevelNoVarient2 = Default::LevelNoVarient2;
    RegisterFirebasePaidEvents = Default::RegisterFirebasePaidEvents;
    adInterval = Default::adInterval;
    Timer = Default::Timer;
    nextSceneToLoadPath = Default::nextSceneToLoadPath;
}
