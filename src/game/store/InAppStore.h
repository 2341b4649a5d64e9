#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/services/BillingService.h"
#include "engine/util/Multicast.h"
#include "game/core/InAppItemName.h"
#include "game/core/Singleton.h"

// The run's side of the platform store: buys an offer, delivers each order exactly once (coins
// through CoinLedger, "No ads" through the saved RemoveAds), acknowledges it only once it is
// delivered and saved, and restores. A purchase that comes back after a kill or a restart is
// delivered then; one already delivered is only acknowledged.
class InAppStore : public engine::Component, public Singleton<InAppStore> {
public:
    struct Offer {
        const char* productId;
        const char* title;
        int coins;  // 0: not a coin pack
        InAppItemName item;
    };
    static constexpr const char* kNoAds = "no_ads";
    static const std::vector<Offer>& offers();
    static const Offer* offer(const std::string& productId);
    // The saved key that marks an order delivered.
    static std::string orderKey(const std::string& orderId);

    // One line for the store popup about the last thing that happened.
    std::string status;
    // Raised whenever status, ownership or a pending order changes.
    static inline engine::Multicast<> OnStoreChanged;

    void Buy(const std::string& productId);
    void Restore();

    // The store's price text, or empty without a store.
    std::string priceOf(const std::string& productId) const;
    bool owns(const std::string& productId) const;
    bool paying(const std::string& productId) const;
    bool busy() const { return asked_ > 0; }

    void onCreated() override;
    void onDestroyed() override;

private:
    void answer(engine::BillingResponse response, const std::vector<engine::Purchase>& purchases,
                bool restoring);
    // True when the order is delivered (now or before) and saved.
    bool deliver(const engine::Purchase& purchase, bool restoring);
    void setStatus(std::string text);

    std::set<std::string> paying_;  // product ids with a payment still clearing
    int asked_ = 0;                 // answers still to come
};
