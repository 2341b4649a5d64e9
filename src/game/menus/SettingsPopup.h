#pragma once

#include <string>

#include "game/menus/PopupBase.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

// Opened in SETTINGS: sound and music switches, rating, consent withdrawal
// and the build version.
class SettingsPopup : public PopupBase {
public:
    engine::Ref<engine::Object> onSound;
    engine::Ref<engine::Object> OnMusic;
    engine::Ref<engine::Image> musicImage;
    engine::Ref<engine::Image> soundImage;
    engine::Ref<engine::Text> buildVersion;
    // Shown only where the consent service has privacy options for the player to open.
    engine::Ref<engine::Object> withdrawConsentButton;

    void OnButtonClick(const std::string& btnEvent);
    // As the game has always shown it; the build's version agrees (a test checks).
    static constexpr const char* kBuildVersionText = "Build version: 2.6";
    void SetBuildVersion();
    void UpdateUI() override;
    // The consent service offers this player privacy options to change an earlier answer.
    static bool PrivacyOptionsAvailable();

    void onBecameActive() override;
    void onFirstFrame() override;
};
