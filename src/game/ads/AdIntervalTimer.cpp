/*
 * Keeps the play clock: a routine adds each frame's time to a local count and writes it through to
 * AdPacing, where it outlasts this component. The first frame and every start read the stored
 * total back, so counting continues where it stopped. Pausing only skips the addition.
 */
#include "game/ads/AdIntervalTimer.h"

#include "game/ads/AdPacing.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

PH_COMPONENT(AdIntervalTimer) {
    t.field("timer", &AdIntervalTimer::timer);
    t.field("isTimerPaused", &AdIntervalTimer::isTimerPaused);
    t.op("StartADTimer", &AdIntervalTimer::StartADTimer);
    t.op("PauseTimer", &AdIntervalTimer::PauseTimer);
    t.op("ResumeTimer", &AdIntervalTimer::ResumeTimer);
    t.op("ResetTimerOnAd", &AdIntervalTimer::ResetTimerOnAd);
}

void AdIntervalTimer::onFirstFrame() {
    timer = AdPacing::playSeconds();
}

engine::Routine AdIntervalTimer::StartTimer() {
    timer = AdPacing::playSeconds();
    for (;;) {
        if (!isTimerPaused) {
            timer += engine().time().deltaTime();
            AdPacing::setPlaySeconds(timer);
        }
        co_await engine::NextFrame{};
    }
}

void AdIntervalTimer::StartADTimer() {
    isTimerPaused = false;
    // A second start would count every frame twice.
    stopRoutine(counting_);
    counting_ = startRoutine(StartTimer());
}

void AdIntervalTimer::PauseTimer() {
    isTimerPaused = true;
}

void AdIntervalTimer::ResumeTimer() {
    isTimerPaused = false;
}

void AdIntervalTimer::ResetTimerOnAd() {
    // Both copies are cleared, since the routine would write an old local count back on its next
    // frame.
    timer = 0;
    AdPacing::setPlaySeconds(0);
}
