#pragma once

#include <string>
#include <vector>

#include "game/level/CharacterInitData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/AuthoringCheck.h"

// The controller inside each level template: places the permanent characters,
// switches on the house environment and ends the level for the level data.
class LevelHandler : public engine::Component {
public:
    std::string objectiveText;
    int EnvironmentInLevel = 0;
    std::vector<CharacterInitData> charactersInLevel;
    bool isTutorialLevel = false;
    engine::Ref<engine::Object> tutorialObject;
    std::vector<CharacterInitData> charactersInVarientLevel;
    engine::Ref<engine::Object> varientLevelObject;
    // The ways the level is meant to be won, each the player's moves in order
    // ("tap SlingPin, tap GatePin"); empty: any win is meant. The level explorer
    // reports a win by any other order.
    std::vector<std::string> intendedSolutions;

    void LevelComplete();
    void LevelFailed();
    void DisableHud(float time);
    void DisableDialogues();

    void checkAuthoring(engine::AuthoringCheck& check) const override;
    void onFirstFrame() override;

    // Delayed calls by name.
    void ShowIAdForComp();
    void CloseLoadingComp();
    void ShowIAdForFail();
    void CloseLoadingfail();
    void HudDisable();

private:
    static void PlaceCharacters(const std::vector<CharacterInitData>& characters);
    // Offers the interstitial before the result when it is due; true when the
    // result waits for the advert sequence.
    template <void (LevelHandler::*Show)()>
    bool OfferInterstitial();
    void ShowInterstitialNow();
    void FinishComplete();
    void FinishFail();

    // The first outcome of the template decides; a later one (a loss volume
    // reached during the win's advert) must not overtake it.
    bool outcomeStarted_ = false;
};
