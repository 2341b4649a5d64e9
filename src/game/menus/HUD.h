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
    // Whether the pause button takes a tap now; the back key follows the same rule. Not once
    // the level's outcome is decided: the prank is landing and its result is on its way.
    bool PauseOffered() const;
    void OnOutcomeDecided() { outcomeDecided_ = true; }

    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

private:
    bool outcomeDecided_ = false;
};
