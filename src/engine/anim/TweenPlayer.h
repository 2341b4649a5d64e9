#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/anim/TweenHandle.h"
#include "engine/anim/TweenStep.h"

namespace engine {

// A sequence of tweens configured on an object in data, played one step after
// another (each step's delay counted from the end of the one before).
class TweenPlayer : public Component {
public:
    std::vector<TweenStep> steps;
    // Passes through the whole sequence; -1 plays it for ever.
    int loops = 1;
    bool playOnEnable = false;
    bool unscaledTime = false;
    // Invoked once the last pass ends; never for a player that loops for ever.
    EventList onComplete;

    // From the first step, wherever the object is; a running play starts over.
    void Play();
    // Leaves the object where it is; onComplete is not invoked.
    void Stop();
    // False as well once something else stopped its tween (Tweens::stopAll).
    bool isPlaying() const { return playing_ && current_.active(); }
    // The step running now, or -1.
    int currentStep() const { return isPlaying() ? step_ : -1; }

    void onBecameActive() override;

private:
    void startStep();
    void stepDone();
    void finish();

    bool playing_ = false;
    int step_ = 0;
    int pass_ = 0;
    // Tells the completion of a step from an earlier play apart from the current one.
    unsigned run_ = 0;
    TweenHandle current_;
};

}  // namespace engine
