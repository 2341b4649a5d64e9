/*
 * Plays a list of configured tweens on the component's own object, one after another. Play()
 * resets the position and calls startStep(), which asks the Tweens system for a tween and hangs
 * stepDone() on its completion; stepDone() then starts the next step, begins another pass or calls
 * finish(). No per-frame code is needed here, since the tween system drives the chain. Play() and
 * Stop() both kill the running tween and raise run_, which makes callbacks from an earlier play
 * harmless.
 */
#include "engine/anim/TweenPlayer.h"

#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/Registry.h"
#include "engine/anim/Tweens.h"

namespace engine {

PH_COMPONENT(TweenPlayer) {
    t.field("steps", &TweenPlayer::steps);
    t.field("loops", &TweenPlayer::loops);
    t.field("playOnEnable", &TweenPlayer::playOnEnable);
    t.field("unscaledTime", &TweenPlayer::unscaledTime);
    t.field("onComplete", &TweenPlayer::onComplete);
    t.op("Play", &TweenPlayer::Play);
    t.op("Stop", &TweenPlayer::Stop);
}

void TweenPlayer::onBecameActive() {
    if (playOnEnable) Play();
}

void TweenPlayer::Play() {
    current_.kill();
    ++run_;
    if (!Tweens::of(engine())) {
        Log::warning("TweenPlayer on " + object().path() + ": no tween system is installed");
        playing_ = false;
        return;
    }
    playing_ = true;
    step_ = 0;
    pass_ = 0;
    if (steps.empty()) {
        finish();
        return;
    }
    startStep();
}

void TweenPlayer::Stop() {
    current_.kill();
    ++run_;
    playing_ = false;
}

void TweenPlayer::startStep() {
    Tweens* tweens = Tweens::of(engine());
    if (!tweens) return;
    const TweenStep& s = steps[static_cast<std::size_t>(step_)];
    Object& o = object();
    TweenHandle h;
    switch (s.kind) {
        case TweenStepKind::Move:
            h = tweens->move(o, s.target, s.duration);
            break;
        case TweenStepKind::MoveLocal:
            h = tweens->moveLocal(o, s.target, s.duration);
            break;
        case TweenStepKind::Rotate:
            h = tweens->rotate(o, s.target, s.duration);
            break;
        case TweenStepKind::RotateLocal:
            h = tweens->rotate(o, s.target, s.duration, TweenSpace::Local);
            break;
        case TweenStepKind::Scale:
            h = tweens->scale(o, s.target, s.duration);
            break;
        case TweenStepKind::Shake:
            h = tweens->shake(o, s.target, s.duration);
            break;
    }
    Ref<TweenPlayer> self(this);
    // The callback holds a Ref and the run number by value, so it does nothing once the component
    // is gone or a newer play has begun.
    const unsigned run = run_;
    h.ease(s.ease)
        .delay(s.delay)
        .relative(s.relative)
        .unscaled(unscaledTime)
        .onComplete([self, run] {
            if (TweenPlayer* p = self.get(); p && p->run_ == run) p->stepDone();
        });
    current_ = h;
}

void TweenPlayer::stepDone() {
    if (++step_ < static_cast<int>(steps.size())) {
        startStep();
        return;
    }
    ++pass_;
    // The pass is counted before the test, so loops = 0 still plays once. With loops = 2, pass_
    // becomes 1 and the steps restart, then 2 and the play ends.
    if (loops < 0 || pass_ < loops) {
        step_ = 0;
        startStep();
        return;
    }
    finish();
}

void TweenPlayer::finish() {
    // Cleared before the event, so a listener that calls Play() again is not undone here.
    playing_ = false;
    onComplete.invoke();
}

}  // namespace engine
