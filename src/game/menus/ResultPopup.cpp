/*
 * Holds the steps that result popups share when they open, pay out and leave. A popup can first
 * yield to a copy of itself that is already open; later its exits pass through Leave or OpenStore,
 * which change the game state rather than load a scene directly. Calls that need a manager are
 * skipped when it has no instance.
 */
#include "game/menus/ResultPopup.h"

#include <typeinfo>

#include "game/ads/AdPacing.h"
#include "game/ads/AdmobAdManager.h"
#include "game/analytics/GAHandler.h"
#include "game/audio/SoundsManager.h"
#include "game/core/GA_Resources.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "game/menus/MenusManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"

PH_COMPONENT(ResultPopup) {
    t.inherit<PopupBase>();
    t.field("coinsTxt", &ResultPopup::coinsTxt);
    t.field("isRadShown", &ResultPopup::isRadShown);
}

void ResultPopup::UpdateUI() {
    if (coinsTxt) coinsTxt->text = std::to_string(PreferenceHandler::coins());
}

bool ResultPopup::YieldToOpenCopy() {
    for (ResultPopup* other : engine().findComponents<ResultPopup>()) {
        // Exact types are compared, so two different kinds of result popup do not yield to each
        // other.
        if (other == this || typeid(*other) != typeid(*this)) continue;
        // MenusManager remembers the popup it opened last, which may be this copy, so it is
        // pointed back at the one that stays.
        if (MenusManager::Instance) MenusManager::Instance->currentActivePopup = other;
        engine().destroy(object());
        return true;
    }
    return false;
}

void ResultPopup::OfferInterstitial() const {
    AdmobAdManager* ads = AdmobAdManager::Instance;
    if (AdPacing::onLeavingResult(ads, isRadShown)) ads->ShowInterstitial();
}

void ResultPopup::LoadScene(const std::string& scenePath) {
    Utilities::nextSceneToLoadPath = scenePath;
    if (GameStateManager::Instance) GameStateManager::Instance->ChangeGameState(GameState::LOADING);
}

void ResultPopup::Leave(const std::string& designEvent, const std::string& scenePath) const {
    // The advert is offered while the result state is still current; LoadScene changes it.
    OfferInterstitial();
    if (!designEvent.empty()) LogDesignEvent(designEvent);
    LoadScene(scenePath);
}

void ResultPopup::OpenStore(const std::string& designEvent) {
    LogDesignEvent(designEvent);
    if (GameStateManager::Instance)
        GameStateManager::Instance->ChangeGameState(GameState::IAP_STORE);
}

void ResultPopup::RefreshCoinCounters() {
    if (MenusManager::Instance) MenusManager::Instance->CallUpdateUI();
    // CallUpdateUI reaches this popup only while the manager remembers it, hence the direct call
    // as well.
    UpdateUI();
}

void ResultPopup::AdvanceLevel() {
    Utilities::currentSelectedLevel = Utilities::NextLevelAfter(Utilities::currentSelectedLevel);
}

void ResultPopup::PlaySound(SoundClipName clip) {
    if (SoundsManager::Instance) SoundsManager::Instance->PlaySound(clip);
}

void ResultPopup::LogDesignEvent(const std::string& eventName) {
    GAHandler::LogDesignEvent(eventName);
}

void ResultPopup::LogCoinsSource(int amount, const std::string& item) {
    GAHandler::LogResourceEvent(ResourceFlowType::Source,
                                std::string(engine::enumName(GA_Resources::Coins)),
                                static_cast<float>(amount), item, item);
}
