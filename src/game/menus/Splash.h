#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// The first scene's timer: waits, fills the loading bar and leaves for the
// main menu, or leaves early when the device is offline.
class Splash : public engine::Component {
public:
    // The bar's fill; its parent is the bar, hidden until it starts filling.
    engine::Ref<engine::Image> LoadingBarFiller;
    bool isSceneLoadCalled = false;

    void onFirstFrame() override;

    // Delayed call target: starts the loading bar.
    void LoadMainMenuScene();
    // Starts the main menu load, at most once.
    void LoadMainMenu();

private:
    engine::Routine LoadingBar();
    engine::Routine CheckConnection();

    engine::RoutineHandle loadingBar_;
};
