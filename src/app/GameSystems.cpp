/*
 * Builds the engine's systems for one run, connects the interface to input, and takes them down in
 * reverse order of construction. Each system is given the engine, which must therefore outlive
 * this object. Sound begins on a silent backend that openSound can exchange for a device without
 * rebuilding the audio system.
 */
#include "app/GameSystems.h"

#include "engine/anim/Animators.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/util/Log.h"
#include "engine/physics/Physics.h"
#include "engine/audio/SdlMixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/anim/Tweens.h"
#include "engine/ui/UiSystem.h"

GameSystems::GameSystems(engine::Engine& engine, bool realAudio)
    : engine_(engine),
      physics_(std::make_unique<engine::Physics>(engine)),
      input_(std::make_unique<engine::Input>(engine)),
      ui_(std::make_unique<engine::UiSystem>(engine)),
      tweens_(std::make_unique<engine::Tweens>(engine)),
      animators_(std::make_unique<engine::Animators>(engine)),
      audio_(std::make_unique<engine::Audio>(engine,
                                             std::make_unique<engine::SilentAudioBackend>())),
      realAudio_(realAudio) {
    ui_->connect(*input_);
}

bool GameSystems::openSound() {
    if (!realAudio_) return false;
    // Cleared before the attempt, so the device is tried once: later calls return false and leave
    // the backend as it is, even after a success.
    realAudio_ = false;
    auto mixer = std::make_unique<engine::SdlMixerAudioBackend>();
    std::string error;
    if (!mixer->open(&error)) {
        engine::Log::warning("no sound device (" + error + "); playing silently");
        return false;
    }
    audio_->replaceBackend(std::move(mixer));
    return true;
}

GameSystems::~GameSystems() {
    // Systems leave before the engine they registered with.
    audio_.reset();
    animators_.reset();
    tweens_.reset();
    ui_.reset();
    input_.reset();
    physics_.reset();
}

void GameSystems::applicationPause(bool paused) {
    audio_->setPaused(paused);
    engine_.applicationPause(paused);
}
