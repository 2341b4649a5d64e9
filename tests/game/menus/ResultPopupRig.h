#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MenuRig.h"
#include "game/ads/AdmobAdManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "engine/ui/Button.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "services/SimulatedAds.h"

// A level just ended: the game in GAMEPLAY, the result state entered through the
// state manager so the menus manager opens the real popup template.
template <class Popup>
class ResultPopupRig : public MenuRig {
public:
    Popup* open(GameState result) {
        GameStateManager::Instance->ChangeGameState(GameState::GAMEPLAY);
        GameStateManager::Instance->ChangeGameState(result);
        step();
        popup = engine().template findComponent<Popup>();
        return popup;
    }

    // The level that just ended, with both interstitial slots ready for the way out.
    Popup* openAfterLevel(GameState result, int level, bool interstitialOfferedBefore) {
        Utilities::ShowIadBeforeLevelCompAndFail = interstitialOfferedBefore;
        Utilities::currentSelectedLevel = level;
        Utilities::nextSceneToLoadPath.clear();
        loadInterstitials();
        return open(result);
    }
    // By the template's button, or by name for one the template does not offer.
    bool press(const std::string& buttonPath, const std::string& btnEvent) {
        if (buttonPath.empty()) {
            popup->OnButtonPressed(btnEvent);
            return true;
        }
        return click(buttonPath);
    }

    void loadInterstitials() {
        ads.manager->LoadInterstitial();
        ads.runUntil([this] {
            return ads.manager->IsInterstitialAdReady() && ads.manager->IsSecInterstitialAdReady();
        });
    }
    int interstitialsShown() const {
        return countDesign("Admob:iAd:ShowCall") + countDesign("Admob:iAdSec:ShowCall");
    }
    // The player watches the rewarded advert on screen to its end and closes it.
    bool watchRewarded() {
        if (!ads.runUntil([this] { return ads.sim->isShowing(); }, 2)) return false;
        ads.sim->watchToEnd();
        run(0.1);
        ads.sim->closeCurrent();
        return ads.runUntil([this] { return !ads.manager->isFullScreenAdShowing; }, 2);
    }
    std::string textOf(const std::string& path) {
        engine::Object* o = find(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<missing " + path + ">";
    }
    int resourceEvents(const std::string& item, float amount) const {
        return static_cast<int>(std::count_if(
            analytics.resources.begin(), analytics.resources.end(), [&](const auto& r) {
                return r.itemType == item && r.itemId == item && r.currency == "Coins" &&
                       r.amount == amount;
            }));
    }

    Popup* popup = nullptr;
};
