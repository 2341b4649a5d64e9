#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/draw/Sprite.h"
#include "engine/draw/SpriteArt.h"

// Outcome keeper of the older level family: its characters and puzzle objects
// set the flags, and after the level's delay this turns them into the result
// state and pays the level's coins.
class GameManager_Old : public engine::Component {
public:
    static inline GameManager_Old* _instance = nullptr;

    std::vector<engine::Ref<engine::Object>> charactersList;
    // Puzzle objects act only while it is false; only data ever sets it.
    bool isPrankDone = false;
    bool isLevelCompleted = false;
    bool isPlayerCaught = false;
    // Counted down in game time once an outcome flag is set.
    float panelwaitTime = 0;
    engine::Ref<engine::Object> fadingImage;
    float fadeOutTime = 0;
    std::vector<engine::Ref<engine::Object>> Walls;
    engine::Ref<engine::Object> CinematicsPanel;
    engine::Ref<engine::Object> cinematicMilo;
    engine::Ref<engine::Object> cinematicPia;
    bool isMiloCaught = false;
    std::vector<engine::SpriteArt> diffBgs;
    engine::Ref<engine::Object> platform;
    int bgNum = 0;
    bool isPanelShown = false;

    void hideWalls();
    void turnOnCinematics() {}
    void ChangeBg();

    void onCreated() override;
    void onFrame() override;
    void onDestroyed() override;
};
