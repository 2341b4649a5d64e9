#include "app/GameSystems.h"

#include "platform/Animators.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SdlMixerAudioBackend.h"
#include "platform/SilentAudioBackend.h"
#include "platform/Tweens.h"
#include "platform/UiSystem.h"

namespace {

std::unique_ptr<engine::AudioBackend> audioBackend(bool realAudio) {
    if (realAudio) {
        auto mixer = std::make_unique<engine::SdlMixerAudioBackend>();
        std::string error;
        if (mixer->open(&error)) return mixer;
        engine::Log::warning("no sound device (" + error + "); playing silently");
    }
    return std::make_unique<engine::SilentAudioBackend>();
}

}  // namespace

GameSystems::GameSystems(engine::Engine& engine, bool realAudio)
    : engine_(engine),
      physics_(std::make_unique<engine::Physics>(engine)),
      input_(std::make_unique<engine::Input>(engine)),
      ui_(std::make_unique<engine::UiSystem>(engine)),
      tweens_(std::make_unique<engine::Tweens>(engine)),
      animators_(std::make_unique<engine::Animators>(engine)),
      audio_(std::make_unique<engine::Audio>(engine, audioBackend(realAudio))) {
    ui_->connect(*input_);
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
