#pragma once

#include <string>

#include "game/audio/SoundClipName.h"
#include "game/menus/PopupBase.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

// What the level-complete and level-failed popups share: the coin counter,
// the rewarded-advert guard on interstitials, and the way out through LOADING.
class ResultPopup : public PopupBase {
public:
    // The coin balance; set in the template.
    engine::Ref<engine::Text> coinsTxt;
    // Set once a rewarded advert from this popup has earned its reward; the
    // exits then show no interstitial on top of it.
    bool isRadShown = false;

    void UpdateUI() override;

protected:
    // True (and this copy on its way out) when the same popup is already open:
    // a result state entered again, as when the player backs out of the loading
    // popup, must not pay a second time or stack a second copy.
    bool YieldToOpenCopy();
    // Shows an interstitial on the way out unless one was offered before the
    // popup opened or the player has just watched a rewarded advert.
    void OfferInterstitial() const;
    // Sets the scene the loading popup opens next and enters LOADING.
    static void LoadScene(const std::string& scenePath);
    // A plain exit: the interstitial offer, its design event (if any), then the scene.
    void Leave(const std::string& designEvent, const std::string& scenePath) const;
    static void OpenStore(const std::string& designEvent);
    // After a reward: every visible counter, this popup's included.
    void RefreshCoinCounters();
    // The next level for this run: 29 wraps to 1; the saved level is not touched here.
    static void AdvanceLevel();
    static void PlaySound(SoundClipName clip);
    static void LogDesignEvent(const std::string& eventName);
    static void LogCoinsSource(int amount, const std::string& item);
};
