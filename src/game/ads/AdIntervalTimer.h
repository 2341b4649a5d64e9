#pragma once

#include "engine/core/Component.h"

// Counts gameplay seconds since the last level-end interstitial for AdPacing, which keeps the
// total across levels within a run.
class AdIntervalTimer : public engine::Component {
public:
    float timer = 0;
    bool isTimerPaused = false;

    // Counts scaled frame time for as long as the component lives, so a
    // frozen game (pause, spinner) adds nothing.
    engine::Routine StartTimer();
    void StartADTimer();
    void PauseTimer();
    void ResumeTimer();
    void ResetTimerOnAd();

    void onFirstFrame() override;

private:
    engine::RoutineHandle counting_;
};
