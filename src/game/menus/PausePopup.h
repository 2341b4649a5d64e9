#pragma once

#include <string>

#include "game/menus/PopupBase.h"

// Opened in PAUSED: resume, restart the level or go home.
class PausePopup : public PopupBase {
public:
    void OnButtonPressed(const std::string& btnEvent);
    // Back resumes as the Resume button does, whichever way the pause was opened.
    void OnBackKey() override { OnButtonPressed("Resume"); }
    void UpdateUI() override {}

    void onFirstFrame() override;

private:
    // Leaving the level through restart or home is a natural break for an advert.
    static void showInterstitialIfReady();
    static void leaveTo(const std::string& scenePath);
};
