#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Image.h"
#include "platform/Object.h"
#include "platform/Ref.h"
#include "platform/Text.h"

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
