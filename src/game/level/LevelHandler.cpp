/*
 * Sets a level template up on its first frame and carries its outcome to the GameplayManager. A
 * win or loss passes straight to its Finish method, or, when an advert is due, through a chain of
 * delayed calls: spinner on, advert, spinner off, Finish. The win and loss chains are separate
 * methods with the same steps, so the outcome needs no field of its own while the advert plays.
 * The managers are reached through the References and HUD singletons, and each use tolerates their
 * absence.
 */
#include "game/level/LevelHandler.h"

#include <string>

#include "game/ads/AdIntervalTimer.h"
#include "game/ads/AdPacing.h"
#include "game/ads/AdmobAdManager.h"
#include "game/analytics/GAHandler.h"
#include "game/audio/TeacherDialogueHandler.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/level/FeedbackEffects.h"
#include "game/level/GameplayManager.h"
#include "game/level/References.h"
#include "game/menus/HUD.h"
#include "engine/util/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/util/EnumNames.h"

PH_COMPONENT(LevelHandler) {
    t.field("objectiveText", &LevelHandler::objectiveText);
    t.field("EnvironmentInLevel", &LevelHandler::EnvironmentInLevel);
    t.field("charactersInLevel", &LevelHandler::charactersInLevel);
    t.field("isTutorialLevel", &LevelHandler::isTutorialLevel);
    t.field("tutorialObject", &LevelHandler::tutorialObject);
    t.field("charactersInVarientLevel", &LevelHandler::charactersInVarientLevel);
    t.field("varientLevelObject", &LevelHandler::varientLevelObject);
    t.field("intendedSolutions", &LevelHandler::intendedSolutions);
    t.op("LevelComplete", &LevelHandler::LevelComplete);
    t.op("LevelFailed", &LevelHandler::LevelFailed);
    t.op("DisableHud", &LevelHandler::DisableHud);
    t.op("DisableDialogues", &LevelHandler::DisableDialogues);
    t.op("ShowIAdForComp", &LevelHandler::ShowIAdForComp);
    t.op("CloseLoadingComp", &LevelHandler::CloseLoadingComp);
    t.op("ShowIAdForFail", &LevelHandler::ShowIAdForFail);
    t.op("CloseLoadingfail", &LevelHandler::CloseLoadingfail);
    t.op("HudDisable", &LevelHandler::HudDisable);
}

namespace {

// These two waits add up: an outcome with an advert reaches its result 1.0 + 1.5 = 2.5 after it
// was decided, against at once without one.
constexpr float kInterstitialDelay = 1.0f;
constexpr float kSpinnerAfterInterstitial = 1.5f;

// Null when the scene's References is not claimed or names no manager. References gives up its
// claim when it goes inactive, so a delayed call must look the manager up again rather than keep
// the pointer.
GameplayManager* gameplayManager() {
    return References::Instance ? References::Instance->gameplayManager.get() : nullptr;
}

// The pacing clock hangs off the HUD, not off References, so it can be missing while the manager
// is there.
AdIntervalTimer* pacingTimer() {
    return HUD::_instance ? HUD::_instance->adIntervalTimer.get() : nullptr;
}

void setSpinner(bool shown) {
    if (HUD::_instance && HUD::_instance->AdLoading) HUD::_instance->AdLoading->setActive(shown);
}

void pauseTimer() {
    if (AdIntervalTimer* timer = pacingTimer()) timer->PauseTimer();
}

// The caller supplies the leading colon: on level 7, ":TutorialShow" gives
// "Gameplay:Level7:TutorialShow".
std::string levelEvent(const char* what) {
    return "Gameplay:Level" + std::to_string(Utilities::currentSelectedLevel) + what;
}

}  // namespace

void LevelHandler::onFirstFrame() {
    PlaceCharacters(charactersInLevel);
    if (tutorialObject) {
        // The object is switched off as well as on here, so a template saved with it active still
        // hides it once the tutorial has been completed.
        const bool shown = isTutorialLevel && !PreferenceHandler::isTutorialCompleted();
        if (shown) GAHandler::LogDesignEvent(levelEvent(":TutorialShow"));
        tutorialObject->setActive(shown);
    }
    // Runs after the normal placement, so a character in both lists ends at its variant start
    // point, while one only in the normal list stays where that list put it.
    if (Utilities::currentSelectedLevel == 1 && Utilities::showLevel1Varient) {
        PlaceCharacters(charactersInVarientLevel);
        if (varientLevelObject) varientLevelObject->setActive(true);
    }
    if (GameplayManager* manager = gameplayManager())
        manager->EnvironmentHanderler(EnvironmentInLevel);
}

// Works on the scene's permanent characters, not on copies. Characters that the list leaves out
// are not touched, and are not switched off either.
void LevelHandler::PlaceCharacters(const std::vector<CharacterInitData>& characters) {
    if (!References::Instance) return;
    for (const CharacterInitData& data : characters) {
        engine::Object* character =
            References::Instance->character(static_cast<int>(data.character));
        if (!character) continue;
        character->setActive(true);
        // Without a start point the character is still shown, at the place it already had.
        if (!data.startPoint) continue;
        const engine::Transform& start = data.startPoint->transform();
        // The local position is copied number for number, so it is read relative to the
        // character's own parent, not the start point's.
        character->transform().setLocalPosition(start.localPosition());
        character->transform().setRotation(start.rotation());
    }
}

