#pragma once

#include "engine/util/Subscription.h"
#include "game/core/GameState.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// The gameplay scene's controller: starts the level's analytics, pacing clock,
// camera fit and advert requests, and turns the first outcome into a result state.
class GameplayManager : public engine::Component {
public:
    bool isLevelEnd = false;
    bool isCameraChanged = false;
    bool isBannerShown = false;

    // Screens at least this much taller than wide get the tall framing.
    static constexpr float kTallScreenRatio = 1.9f;
    static constexpr float kTallOrthographicSize = 6.7f;
    static constexpr float kTallCameraY = 0.8f;

    void OnLevelComplete();
    void OnLevelFailed(bool isDetected);
    void EnvironmentHanderler(int Index);
    void ShowLevelEndCamera();
    void ShowBannerAd();
    void LoadIadWithDelay(float delay);

    void onFirstFrame() override;
    void onBecameInactive() override;

    // Delayed calls by name; registered for the scheduler, not for level data.
    void CallLevelComplete();
    void CallLevelFail();
    void LoadIad();

private:
    engine::Routine RequestAds();
    void FitCameraToScreen();
    void OnGameStateChanged(GameState state);
    engine::Subscription subscription_;
};
