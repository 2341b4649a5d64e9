#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AdIntervalTimer;

namespace engine {
class CanvasGroup;
class Object;
class Text;
}  // namespace engine

// The gameplay overlay: coin counter, pause button, objective line, the
// advert-loading spinner and the advert pacing timer.
class HUD : public engine::Component {
public:
    static inline HUD* _instance = nullptr;

    engine::Ref<engine::Text> coinsTxt;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Ref<engine::Object> objectiveObj;
    engine::Ref<engine::Text> objectivesText;
    engine::Ref<engine::Object> AdLoading;
    engine::Ref<AdIntervalTimer> adIntervalTimer;

    void OnButtonClicked(const std::string& btnEvent);
    void OnPausePressed();
    void UpdateUI();
    void ShowObjective(const std::string& txt);
    void disableHUD();

    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;
};
