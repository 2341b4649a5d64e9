/*
 * Fills the level map when it opens and explains locked levels. The first frame shows the coin
 * balance, then creates the buttons from level 2 up and gives each its number. ShowLockedNotice
 * puts up a text and starts HideLockedNotice to take it down later; noticeRoutine_ holds the one
 * running timer that the two share.
 */
#include "game/menus/LevelSelectionPopup.h"

#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/menus/ButtonClick.h"
#include "game/menus/LevelButtonHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

PH_COMPONENT(LevelSelectionPopup) {
    t.inherit<PopupBase>();
    t.field("coinsTxt", &LevelSelectionPopup::coinsTxt);
    t.field("lvlBtnPlaceholder", &LevelSelectionPopup::lvlBtnPlaceholder);
    t.field("levelBtn", &LevelSelectionPopup::levelBtn);
    t.field("lockedNotice", &LevelSelectionPopup::lockedNotice);
    t.field("lockedNoticeSeconds", &LevelSelectionPopup::lockedNoticeSeconds);
    t.op("OnButtonClick", &LevelSelectionPopup::OnButtonClick);
}

void LevelSelectionPopup::onFirstFrame() {
    UpdateUI();
    // Level 1 has a button of its own in the template.
    for (int levelNo = 2; levelNo <= Utilities::TOTAL_LEVELS; ++levelNo) {
        engine::Object* button = engine().instantiate(levelBtn, lvlBtnPlaceholder.get());
        if (!button) return;  // the loader has said why
        button->setName("Level" + std::to_string(levelNo));
        // A template without the handler still gives a named button, but one that carries no level
        // number.
        if (auto* handler = button->getComponent<LevelButtonHandler>()) handler->levelNo = levelNo;
    }
}

std::string LevelSelectionPopup::LockedNoticeFor(int levelNo) {
    // Level 1 has no level before it, so it gets an empty text. Level 5 gives "Level 5 opens after
    // you finish level 4".
    if (levelNo <= 1) return {};
    return "Level " + std::to_string(levelNo) + " opens after you finish level " +
           std::to_string(levelNo - 1);
}

void LevelSelectionPopup::ShowLockedNotice(int levelNo) {
    if (!lockedNotice) return;
    lockedNotice->SetText(LockedNoticeFor(levelNo));
    lockedNotice->object().setActive(true);
    // Restarts the wait on a repeated tap. With 2.5 seconds, a second tap at 2.0 would otherwise
    // see its notice vanish half a second later.
    if (noticeRoutine_) stopRoutine(noticeRoutine_);
    noticeRoutine_ = startRoutine(HideLockedNotice());
}

engine::Routine LevelSelectionPopup::HideLockedNotice() {
    co_await engine::WaitSeconds{lockedNoticeSeconds};
    if (lockedNotice) lockedNotice->object().setActive(false);
    // Forgets the finished routine, so the next notice does not try to stop it.
    noticeRoutine_ = {};
}

void LevelSelectionPopup::UpdateUI() {
    if (coinsTxt) coinsTxt->SetText(std::to_string(PreferenceHandler::coins()));
}

void LevelSelectionPopup::OnButtonClick(const std::string& btnEvent) {
    ButtonClick::play();
    if (btnEvent == "close") OnBackButtonPressed();
}
