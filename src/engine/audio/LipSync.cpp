/*
 * Plays a clip through an AudioSource and eases a mouth value towards the clip's loudness on each
 * onFrame(). The source's playing clip and time drive the mouth, so it needs no clock of its own
 * position.
 */
#include "engine/audio/LipSync.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {

PH_COMPONENT(LipSync) {
    t.field("source", &LipSync::source);
    t.field("clip", &LipSync::clip);
    t.field("gain", &LipSync::gain);
    t.field("threshold", &LipSync::threshold);
    t.field("response", &LipSync::response);
    t.op("Play", &LipSync::Play);
    t.op("Stop", &LipSync::Stop);
}

// Stores the source it finds or adds, so isPlaying() and later calls use the same one.
AudioSource* LipSync::speaker() {
    if (!source) {
        AudioSource* own = object().getComponent<AudioSource>();
        source = own ? own : object().addComponent<AudioSource>();
    }
    return source.get();
}

void LipSync::Play() {
    if (clip.empty()) {
        Log::warning("LipSync on '" + object().path() + "' has no clip to play");
        return;
    }
    AudioSource* s = speaker();
    s->clip = clip.path();
    s->loop = false;
    s->Play();
}

void LipSync::Stop() {
    if (isPlaying()) source->Stop();
    mouth_ = 0;
}

bool LipSync::isPlaying() const {
    const AudioSource* s = source.get();
    if (!s || !s->isPlaying() || clip.empty()) return false;
    auto playing = s->playingClip();
    // The source may be playing someone else's clip, or only one-shots, in which case playing is
    // null.
    return playing && playing->path() == clip.path();
}

float LipSync::targetOpenness() const {
    if (!isPlaying()) return 0;
    float loud = source->playingClip()->loudnessAt(source->time());
    // With the default gain and threshold, a loudness of 0.22 gives (0.22 - 0.02) * 3 = 0.6.
    return std::clamp((loud - threshold) * gain, 0.0f, 1.0f);
}

void LipSync::onFrame() {
    // Sound runs on unscaled time, so the mouth does too.
    float dt = engine().time().unscaledDeltaTime();
    // The exponential makes smoothing independent of frame rate: response 20 at 1/60 s covers
    // about 28% of the gap. A negative response counts as 0 and freezes the mouth.
    float follow = 1.0f - std::exp(-std::max(response, 0.0f) * dt);
    mouth_ += (targetOpenness() - mouth_) * follow;
}

void LipSync::onBecameInactive() {
    mouth_ = 0;
}

}  // namespace engine
