#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// Result screens of the older level family.
class UIManager : public engine::Component {
public:
    static inline UIManager* _instance = nullptr;

    engine::Ref<engine::Object> levelFailPanel;
    engine::Ref<engine::Object> levelWinPanel;

    // The level won stays the selected level: the level-complete popup records
    // it, pays on it and moves on from it when the player leaves.
    void showWinPanel();
    void showLevelLosePanel();
    void ReloadLevel();

    void onCreated() override;
    void onDestroyed() override;
};
