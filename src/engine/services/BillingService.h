#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// A product the store sells, with its price in the player's currency.
struct BillingProduct {
    std::string id;
    std::string title;
    std::string price;  // as the store shows it: "$2.99"
    int priceCents = 0;
    std::string currency = "USD";
    // Consumed on acknowledgement and buyable again (coin packs); otherwise owned for good.
    bool consumable = false;
};

enum class BillingResponse {
    Ok,
    UserCancelled,
    Error,  // the payment failed
    ItemAlreadyOwned,
    ItemUnavailable,
    ServiceUnavailable,  // no network or no store
};

enum class PurchaseState { Pending, Purchased };

struct Purchase {
    std::string orderId;
    std::string productId;
    PurchaseState state = PurchaseState::Pending;
    // A purchase stays unacknowledged until the game has delivered it; the store hands it back
    // on every query until then.
    bool acknowledged = false;
    std::string receipt;
    std::string signature;
};

// The platform's in-app billing. Every answer comes on the main thread, during a later frame.
class BillingService {
public:
    using PurchasesListener =
        std::function<void(BillingResponse response, const std::vector<Purchase>& purchases)>;
    using AcknowledgeHandler = std::function<void(BillingResponse response)>;

    virtual ~BillingService() = default;

    virtual std::vector<BillingProduct> products() const = 0;
    // Hears every purchase update: a launched purchase's outcome, a pending one completing.
    virtual void setPurchasesListener(PurchasesListener listener) = 0;
    // Shows the store's own purchase sheet; the outcome goes to the listener.
    virtual void launchPurchase(const std::string& productId) = 0;
    // Restores: every owned one-time product and every purchase not yet acknowledged.
    virtual void queryPurchases(PurchasesListener onResult) = 0;
    // The game has delivered the purchase; a consumable may be bought again from now on.
    virtual void acknowledge(const std::string& orderId, AcknowledgeHandler onDone) = 0;
};

}  // namespace engine
