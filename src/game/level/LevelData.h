#pragma once

#include <string>
#include <vector>

#include "engine/draw/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

// The per-template record of the older level family.
class LevelData : public engine::Component {
public:
    std::string levelName;
    // The line the HUD shows when the level starts, as the newer family's handler has it.
    std::string objectiveText;
    engine::Ref<engine::Camera> mainCam;
    engine::Ref<engine::Camera> timelineCam;
    engine::Ref<engine::Object> teacherCharacter;
    engine::Ref<engine::Object> Milo;
    engine::Ref<engine::Object> Pia;
    engine::Ref<engine::Object> objectToHide;
    engine::Ref<engine::Object> levelCompleteEffect;
    engine::Ref<engine::Object> prankPoint;
    std::vector<engine::Ref<engine::Object>> levelPins;
    bool isTeacherEndpointRight = false;
    float panelShowTime = 0;
    engine::Ref<engine::Object> targetplayer;
    // As the newer family's handler has them: the ways the level is meant to be
    // won, each the player's moves in order; empty: any win is meant.
    std::vector<std::string> intendedSolutions;

    void onFirstFrame() override;
};
