#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
class Input;
class SimulatedAds;
class SimulatedConsent;
}  // namespace engine

// What the services put over the whole game: a full-screen advert or the consent form. While
// one is up the game hears no finger and no back key, and under an advert its clock stands
// still, so a level neither plays on nor ends behind it.
class ScreenCover : public engine::EngineSystem {
public:
    ScreenCover(engine::Engine& engine, engine::Input& input, const engine::SimulatedAds& ads,
                const engine::SimulatedConsent& consent);
    ~ScreenCover() override;
    ScreenCover(const ScreenCover&) = delete;
    ScreenCover& operator=(const ScreenCover&) = delete;

    void beforeFrame() override;

private:
    engine::Engine& engine_;
    engine::Input& input_;
    const engine::SimulatedAds& ads_;
};
