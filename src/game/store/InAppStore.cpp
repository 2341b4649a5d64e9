/*
 * Sells coin packs and the removal of adverts through the billing service, and turns the orders it
 * reports into coins or a saved setting. Results of a purchase come through the listener set at
 * creation, while earlier orders come from a query made then or by Restore. Both ways end in
 * deliver, which grants the goods under a key made from the order id and acknowledges the order
 * only afterwards. The ledger's result tells a first delivery from a repeat, so the same order may
 * be reported more than once.
 */
#include "game/store/InAppStore.h"

#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/services/Services.h"
#include "engine/util/Log.h"
#include "game/ads/AdmobAdManager.h"
#include "game/analytics/GAHandler.h"
#include "game/core/CoinLedger.h"
#include "game/analytics/GameEventIds.h"
#include "game/core/GA_Resources.h"
#include "game/core/PreferenceHandler.h"

using engine::BillingResponse;
using engine::Purchase;
using engine::PurchaseState;

PH_COMPONENT(InAppStore) {
    t.op("Buy", &InAppStore::Buy);
    t.op("Restore", &InAppStore::Restore);
}

namespace {

engine::BillingService* billing() {
    return engine::Services::billing();
}

std::string withThousands(int n) {
    std::string digits = std::to_string(n);
    // Commas go in from the right, so the positions still to come stay valid: 1234567 becomes
    // 1234,567 and then 1,234,567. Three digits or fewer skip the loop.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return digits;
}

}  // namespace

const std::vector<InAppStore::Offer>& InAppStore::offers() {
    // Zero coins marks the offer that deliver treats as the removal of adverts. The list is
    // static, so pointers that offer returns into it stay valid.
    static const std::vector<Offer> list = {
        {kNoAds, "No ads", 0, InAppItemName::NO_ADS},
        {"coins_small", "1,000 coins", 1000, InAppItemName::COINS},
        {"coins_large", "6,000 coins", 6000, InAppItemName::COINS},
    };
    return list;
}

const InAppStore::Offer* InAppStore::offer(const std::string& productId) {
    for (const Offer& o : offers())
        if (productId == o.productId) return &o;
    return nullptr;
}

// An order must give the same key on every report, or the ledger would take it for a new one and
// pay again.
std::string InAppStore::orderKey(const std::string& orderId) {
    return "StoreOrder:" + orderId;
}

void InAppStore::onCreated() {
    if (!claimInstance(*this, SingletonScope::Run, SingletonDuplicate::StayInert)) return;
    // A move a kill cut short is finished before anything shows a balance.
    CoinLedger::recover();
    engine::BillingService* store = billing();
    if (!store) return;
    // Answers can come after this component is gone, so the callbacks hold a Ref and test it
    // first.
    engine::Ref<InAppStore> self(this);
    store->setPurchasesListener([self](BillingResponse r, const std::vector<Purchase>& p) {
        if (self) self->answer(r, p, false);
    });
    // Orders paid before a kill, or cleared while the game was closed, arrive now.
    ++asked_;
    // This query does not go through answer, so a failure or an empty result at start shows no
    // message. Passing true to deliver keeps pending orders quiet too.
    store->queryPurchases([self](BillingResponse r, const std::vector<Purchase>& p) {
        if (!self) return;
        --self->asked_;
        if (r == BillingResponse::Ok)
            for (const Purchase& purchase : p) self->deliver(purchase, true);
        OnStoreChanged.notify();
    });
}

void InAppStore::onDestroyed() {
    // A duplicate that stayed inert must not clear the listener of the live instance.
    if (Instance != this) return;
    if (engine::BillingService* store = billing()) store->setPurchasesListener({});
    releaseInstance(*this);
}

void InAppStore::setStatus(std::string text) {
    status = std::move(text);
    OnStoreChanged.notify();
}

std::string InAppStore::priceOf(const std::string& productId) const {
    if (engine::BillingService* store = billing())
        for (const auto& p : store->products())
            if (p.id == productId) return p.price;
    return {};
}

bool InAppStore::owns(const std::string& productId) const {
    // Coin packs are never owned, so they can be bought again and again.
    return productId == kNoAds && PreferenceHandler::removeAds();
}

bool InAppStore::paying(const std::string& productId) const {
    return paying_.count(productId) > 0;
}

void InAppStore::Buy(const std::string& productId) {
    engine::BillingService* store = billing();
    if (!offer(productId)) return setStatus("This offer is not available");
    if (owns(productId)) return setStatus("You own this already");
    if (!store) return setStatus("The store cannot be reached right now");
    // Counted before the launch, so that an answer arriving at once finds its request. The
    // listener's call to answer takes it off again.
    ++asked_;
    setStatus("Opening the store...");
    store->launchPurchase(productId);
}

