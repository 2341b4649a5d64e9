#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/util/EnumNames.h"
#include "game/core/PlayerMoves.h"

class LevelData;
class MainCharacter;

// A tappable pin, locked pin, plank or pendulum of the older level family that
// works with the three-role characters: opening it can drop a floor, send the
// teacher after a child and decide whether she is pranked or may catch one.
class Platform : public engine::Component, public PlayerMoves {
public:
    enum class platformType { Pin = 0, LockedPin = 1, plank = 2, pendulum = 3 };
    enum class platformState { Pranked = 0, Lose = 1, Win = 2, neutral = 3 };

    platformState _platfomstate = platformState::neutral;
    platformType _platformType = platformType::Pin;
    // Read by the characters standing on it.
    bool isOpen = false;
    bool hasAuthority = false;
    float coolDownTime = 0.5f;
    float tmpCoolTime = 0;
    engine::Ref<Platform> dependentPin;
    std::string animatorString;
    bool isPrankDependent = false;
    bool hasDependentPin = false;
    bool hasDependentCharacters = false;
    std::vector<engine::Ref<MainCharacter>> dependentCharacters;
    std::vector<std::string> animatorStrings;
    // The child the teacher is sent to when it opens.
    engine::Ref<MainCharacter> linkedSceneObject;
    engine::Ref<LevelData> _leveldata;
    engine::Ref<engine::Object> dependentFloor;
    engine::Ref<engine::Animator> _anim;

    // Stops it taking taps; bound in data, typically to the end of its tween.
    void turnTweenOff();

    void onCreated() override;
    void onPointerReleased(const engine::PointerEvent& event) override;
    std::vector<PlayerMove> playerMoves() const override;

private:
    engine::Routine waitAndActiveAnimations(float waitTime);
    engine::Routine waitAndChangeCharacter(float waitTime);
    engine::Routine waitAndCheckForCaught(float waitTime);
    MainCharacter* teacher() const;
};

template <>
struct engine::EnumNames<Platform::platformType> {
    static constexpr std::array<std::pair<Platform::platformType, std::string_view>, 4> values{{
        {Platform::platformType::Pin, "Pin"},
        {Platform::platformType::LockedPin, "LockedPin"},
        {Platform::platformType::plank, "plank"},
        {Platform::platformType::pendulum, "pendulum"},
    }};
};

template <>
struct engine::EnumNames<Platform::platformState> {
    static constexpr std::array<std::pair<Platform::platformState, std::string_view>, 4> values{{
        {Platform::platformState::Pranked, "Pranked"},
        {Platform::platformState::Lose, "Lose"},
        {Platform::platformState::Win, "Win"},
        {Platform::platformState::neutral, "neutral"},
    }};
};
