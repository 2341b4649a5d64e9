/*
 * Maps each setting to a key in the current preference store, looked up again on every call.
 * Numbers with a valid range pass through one checked reader that falls back or clamps, and flags
 * are built on the plain integer helpers. Some keys are composed from a level number, so the same
 * number must be used for writing and for reading back.
 */
#include "game/core/PreferenceHandler.h"

#include "game/core/Utilities.h"
#include "engine/device/Application.h"
#include "engine/data/PreferenceStore.h"
#include "engine/util/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <set>
#include <string>

namespace {

using engine::PreferenceStore;

void warnOnce(std::string_view key, const std::string& what) {
    static std::mutex mutex;
    static std::set<std::string, std::less<>> warned;
    {
        // The lock covers just the shared set and is released before the log call.
        std::lock_guard lock(mutex);
        if (!warned.insert(std::string(key)).second) return;
    }
    engine::Log::warning("PreferenceHandler: saved " + std::string(key) + " " + what);
}

int readInt(std::string_view key, int defaultValue) {
    PreferenceStore* store = PreferenceStore::current();
    return store ? store->getInt(key, defaultValue) : defaultValue;
}

void writeInt(std::string_view key, int value) {
    if (PreferenceStore* store = PreferenceStore::current()) store->setInt(key, value);
}

// Values a damaged or edited save may hold are brought into their valid range as they
// are read, with one warning per key for the run.
int readInRange(std::string_view key, int defaultValue, int lowest, int highest) {
    PreferenceStore* store = PreferenceStore::current();
    if (!store) return defaultValue;
    // Reading twice with opposite defaults tells a stored number from a missing one without
    // reserving a special value. A stored 7 comes back as 7 both times, while an absent key gives
    // the smallest and the largest int.
    const int low = store->getInt(key, std::numeric_limits<int>::min());
    const int high = store->getInt(key, std::numeric_limits<int>::max());
    if (low != high) {  // only the defaults differ: absent, or not an integer
        if (store->hasKey(key)) warnOnce(key, "is not a whole number; read as " +
                                                  std::to_string(defaultValue));
        return defaultValue;
    }
    // Only the returned value is corrected; the store keeps what it held. Saved coins of -5 read
    // as 0.
    const int value = std::clamp(low, lowest, highest);
    if (value != low)
        warnOnce(key, std::to_string(low) + " is out of range; read as " + std::to_string(value));
    return value;
}

bool readBool(std::string_view key, bool defaultValue) {
    return readInt(key, defaultValue ? 1 : 0) == 1;
}

void writeBool(std::string_view key, bool value) {
    writeInt(key, value ? 1 : 0);
}

}  // namespace

bool PreferenceHandler::savesFailing() {
    PreferenceStore* store = PreferenceStore::current();
    return store && store->writesFailing();
}

bool PreferenceHandler::saveRepaired() {
    PreferenceStore* store = PreferenceStore::current();
    return store && store->repaired();
}

int PreferenceHandler::currentLevel() {
    return readInRange("Level", 1, 1, kMaxLevel);
}
void PreferenceHandler::passLevel(int level) {
    const int saved = currentLevel();
    // With level 5 saved, passing 5 saves 6; a second call with 5 then changes nothing, so
    // reporting the same win twice is harmless.
    if (saved == level) setCurrentLevel(saved + 1);
}

void PreferenceHandler::setCurrentLevel(int value) {
    writeInt("Level", value);
}

int PreferenceHandler::coins() {
    return readInRange("Coins", 0, 0, kMaxCoins);
}
void PreferenceHandler::setCoins(int value) {
    writeInt("Coins", value);
}

std::string PreferenceHandler::tutorialKey() {
    // Follows the selected level, so changing the selection between setting and reading the flag
    // addresses another key. Level 3 gives "TutorialLevel3".
    return "TutorialLevel" + std::to_string(Utilities::currentSelectedLevel);
}

bool PreferenceHandler::isTutorialCompleted() {
    return readBool(tutorialKey(), false);
}
void PreferenceHandler::setIsTutorialCompleted(bool value) {
    writeBool(tutorialKey(), value);
}

