#pragma once

#include <memory>

namespace engine {
class Animators;
class Audio;
class Engine;
class Input;
class Physics;
class Tweens;
class UiSystem;
}  // namespace engine

// The engine's systems for one run, in the order the frame needs them.
class GameSystems {
public:
    // Sound starts silent. With realAudio (a window), openSound moves it to the device; the
    // window does that once its first frame is on screen, so a slow or missing sound device
    // never holds up the first picture.
    GameSystems(engine::Engine& engine, bool realAudio);
    // False when there is no device (the run goes on silently) or realAudio was not asked for.
    bool openSound();
    ~GameSystems();

    engine::Physics& physics() { return *physics_; }
    engine::Input& input() { return *input_; }
    engine::UiSystem& ui() { return *ui_; }
    engine::Tweens& tweens() { return *tweens_; }
    engine::Animators& animators() { return *animators_; }
    engine::Audio& audio() { return *audio_; }
    // Application pause from the window or an advert: components and sound.
    void applicationPause(bool paused);

private:
    engine::Engine& engine_;
    std::unique_ptr<engine::Physics> physics_;
    std::unique_ptr<engine::Input> input_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::Tweens> tweens_;
    std::unique_ptr<engine::Animators> animators_;
    std::unique_ptr<engine::Audio> audio_;
    bool realAudio_;
};
