/*
 * Keeps sound in step with the engine's frames. Each frame animate moves the clock and the voices
 * of every tracked source by unscaled time, sends changed volumes to the backend, and drops
 * sources with nothing left to play. Position against clip length decides when a voice ends; the
 * device is only told. Sources enter through track.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {
// A frame-sum of float deltas may fall a hair short of the clip's length.
constexpr double kEndSlack = 1e-6;
}  // namespace

Audio::Audio(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine),
      backend_(std::move(backend)),
      clips_(engine.loader().root()) {
    engine_.addSystem(this);
}

Audio::~Audio() {
    // Runs while backend_ is still alive, since members are destroyed only after this body.
    for (auto& ref : sources_)
        if (AudioSource* s = ref.get()) s->Stop();
    engine_.removeSystem(this);
}

Audio* Audio::of(const Engine& engine) {
    return engine.system<Audio>();
}

AudioClips& Audio::clips() {
    const auto& root = engine_.loader().root();
    // setRoot empties the cache, so it is called only when the folder really changed.
    if (root != clips_.root()) clips_.setRoot(root);
    return clips_;
}

void Audio::replaceBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    for (auto& ref : sources_) {
        AudioSource* s = ref.get();
        if (!s) continue;
        // An id means something only to the backend that issued it, so the old voice is stopped
        // before its id is overwritten.
        auto restart = [&](AudioSource::Voice& v) {
            backend_->stop(v.id);
            v.id = backend->start(*v.clip, v.backendLoops, v.appliedVolume);
            if (paused_ || s->paused_) backend->setPaused(v.id, true);
        };
        if (s->main_.clip) restart(s->main_);
        for (auto& v : s->oneShots_) restart(v);
    }
    backend_ = std::move(backend);
}

// No voice is touched here; advance sends a volume on when it differs from the last one applied.
void Audio::setListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void Audio::setListenerMuted(bool muted) {
    listenerMuted_ = muted;
}

void Audio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (auto& ref : sources_) {
        AudioSource* s = ref.get();
        if (!s) continue;
        // A source paused on its own stays held when the whole system resumes.
        bool hold = paused_ || s->paused_;
        if (s->main_.clip) backend_->setPaused(s->main_.id, hold);
        for (auto& v : s->oneShots_) backend_->setPaused(v.id, hold);
    }
}

void Audio::track(AudioSource& source) {
    // A second entry would advance the source twice per frame.
    if (source.tracked_) return;
    source.tracked_ = true;
    sources_.emplace_back(&source);
}

void Audio::advance(AudioSource& s, double dt) {
    const auto frame = engine_.time().frameCount();
    auto step = [&](AudioSource::Voice& v, bool looping) {
        // A voice started this frame has not yet lived through dt.
        if (v.startedFrame != frame && !s.paused_) v.position += dt;
        const double length = v.clip->length();
        if (v.position + kEndSlack >= length) {
            // An empty clip ends even when looping, as fmod by zero would give NaN.
            if (!looping || length <= 0) return false;
            // The overrun is kept: 2.03 s into a 2 s loop becomes 0.03. A position just short of
            // the end survives fmod unchanged, so it is set to 0 below.
            v.position = std::fmod(v.position, length);
            if (v.position + kEndSlack >= length) v.position = 0;
            if (!v.backendLoops) {
                // Looping was switched on while it played: the device voice ended with the clip.
                backend_->stop(v.id);
                v.id = backend_->start(*v.clip, true, v.appliedVolume);
                v.backendLoops = true;
                if (s.paused_) backend_->setPaused(v.id, true);
            }
        }
        float vol = s.effectiveVolume(v.volumeScale);
        if (vol != v.appliedVolume) {
            backend_->setVolume(v.id, vol);
            v.appliedVolume = vol;
        }
        return true;
    };
    auto finish = [&](AudioSource::Voice& v) {
        backend_->finish(v.id);
        v = AudioSource::Voice{};
    };
    if (s.main_.clip && !step(s.main_, s.loop)) finish(s.main_);
    for (auto it = s.oneShots_.begin(); it != s.oneShots_.end();) {
        if (step(*it, false)) {
            ++it;
        } else {
            finish(*it);
            it = s.oneShots_.erase(it);
        }
    }
    // A pause does not outlive the voices it held.
    if (!s.main_.clip && s.oneShots_.empty()) s.paused_ = false;
}

void Audio::animate(float /*dt*/, float unscaledDt) {
    if (!paused_) {
        clock_ += unscaledDt;
        for (std::size_t i = 0; i < sources_.size(); ++i)
            if (AudioSource* s = sources_[i].get()) advance(*s, unscaledDt);
        // Clearing tracked_ lets track add the source again later.
        std::erase_if(sources_, [](const Ref<AudioSource>& ref) {
            AudioSource* s = ref.get();
            if (!s) return true;
            if (s->main_.clip || !s->oneShots_.empty()) return false;
            s->tracked_ = false;
            return true;
        });
    }
    backend_->update();
}

}  // namespace engine