void InAppStore::Restore() {
    engine::BillingService* store = billing();
    if (!store) return setStatus("The store cannot be reached right now");
    ++asked_;
    setStatus("Restoring purchases...");
    engine::Ref<InAppStore> self(this);
    store->queryPurchases([self](BillingResponse r, const std::vector<Purchase>& p) {
        if (self) self->answer(r, p, true);
    });
}

void InAppStore::answer(BillingResponse response, const std::vector<Purchase>& purchases,
                        bool restoring) {
    // The listener may also report an order nobody is waiting for, such as a pending one that
    // clears later, so the count stops at zero.
    if (asked_ > 0) --asked_;
    switch (response) {
        case BillingResponse::Ok:
            break;
        case BillingResponse::UserCancelled:
            return setStatus("Purchase cancelled. Nothing was charged.");
        case BillingResponse::Error:
            return setStatus("The payment did not go through. Nothing was charged.");
        case BillingResponse::ItemAlreadyOwned:
            // Paid before but not delivered here (a new install, a kill): fetch it.
            Restore();
            return;
        case BillingResponse::ItemUnavailable:
            return setStatus("This offer is not available");
        case BillingResponse::ServiceUnavailable:
            return setStatus("The store cannot be reached right now");
    }
    int delivered = 0;
    // Orders delivered earlier count as well, since deliver returns true for a repeat.
    for (const Purchase& p : purchases) delivered += deliver(p, restoring) ? 1 : 0;
    // After a restore this text replaces whatever deliver set; after a purchase, deliver's own
    // text stays.
    if (restoring)
        setStatus(delivered ? "Purchases restored" : "Nothing to restore");
    else
        OnStoreChanged.notify();
}

// Returns true once the goods are in place, whether granted now or before. Each false return
// leaves before the acknowledgement.
bool InAppStore::deliver(const Purchase& purchase, bool restoring) {
    const Offer* o = offer(purchase.productId);
    if (!o) {
        engine::Log::warning("InAppStore: an order of unknown product " + purchase.productId);
        return false;
    }
    // Nothing is granted yet. The product stays in paying_ until an order for it is reported that
    // is no longer pending.
    if (purchase.state == PurchaseState::Pending) {
        paying_.insert(purchase.productId);
        if (!restoring)
            setStatus("Payment pending: " + std::string(o->title) +
                      " arrives as soon as it clears");
        return false;
    }
    paying_.erase(purchase.productId);
    const std::string key = orderKey(purchase.orderId);
    bool fresh = false;
    if (o->coins > 0) {
        // Done means the coins were added now. A repeat of the same order leaves fresh false, so
        // it skips the events and the thanks and goes on to the acknowledgement.
        const CoinLedger::Result r = CoinLedger::apply(key, o->coins);
        if (r == CoinLedger::Result::NotSaved) {
            // Left unacknowledged: the store hands it back on the next start.
            setStatus("Your purchase will arrive once progress can be saved");
            return false;
        }
        fresh = r == CoinLedger::Result::Done;
        if (fresh)
            GAHandler::LogResourceEvent(ResourceFlowType::Source,
                                        std::string(toString(GA_Resources::Coins)),
                                        static_cast<float>(o->coins), GameEventIds::StorePackItemType,
                                        purchase.productId);
    } else {
        // Read before the setting changes, so the banner is hidden only when adverts were still
        // on.
        const bool had = PreferenceHandler::removeAds();
        PreferenceHandler::setRemoveAds(true);
        // Zero coins only records the order. An order acknowledged before, as after a new install,
        // is recorded but not reported as a new sale.
        fresh = CoinLedger::apply(key, 0) == CoinLedger::Result::Done && !purchase.acknowledged;
        if (!had)
            if (AdmobAdManager* ads = AdmobAdManager::Instance) ads->HideBanner();
        // Read back to confirm the setting was kept; otherwise the order stays unacknowledged.
        if (!PreferenceHandler::removeAds()) return false;
    }
    if (fresh) {
        // Stays 0 when the store cannot be reached or does not list the product; the sale is still
        // logged.
        int cents = 0;
        if (engine::BillingService* store = billing())
            for (const auto& p : store->products())
                if (p.id == purchase.productId) cents = p.priceCents;
        GAHandler::LogBusinessEvent(GameEventIds::BusinessCurrency, cents,
                                    static_cast<int>(o->item), purchase.productId,
                                    purchase.receipt, purchase.signature);
        setStatus(o->coins > 0 ? "+" + withThousands(o->coins) + " coins. Thank you!"
                               : std::string("No more adverts. Thank you!"));
    }
    // Repeats get here too, so an order whose acknowledgement failed earlier gets another try.
    if (!purchase.acknowledged)
        if (engine::BillingService* store = billing())
            store->acknowledge(purchase.orderId, [id = purchase.orderId](BillingResponse r) {
                // Not acknowledged: handed back on the next query, and then only acknowledged.
                if (r != BillingResponse::Ok)
                    engine::Log::warning("InAppStore: order " + id + " not acknowledged");
            });
    return true;
}
