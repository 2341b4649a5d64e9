#pragma once

#include "game/menus/PopupBase.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

// Opened in LOADING: survives the load it performs, fills its bar, loads
// Utilities::nextSceneToLoadPath and then moves the game on.
class LoadingPopup : public PopupBase {
public:
    engine::Ref<engine::Image> fillerImage;
    float fillAmount = 0;
    float fillerSpeed = 1;

    void UpdateUI() override {}

    void onFirstFrame() override;

private:
    engine::Routine Load();
    void showFill(float amount);
};