// The advert step is a template argument because invoke takes its method that way; it lets the win
// and the loss share one decision. On true the caller must not finish the level itself, as the
// delayed chain will.
template <void (LevelHandler::*Show)()>
bool LevelHandler::OfferInterstitial() {
    switch (AdPacing::atLevelEnd(AdmobAdManager::Instance)) {
    case AdPacing::AtLevelEnd::NotOffered:
        return false;
    case AdPacing::AtLevelEnd::Show:
        setSpinner(true);
        invoke<Show>(kInterstitialDelay);
        return true;
    case AdPacing::AtLevelEnd::NotYet:
        break;
    }
    // Reached only from NotYet: the clock stops while the result is up. The Show path pauses it
    // later, in ShowInterstitialNow, and NotOffered leaves it running.
    pauseTimer();
    return false;
}

// The clock is reset and paused even when there is no advert manager to show anything, so the
// chain behaves the same either way.
void LevelHandler::ShowInterstitialNow() {
    engine::Log::info("GT >> showIdone");
    if (AdmobAdManager::Instance) AdmobAdManager::Instance->ShowInterstitial();
    if (AdIntervalTimer* timer = pacingTimer()) {
        timer->ResetTimerOnAd();
        timer->PauseTimer();
    }
}

void LevelHandler::LevelComplete() {
    if (outcomeStarted_) return;
    // Set before the calls below, so that an outcome raised from inside one of them is already
    // turned away.
    outcomeStarted_ = true;
    if (HUD::_instance) HUD::_instance->OnOutcomeDecided();
    FeedbackEffects::Celebrate();
    if (!OfferInterstitial<&LevelHandler::ShowIAdForComp>()) FinishComplete();
}

void LevelHandler::LevelFailed() {
    if (outcomeStarted_) return;
    outcomeStarted_ = true;
    if (HUD::_instance) HUD::_instance->OnOutcomeDecided();
    // As for a win, but without the celebration. The flag is shared by both outcomes, so a loss
    // after a win is dropped, and the reverse.
    if (!OfferInterstitial<&LevelHandler::ShowIAdForFail>()) FinishFail();
}

void LevelHandler::ShowIAdForComp() {
    ShowInterstitialNow();
    // The wait is counted from the call that shows the advert. Nothing here listens for the advert
    // being closed.
    invoke<&LevelHandler::CloseLoadingComp>(kSpinnerAfterInterstitial);
}

void LevelHandler::ShowIAdForFail() {
    ShowInterstitialNow();
    invoke<&LevelHandler::CloseLoadingfail>(kSpinnerAfterInterstitial);
}

void LevelHandler::CloseLoadingComp() {
    setSpinner(false);
    FinishComplete();
}

void LevelHandler::CloseLoadingfail() {
    setSpinner(false);
    FinishFail();
}

void LevelHandler::FinishComplete() {
    // Only a win completes the tutorial. The stored flag makes this a one-time step: replaying the
    // tutorial level logs no second event and, from onFirstFrame, shows no tutorial object.
    if (isTutorialLevel && !PreferenceHandler::isTutorialCompleted()) {
        GAHandler::LogDesignEvent(levelEvent(":TutorialComplete"));
        PreferenceHandler::setIsTutorialCompleted(true);
    }
    if (GameplayManager* manager = gameplayManager()) manager->OnLevelComplete();
}

void LevelHandler::FinishFail() {
    // The argument is isDetected: a loss that comes through this handler is reported as
    // undetected.
    if (GameplayManager* manager = gameplayManager()) manager->OnLevelFailed(false);
}

// Despite the name, what follows after the given time is the manager's level-end camera; no HUD
// object is switched off here.
void LevelHandler::DisableHud(float time) {
    invoke<&LevelHandler::HudDisable>(time);
}

void LevelHandler::HudDisable() {
    if (GameplayManager* manager = gameplayManager()) manager->ShowLevelEndCamera();
}

void LevelHandler::DisableDialogues() {
    if (References::Instance && References::Instance->TeacherDialogueHandler)
        References::Instance->TeacherDialogueHandler->setEnabled(false);
}

// Reports at authoring time what PlaceCharacters passes over silently in play. If the gameplay
// scene or its References cannot be found, there is nothing to compare with and no error is
// raised.
void LevelHandler::checkAuthoring(engine::AuthoringCheck& check) const {
    // The characters a template places are the gameplay scene's, by index.
    const std::vector<engine::Object*>* scene = check.scene(Utilities::GAMEPLAY_SCENE_PATH);
    if (!scene) return;
    const References* refs = nullptr;
    for (engine::Object* root : *scene)
        if ((refs = root->getComponentInChildren<References>(true))) break;
    if (!refs) return;
    auto checkList = [&](const std::vector<CharacterInitData>& list, const char* field) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const int index = static_cast<int>(list[i].character);
            // The path names the list and the zero-based entry: a bad character in the second
            // entry is reported at "charactersInLevel/1/character".
            const std::string at = std::string(field) + "/" + std::to_string(i);
            if (index < 0 || !refs->character(index))
                check.error("the gameplay scene has no character " +
                                std::string(engine::enumName(list[i].character)),
                            at + "/character");
            if (!list[i].startPoint) check.error("a placed character needs a start point", at + "/startPoint");
        }
    };
    checkList(charactersInLevel, "charactersInLevel");
    checkList(charactersInVarientLevel, "charactersInVarientLevel");
}
