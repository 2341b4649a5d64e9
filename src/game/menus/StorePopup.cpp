/*
 * Shows the store's offers and passes button presses on to InAppStore. The first frame marks the
 * requested offer, clears the old status and subscribes to store changes; from then on a change
 * redraws the popup through UpdateUI until it becomes inactive. Rows are looked up by product id,
 * and an offer without a row is skipped.
 */
#include "game/menus/StorePopup.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/core/PreferenceHandler.h"
#include "game/menus/ButtonClick.h"
#include "game/store/InAppStore.h"

PH_COMPONENT(StorePopup) {
    t.inherit<PopupBase>();
    t.field("coinsTxt", &StorePopup::coinsTxt);
    t.field("statusTxt", &StorePopup::statusTxt);
    t.field("offers", &StorePopup::offers);
    t.op("OnButtonClick", &StorePopup::OnButtonClick);
}

void StorePopup::onFirstFrame() {
    // Rings are switched off as well as on, so a row lights up only if its id equals openAt.
    if (offers)
        for (const auto& o : InAppStore::offers())
            if (engine::Object* row = offers->findChild(o.productId))
                if (engine::Object* focus = row->findChild("Focus"))
                    focus->setActive(openAt == o.productId);
    // Static, so it outlives this popup and would mark the same offer at the next opening.
    openAt.clear();
    // Cleared before UpdateUI below, which would otherwise show the message of an earlier
    // purchase.
    if (InAppStore* store = InAppStore::Instance) store->status.clear();
    engine::Ref<StorePopup> self(this);
    storeChanged_ = InAppStore::OnStoreChanged.subscribe([self] {
        if (self) self->UpdateUI();
    });
    UpdateUI();
}

void StorePopup::onBecameInactive() {
    storeChanged_.reset();
}

void StorePopup::UpdateUI() {
    if (coinsTxt) coinsTxt->SetText(std::to_string(PreferenceHandler::coins()));
    InAppStore* store = InAppStore::Instance;
    if (statusTxt) statusTxt->SetText(store ? store->status : "The store cannot be reached");
    if (!offers) return;
    for (const auto& o : InAppStore::offers()) {
        engine::Object* row = offers->findChild(o.productId);
        if (!row) continue;
        const bool owned = store && store->owns(o.productId);
        std::string price = store ? store->priceOf(o.productId) : "";
        // Pending replaces the price while a payment runs, but ownership wins over both: the text
        // is emptied and the Owned badge takes the tag's place.
        if (store && store->paying(o.productId)) price = "Pending";
        if (engine::Object* p = row->findChild("Button/Price/Text"))
            if (auto* text = p->getComponent<engine::Text>()) text->SetText(owned ? "" : price);
        if (engine::Object* badge = row->findChild("Button/Owned")) badge->setActive(owned);
        if (engine::Object* tag = row->findChild("Button/Price")) tag->setActive(!owned);
    }
}

void StorePopup::OnButtonClick(const std::string& btnEvent) {
    ButtonClick::play();
    if (btnEvent == "close") return OnBackButtonPressed();
    InAppStore* store = InAppStore::Instance;
    // Close is handled above, so the popup can still be left without a store.
    if (!store) return;
    if (btnEvent == "restore") return store->Restore();
    // Offers answer with their product id.
    store->Buy(btnEvent);
}
