#pragma once

#include <string>

#include "game/menus/PopupBase.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

// The level map: one button per level, made from one button template.
class LevelSelectionPopup : public PopupBase {
public:
    engine::Ref<engine::Text> coinsTxt;
    // The container the level buttons are created in.
    engine::Ref<engine::Object> lvlBtnPlaceholder;
    // Template path of one level button (it carries a LevelButtonHandler).
    std::string levelBtn = "Prefabs/UI/LevelButton";
    // Says when a locked level opens, for a while after its padlock is tapped.
    engine::Ref<engine::Text> lockedNotice;
    float lockedNoticeSeconds = 2.5f;

    static std::string LockedNoticeFor(int levelNo);
    void ShowLockedNotice(int levelNo);

    void OnButtonClick(const std::string& btnEvent);
    void UpdateUI() override;

    void onFirstFrame() override;

private:
    engine::Routine HideLockedNotice();
    engine::RoutineHandle noticeRoutine_;
};
