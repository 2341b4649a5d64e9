#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/util/EnumNames.h"

class Character;
class LevelData;
class Teacher;

// Ends a level of the older family when the boy (tag "Player") or an NPC (tag
// "NPC") walks in: objects switch on, the characters react, and two seconds
// later the manager is told the outcome. It starts its NPCs when switched on.
class DetectionCube : public engine::Component {
public:
    enum class CubeType { Loose = 0, Win = 1, playerloose = 2 };

    bool once = false;
    engine::Ref<LevelData> _leveldata;
    std::vector<engine::Ref<engine::Object>> enableObjectOnPlayerTriggerEnter;
    std::vector<engine::Ref<Character>> winEndAnimations;
    std::vector<engine::Ref<Character>> looseEndAnimations;
    std::vector<engine::Ref<Character>> assositedNPCs;
    float NPCreactionTime = 0;
    engine::Ref<Teacher> _teacherCharacter;
    CubeType detectionType = CubeType::Loose;

    // Target of the delayed call of this name.
    void LevelEnd();

    void onBecameActive() override;
    void onTriggerEntered3D(const engine::Contact& contact) override;

private:
    engine::Routine waitAndAct(float waitTime);
    void playerEntered();
    void npcEntered();
    void enableObjects();
};

template <>
struct engine::EnumNames<DetectionCube::CubeType> {
    static constexpr std::array<std::pair<DetectionCube::CubeType, std::string_view>, 3> values{{
        {DetectionCube::CubeType::Loose, "Loose"},
        {DetectionCube::CubeType::Win, "Win"},
        {DetectionCube::CubeType::playerloose, "playerloose"},
    }};
};
