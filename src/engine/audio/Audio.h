#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;
class Engine;

// The engine's sound: owns the backend and the clip cache, and moves every
// playing source on by unscaled time, so sound carries on at time scale 0
// (only pausing stops it). Destroy it before its engine.
class Audio : public EngineSystem {
public:
    Audio(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // The Audio of an engine, or null.
    static Audio* of(const Engine& engine);

    AudioBackend& backend() { return *backend_; }
    // Moves the sound to another backend (the device, opened once the first frame is on
    // screen): every voice still playing starts again there, from the top of its clip.
    void replaceBackend(std::unique_ptr<AudioBackend> backend);
    // Follows the engine's data folder.
    AudioClips& clips();
    // Seconds of sound played since start; stands still while paused.
    double clock() const { return clock_; }

    // The listener: applies to every source.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);
    bool listenerMuted() const { return listenerMuted_; }
    void setListenerMuted(bool muted);
    // Holds every voice and the clock (the app going to the background).
    bool paused() const { return paused_; }
    void setPaused(bool paused);

    void animate(float dt, float unscaledDt) override;

    // For AudioSource.
    void track(AudioSource& source);
    std::size_t trackedSources() const { return sources_.size(); }

private:
    void advance(AudioSource& source, double dt);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    AudioClips clips_;
    std::vector<Ref<AudioSource>> sources_;
    double clock_ = 0;
    float listenerVolume_ = 1;
    bool listenerMuted_ = false;
    bool paused_ = false;
};

}  // namespace engine
