#include "game/core/PreferenceHandler.h"

#include "game/core/Utilities.h"
#include "engine/device/Application.h"
#include "engine/data/PreferenceStore.h"

namespace {

using engine::PreferenceStore;

int readInt(std::string_view key, int defaultValue) {
    PreferenceStore* store = PreferenceStore::current();
    return store ? store->getInt(key, defaultValue) : defaultValue;
}

void writeInt(std::string_view key, int value) {
    if (PreferenceStore* store = PreferenceStore::current()) store->setInt(key, value);
}

bool readBool(std::string_view key, bool defaultValue) {
    return readInt(key, defaultValue ? 1 : 0) == 1;
}

void writeBool(std::string_view key, bool value) {
    writeInt(key, value ? 1 : 0);
}

}  // namespace

int PreferenceHandler::currentLevel() {
    return readInt("Level", 1);
}
void PreferenceHandler::setCurrentLevel(int value) {
    writeInt("Level", value);
}

int PreferenceHandler::coins() {
    return readInt("Coins", 0);
}
void PreferenceHandler::setCoins(int value) {
    writeInt("Coins", value);
}

std::string PreferenceHandler::tutorialKey() {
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
    return store ? store->getFloat("SPLASHDELAY", 10.0f) : 10.0f;
}

void PreferenceHandler::setSplashSceneTransisionDelay(float value) {
    if (PreferenceStore* store = PreferenceStore::current()) store->setFloat("SPLASHDELAY", value);
}

std::string PreferenceHandler::levelCompletedKey(int levelNo) {
    return "Level" + std::to_string(levelNo);
}

bool PreferenceHandler::GetLevelCompletedStatus(int levelNo) {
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

void PreferenceHandler::SetConsentStepDone() {
    writeInt("ConsentStepDone", 1);
}
bool PreferenceHandler::IsConsentStepDone() {
    return readBool("ConsentStepDone", false) || CheckGDPRStatus();
}

bool PreferenceHandler::IsFirstLaunchOrAppUpdate() {
    PreferenceStore* store = PreferenceStore::current();
    std::string current = engine::Application::version();
    if (!store) return true;
    std::string last = store->getString("LastAppVersion", "");
    if (!last.empty() && last == current) return false;
    store->setString("LastAppVersion", current);
    store->flush();
    return true;
}