bool PreferenceHandler::removeAds() {
    return readBool("RemoveAds", false);
}

void PreferenceHandler::setRemoveAds(bool value) {
    writeBool("RemoveAds", value);
}

bool PreferenceHandler::IsSoundOn() {
    return readBool("Sound", true);
}
void PreferenceHandler::setIsSoundOn(bool value) {
    writeBool("Sound", value);
}
bool PreferenceHandler::IsMusicOn() {
    return readBool("Music", true);
}
void PreferenceHandler::setIsMusicOn(bool value) {
    writeBool("Music", value);
}

float PreferenceHandler::splashSceneTransisionDelay() {
    PreferenceStore* store = PreferenceStore::current();
    // Values outside 0 to 60 fall back to the default rather than to the nearest limit: 61 reads
    // as 10, while 0 is accepted. The finite check also turns away NaN and infinity.
    const float delay = store ? store->getFloat("SPLASHDELAY", 10.0f) : 10.0f;
    // A damaged value would hold the splash for ever (or not at all).
    return std::isfinite(delay) && delay >= 0 && delay <= 60 ? delay : 10.0f;
}

void PreferenceHandler::setSplashSceneTransisionDelay(float value) {
    if (PreferenceStore* store = PreferenceStore::current()) store->setFloat("SPLASHDELAY", value);
}

std::string PreferenceHandler::levelCompletedKey(int levelNo) {
    // Shares its prefix with the progress key "Level"; the appended number is what keeps the two
    // apart.
    return "Level" + std::to_string(levelNo);
}

int PreferenceHandler::bestStars(int levelNo) {
    return readInRange("Stars" + std::to_string(levelNo), 0, 0, 3);
}

void PreferenceHandler::setBestStars(int levelNo, int stars) {
    // Replaces the saved count without comparing, so keeping the highest one is up to the caller.
    // Unlike coins, the value is clamped on writing too: 5 is saved as 3.
    writeInt("Stars" + std::to_string(levelNo), std::clamp(stars, 0, 3));
}

bool PreferenceHandler::GetLevelCompletedStatus(int levelNo) {
    // The override is tested before the store, so the saved flags matter only while it is off.
    if (Utilities::allLevelsUnlocked) return true;
    return readBool(levelCompletedKey(levelNo), false);
}

void PreferenceHandler::SetLevelCompletedStatus(int levelNo) {
    writeInt(levelCompletedKey(levelNo), 1);
}

bool PreferenceHandler::GetIsGamePlayedFirstTime() {
    return readBool("GAME_PLAYED_FIRST_TIME", true);
}

void PreferenceHandler::SetIsGamePlayedFirstTime(bool /*val*/) {
    writeInt("GAME_PLAYED_FIRST_TIME", 0);
}

void PreferenceHandler::SetGDPRStatus(int val) {
    writeInt("GDPR", val);
}
bool PreferenceHandler::CheckGDPRStatus() {
    return readBool("GDPR", false);
}

int PreferenceHandler::pendingReminderId() {
    return readInt("PendingReminderId", 0);
}
void PreferenceHandler::setPendingReminderId(int id) {
    writeInt("PendingReminderId", id);
}

void PreferenceHandler::SetConsentStepDone() {
    writeInt("ConsentStepDone", 1);
}
bool PreferenceHandler::IsConsentStepDone() {
    // Either key is enough. After a refusal "GDPR" is 0, so the step's own flag is what shows it
    // was finished.
    return readBool("ConsentStepDone", false) || CheckGDPRStatus();
}

bool PreferenceHandler::IsFirstLaunchOrAppUpdate() {
    PreferenceStore* store = PreferenceStore::current();
    std::string current = engine::Application::version();
    if (!store) return true;
    std::string last = store->getString("LastAppVersion", "");
    // An empty saved version means none was recorded, and it counts as new even if the current
    // version is empty as well.
    if (!last.empty() && last == current) return false;
    // Recording the version makes the answer true once per version: a later call in the same run
    // already gets false. Callers that both need the answer must share one result. Without a store
    // nothing is recorded, and each call returns true.
    store->setString("LastAppVersion", current);
    store->flush();
    return true;
}
