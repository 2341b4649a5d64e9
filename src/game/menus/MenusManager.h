#pragma once

#include <vector>

#include "game/core/Singleton.h"
#include "engine/util/Subscription.h"
#include "game/audio/MenuData.h"
#include "game/core/GameState.h"
#include "engine/core/Component.h"
#include "engine/util/Multicast.h"
#include "engine/core/Ref.h"

class HUD;
class MainMenuHandler;
class PopupBase;

// Opens the popup its table maps to each new game state, remembers the open
// one, routes the device back key and refreshes whatever shows the coin
// balance. One for the whole run; it survives scene loads.
class MenusManager : public engine::Component, public Singleton<MenusManager> {
public:

    std::vector<MenuData> menusData;
    engine::Ref<PopupBase> currentActivePopup;
    engine::Ref<MainMenuHandler> mainMenu;
    engine::Ref<HUD> gameplayHud;

    void CallUpdateUI();
    void OnPopupClosed(bool closePopup);
    void OnGameStateChanged(GameState state);

    void onCreated() override;
    void onBecameActive() override;
    void onBecameInactive() override;
    void onFrame() override;
    void onDestroyed() override;

private:
    bool consentRecorded() const;
    void onBackKey();
    void closeCurrent(bool callBack);

    engine::Subscription subscription_;
    engine::Subscription coinsSubscription_;
};
