/*
 * Polls the outcome flags each frame and, once one is set, counts panelwaitTime down before
 * opening the matching panel. A win also pays the level's coins, before the interface is refreshed
 * and the panel opened. isPanelShown closes both branches afterwards, so one outcome is handled
 * per level. The background switch on the G key runs independently of all this.
 */
#include "game/level/GameManager_Old.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/input/Keyboard.h"
#include "engine/util/EnumNames.h"
#include "game/analytics/GAHandler.h"
#include "game/core/GA_Resources.h"
#include "game/core/Utilities.h"
#include "game/level/UIManager.h"
#include "game/menus/HUD.h"
#include "game/menus/LevelCompletePopup.h"
#include "game/menus/MenusManager.h"

PH_COMPONENT(GameManager_Old) {
    t.field("charactersList", &GameManager_Old::charactersList);
    t.field("isPrankDone", &GameManager_Old::isPrankDone);
    t.field("isLevelCompleted", &GameManager_Old::isLevelCompleted);
    t.field("isPlayerCaught", &GameManager_Old::isPlayerCaught);
    t.field("panelwaitTime", &GameManager_Old::panelwaitTime);
    t.field("fadingImage", &GameManager_Old::fadingImage);
    t.field("fadeOutTime", &GameManager_Old::fadeOutTime);
    t.field("Walls", &GameManager_Old::Walls);
    t.field("CinematicsPanel", &GameManager_Old::CinematicsPanel);
    t.field("cinematicMilo", &GameManager_Old::cinematicMilo);
    t.field("cinematicPia", &GameManager_Old::cinematicPia);
    t.field("isMiloCaught", &GameManager_Old::isMiloCaught);
    t.field("diffBgs", &GameManager_Old::diffBgs);
    t.field("platform", &GameManager_Old::platform);
    t.field("bgNum", &GameManager_Old::bgNum);
    t.field("isPanelShown", &GameManager_Old::isPanelShown);
    t.op("hideWalls", &GameManager_Old::hideWalls);
    t.op("turnOnCinematics", &GameManager_Old::turnOnCinematics);
    t.op("ChangeBg", &GameManager_Old::ChangeBg);
}

void GameManager_Old::onCreated() {
    if (!_instance) _instance = this;
}

void GameManager_Old::onDestroyed() {
    if (_instance == this) _instance = nullptr;
}

void GameManager_Old::onFrame() {
    const float dt = engine().time().deltaTime();
    // This runs on every frame while a flag is set, not just once, so OnOutcomeDecided has to
    // tolerate repeated calls.
    if ((isLevelCompleted || isPlayerCaught) && HUD::_instance) HUD::_instance->OnOutcomeDecided();
    // The win is tested first, so if both flags are set the level counts as won. Both branches
    // share one countdown.
    if (isLevelCompleted && !isPanelShown) {
        panelwaitTime -= dt;
        if (panelwaitTime <= 0) {
            // Read once, so the amount logged, paid and added to the popup is the same.
            const int coins = Utilities::coinsOnLevelComplete;
            GAHandler::LogResourceEvent(ResourceFlowType::Source,
                                        std::string(engine::enumName(GA_Resources::Coins)),
                                        static_cast<float>(coins), "RewardedVid", "RewardedVid");
            Utilities::AddCoins(coins);
            if (MenusManager::Instance) MenusManager::Instance->CallUpdateUI();
            if (UIManager::_instance) UIManager::_instance->showWinPanel();
            // The win popup opened just now shows these coins with its own as the level's pay.
            if (MenusManager* menus = MenusManager::Instance)
                if (auto* popup = dynamic_cast<LevelCompletePopup*>(menus->currentActivePopup.get()))
                    popup->earlierReward += coins;
            // Without this latch the coins would be paid again every frame, because panelwaitTime
            // stays at or below zero.
            isPanelShown = true;
        }
    } else if (isPlayerCaught && !isPanelShown) {
        panelwaitTime -= dt;
        if (panelwaitTime <= 0) {
            if (UIManager::_instance) UIManager::_instance->showLevelLosePanel();
            isPanelShown = true;
        }
    }
    if (engine::Keyboard::keyDownThisFrame('g')) ChangeBg();
}

void GameManager_Old::hideWalls() {
    for (auto& wall : Walls)
        if (wall) wall->setActive(false);
    if (HUD::_instance) HUD::_instance->disableHUD();
}

// Steps to the next picture and wraps round. With three pictures, presses starting from 0 give 1,
// 2, 3 and 0; at 3 there is no such picture, so the old one stays. An empty list keeps bgNum at 0
// and changes nothing.
void GameManager_Old::ChangeBg() {
    const int count = static_cast<int>(diffBgs.size());
    // The limit is tested on the value before the increment: 16 still moves on and shows index 17,
    // while 17 becomes 18 and returns without touching the sprite.
    if (bgNum < count) {
        // Past the seventeenth picture the shortcut only counts on.
        if (bgNum++ > 16) return;
    } else {
        bgNum = 0;
    }
    if (bgNum >= count || !platform) return;
    if (auto* sprite = platform->getComponent<engine::Sprite>())
        sprite->setArt(diffBgs[static_cast<std::size_t>(bgNum)]);
}
