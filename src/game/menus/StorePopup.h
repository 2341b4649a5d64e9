#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/util/Subscription.h"
#include "game/menus/PopupBase.h"

// The store (IAP_STORE): "No ads" and the coin packs at the store's prices, a restore button
// and one line saying what became of the last purchase. Each offer is a child of `offers`
// named by its product id: a Focus ring behind its Button, which holds a Price and an Owned
// badge.
class StorePopup : public PopupBase {
public:
    engine::Ref<engine::Text> coinsTxt;
    engine::Ref<engine::Text> statusTxt;
    engine::Ref<engine::Object> offers;

    // The offer the next opening points at (the menu's NO ADS button); cleared once shown.
    static inline std::string openAt;

    void OnButtonClick(const std::string& btnEvent);
    void UpdateUI() override;

    void onFirstFrame() override;
    void onBecameInactive() override;

private:
    engine::Subscription storeChanged_;
};
