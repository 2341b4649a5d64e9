#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "game/core/PlayerMoves.h"
#include "game/puzzle/PinRefusalCue.h"
#include "game/puzzle/PinState.h"

// A pin the player pulls by releasing the pointer on it. It may need other
// pins open first, and opening it locks the pins that must stay in place.
class PinHandler : public engine::Component, public PlayerMoves {
public:
    int pinID = 0;
    float openPinTime = 1;
    engine::Vec3 openPosition;
    engine::Vec3 shakePosition;
    std::vector<engine::Ref<PinHandler>> preDependantPins;
    std::vector<engine::Ref<PinHandler>> postDependantPins;
    PinState pinState = PinState::CLOSE;
    engine::EventList OnPinOpened;
    float delayTime = 1;
    engine::EventList OnPinOpenedEventDelay;

    static constexpr float kShakeSeconds = 0.5f;

    void ResetPinStatus();
    void DelayResetPinStatus(float delay);
    void LockPin();

    // Target of the delayed call of this name; public only so it can be called by name.
    void OpenPinDelayEvent();

    void onPointerReleased(const engine::PointerEvent& event) override;
    void onFrame() override;
    std::vector<PlayerMove> playerMoves() const override;
    const PinRefusalCue& refusalCue() const { return refusalCue_; }

private:
    bool CanOpenPin() const;
    // The loading panel, the overlay or a widget under the pointer keeps the pin out of play.
    bool inputBlocked() const;
    void MovePin();

    PinRefusalCue refusalCue_;
    bool pulled_ = false;
};
