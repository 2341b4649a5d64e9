#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// The main menu scene: coin and level labels, the menu buttons, and the
// once-per-run welcome back popup.
class MainMenuHandler : public engine::Component {
public:
    engine::Ref<engine::Text> coinsTxt;
    engine::Ref<engine::Text> currentLevelTxt;
    engine::Ref<engine::Text> nextLevelTxt;
    engine::Ref<engine::Image> levelProgressFiller;
    bool isBannerShown = false;
    engine::Ref<engine::Object> WelcomePopup;
    bool isRadShown = false;

    // Every menu button calls this with its own name.
    void OnButtonPressed(const std::string& btnEvent);
    // Refreshes the coin and level labels from the saved values.
    void UpdateUI();

    void onFirstFrame() override;
    void onBecameInactive() override;

    // Targets of the delayed advert loads.
    void LoadInterstitial();
    void LoadBanner();
    void LoadRewarded();
};
