#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "game/core/Characters.h"
#include "game/core/PlayerMoves.h"
#include "game/puzzle/PinState.h"

class PinHandler;

// A bar the player drags up or down between two limits. Holding the finger
// away from where it went down keeps the bar moving; reaching the goal end
// finishes it for the level. While it is away from its resting end it keeps
// the pins and sliders that depend on it locked.
class PinSlider : public engine::Component, public PlayerMoves {
public:
    Characters playerType = Characters::TEACHER;
    float startPosY = 0;
    float StartPositionSlider = 0;
    float dragSpeed = 0;
    float ydistanceMin = 0;
    float ydistanceMax = 0;
    bool isBeingHeld = false;
    bool reachDest = false;
    std::vector<engine::Ref<PinSlider>> preDependantSlider;
    std::vector<engine::Ref<PinSlider>> postDependantSlider;
    std::vector<engine::Ref<PinSlider>> DependentSliders;
    std::vector<engine::Ref<PinHandler>> DependentPins;
    PinState SliderState = PinState::CLOSE;
    engine::EventList onSliderReach;
    engine::EventList onDragStart;
    bool isMaxSuccess = false;
    engine::Ref<engine::Object> oldParent;
    engine::Ref<engine::Slider> slider;

    // Seconds from the first frame to picking up the carried character.
    static constexpr float kAttachDelay = 0.1f;
    // The most a listed drag holds the finger at the end, however slow the bar.
    static constexpr float kLongestHold = 5;

    void ResetPinStatus();
    void LockPin();

    float goalEnd() const { return isMaxSuccess ? ydistanceMax : ydistanceMin; }
    float restingEnd() const { return isMaxSuccess ? ydistanceMin : ydistanceMax; }
    bool atRest() const;
    // The character riding on the bar now, or null.
    engine::Object* carried() const { return carried_.get(); }

    void onFirstFrame() override;
    void onPointerPressed(const engine::PointerEvent& event) override;
    void onPointerDragged(const engine::PointerEvent& event) override;
    void onPointerReleased(const engine::PointerEvent& event) override;
    std::vector<PlayerMove> playerMoves() const override;
    void checkAuthoring(engine::AuthoringCheck& check) const override;

private:
    engine::Routine StartRoutine();
    void LockDepandentSliders();
    void UnLockDepandentSliders();
    void IsReachCheck();
    bool CanOpenPin() const;
    // How long a finger held at an end takes to bring the bar there.
    float secondsToCross() const;

    engine::Ref<engine::Object> carried_;
    bool attached_ = false;
    // A press the slider took; drags without one (a blocked press) do nothing.
    bool pressed_ = false;
};
