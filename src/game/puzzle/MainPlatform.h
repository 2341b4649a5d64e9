#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/util/EnumNames.h"
#include "game/core/PlayerMoves.h"

class Character;
class LevelData;
class Teacher;

// Tappable elements of the older level family that work with the teacher:
// pins, locked pins and planks. Releasing one plays its tween; it may wait for
// another, freeze others, switch objects and send the teacher after a child.
class MainPlatform : public engine::Component, public PlayerMoves {
public:
    enum class state { pranked = 0, win = 1, loose = 2, playerCaught = 3, neutral = 4 };

    bool isOpen = false;
    bool hasDependentPin = false;
    bool hasMoveCharacter = false;
    std::vector<engine::Ref<engine::Object>> freezePins;
    // A frozen pin no longer opens.
    bool isFreeze = false;
    bool canFreezeOther = false;
    engine::Ref<MainPlatform> dependentPin;
    bool isWin = false;
    int pinID = 0;
    engine::Ref<engine::BoxCollider> boxCollider;
    engine::Ref<engine::BoxCollider> triggerCollider;
    float animationtime = 0;
    std::vector<engine::Ref<engine::Object>> enableObjectsOnPinOpen;
    std::vector<engine::Ref<engine::Object>> disableObjectsOnPinOpen;
    bool hasDependentCharacters = false;
    std::vector<engine::Ref<Character>> dependentCharacters;
    std::vector<bool> dependentCharactersReact;
    std::vector<std::string> animatorStrings;
    // The child the teacher is sent to when it opens: the player is caught.
    engine::Ref<Character> destinedObject;
    engine::Ref<LevelData> _leveldata;
    bool canTeacherCaught = false;
    bool canSetTarget = false;
    engine::Ref<engine::Object> ObjectToSetTarget;
    engine::Ref<engine::Object> targetObj;
    bool pinRun = false;
    state platformstate = state::neutral;

    virtual void action() = 0;
    virtual void reaction() = 0;

    // Stops it taking taps; bound in data, typically to the end of its tween.
    void turnTweenOff();
    void playAnimation();
    void OnPinOpen();

    std::vector<PlayerMove> playerMoves() const override;

protected:
    void playTween();
    Teacher* teacher() const;

private:
    engine::Routine waitAndActiveAnimations(float waitTime);
};

template <>
struct engine::EnumNames<MainPlatform::state> {
    static constexpr std::array<std::pair<MainPlatform::state, std::string_view>, 5> values{{
        {MainPlatform::state::pranked, "pranked"},
        {MainPlatform::state::win, "win"},
        {MainPlatform::state::loose, "loose"},
        {MainPlatform::state::playerCaught, "playerCaught"},
        {MainPlatform::state::neutral, "neutral"},
    }};
};
