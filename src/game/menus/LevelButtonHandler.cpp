/*
 * Wires one level button and dresses it on its first frame. The saved level from PreferenceHandler
 * is compared with levelNo once, and the result decides the picture, marks, stars, padlock and
 * whether the button takes a tap. A tap on an open level stores the choice in Utilities and then
 * moves the game to LOADING. A tap on the padlock goes up the object tree to the enclosing
 * LevelSelectionPopup, which shows the notice.
 */
#include "game/menus/LevelButtonHandler.h"

#include "game/menus/LevelSelectionPopup.h"

#include "game/analytics/GAHandler.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/menus/ButtonClick.h"
#include "engine/ui/Button.h"
#include "engine/core/Registry.h"

PH_COMPONENT(LevelButtonHandler) {
    t.field("levelNo", &LevelButtonHandler::levelNo);
    t.field("levelToLoad", &LevelButtonHandler::levelToLoad);
    t.field("isSpecialLevel", &LevelButtonHandler::isSpecialLevel);
    t.field("levelNoTxt", &LevelButtonHandler::levelNoTxt);
    t.field("iconImage", &LevelButtonHandler::iconImage);
    t.field("tick", &LevelButtonHandler::tick);
    t.field("spinner", &LevelButtonHandler::spinner);
    t.field("lockedSprite", &LevelButtonHandler::lockedSprite);
    t.field("unlockedSprite", &LevelButtonHandler::unlockedSprite);
    t.field("currentSprite", &LevelButtonHandler::currentSprite);
    t.field("GreenStar", &LevelButtonHandler::GreenStar);
    t.field("OrangeStars", &LevelButtonHandler::OrangeStars);
    t.field("lockMark", &LevelButtonHandler::lockMark);
    t.field("earnedStarsRow", &LevelButtonHandler::earnedStarsRow);
    t.field("earnedStars", &LevelButtonHandler::earnedStars);
    t.op("OnButtonPressed", &LevelButtonHandler::OnButtonPressed);
    t.op("OnLockedPressed", &LevelButtonHandler::OnLockedPressed);
}

namespace {

// An absent (null) part is left alone; "keep" leaves a present one as it is.
enum class Show { hide, show, keep };

void apply(const engine::Ref<engine::Object>& object, Show show) {
    if (object && show != Show::keep) object->setActive(show == Show::show);
}

}  // namespace

void LevelButtonHandler::onFirstFrame() {
    if (levelNoTxt) levelNoTxt->SetText(std::to_string(levelNo));

    auto* button = object().getComponent<engine::Button>();
    if (button) {
        // Earlier listeners are dropped so that one tap runs OnButtonPressed once. The lambda
        // keeps a Ref and tests it before the call instead of using a bare this.
        button->onClick.removeAllListeners();
        engine::Ref<LevelButtonHandler> self(this);
        button->onClick.addListener([self] {
            if (self) self->OnButtonPressed();
        });
    }

    if (lockMark)
        if (auto* lockButton = lockMark->getComponent<engine::Button>()) {
            lockButton->onClick.removeAllListeners();
            engine::Ref<LevelButtonHandler> self(this);
            lockButton->onClick.addListener([self] {
                if (self) self->OnLockedPressed();
            });
        }

    const int saved = PreferenceHandler::currentLevel();
    if (isSpecialLevel) {
        // A special level opens one step later than an ordinary one: with levelNo 5 and a saved
        // level of 5 it is disabled. The return below leaves its pictures, stars and padlock
        // untouched.
        if (saved <= levelNo && button) button->interactable = false;
        return;
    }

    struct Look {
        const engine::SpriteArt* picture;
        Show number, tickMark, spinnerMark, green, orange;
        bool interactable;
    };
    // Locked is the default. With a saved level of 5, button 4 becomes completed, 5 current, and 6
    // stays locked.
    Look look{&lockedSprite, Show::hide, Show::hide, Show::hide, Show::hide, Show::hide, false};
    if (levelNo < saved)
        look = {&unlockedSprite, Show::hide, Show::show, Show::hide, Show::show, Show::keep, true};
    else if (levelNo == saved && levelNo <= Utilities::TOTAL_LEVELS)
        // Not played to its end yet: no tick and no stars, only the marker.
        look = {&currentSprite, Show::show, Show::hide, Show::show, Show::hide, Show::hide, true};

    if (iconImage) iconImage->setArt(*look.picture);
    if (levelNoTxt) levelNoTxt->object().setActive(look.number == Show::show);
    apply(tick, look.tickMark);
    apply(spinner, look.spinnerMark);
    apply(GreenStar, look.green);
    apply(OrangeStars, look.orange);
    if (button) button->interactable = look.interactable;
    // The padlock shows exactly when the look is not interactable, so it must follow the same
    // flag.
    if (lockMark) lockMark->setActive(!look.interactable);
    const bool completed = levelNo < saved;
    apply(earnedStarsRow, completed ? Show::show : Show::hide);
    const int stars = completed ? PreferenceHandler::bestStars(levelNo) : 0;
    // With 2 stars, indexes 0 and 1 are lit and the rest switched off; an uncompleted level has 0,
    // which clears the row.
    for (std::size_t i = 0; i < earnedStars.size(); ++i)
        if (earnedStars[i]) earnedStars[i]->setActive(static_cast<int>(i) < stars);
}

void LevelButtonHandler::OnLockedPressed() {
    ButtonClick::play();
    // The nearest ancestor with the popup answers; without one the tap only clicks.
    for (engine::Object* o = object().parent(); o; o = o->parent())
        if (auto* popup = o->getComponent<LevelSelectionPopup>()) {
            popup->ShowLockedNotice(levelNo);
            return;
        }
}

void LevelButtonHandler::OnButtonPressed() {
    ButtonClick::play();
    // The level and the scene path must be set before the state changes, because LoadingPopup
    // loads that path. levelNo picks the level; levelToLoad only names the event.
    Utilities::currentSelectedLevel = levelNo;
    Utilities::nextSceneToLoadPath = Utilities::GAMEPLAY_SCENE_PATH;
    GAHandler::LogDesignEvent("MainMenu:LevelScreen:Level" + std::to_string(levelToLoad) + "Tap");
    if (GameStateManager::Instance) GameStateManager::Instance->ChangeGameState(GameState::LOADING);
}
