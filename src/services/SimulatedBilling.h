#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/BillingService.h"

struct sqlite3;

namespace engine {

struct SimulatedBillingOptions {
    // What the store's purchase sheet answers.
    enum class Outcome { Purchased, Cancelled, Failed, Pending };

    // The store's own record, billing.sqlite, goes here; empty keeps it in memory.
    std::filesystem::path dataDirectory;
    // Empty: the game's usual offers.
    std::vector<BillingProduct> products;
    Outcome outcome = Outcome::Purchased;
    // A pending payment clears this long after the purchase (or on the next start).
    double pendingSeconds = 20;
    // Real seconds between a request and its answer.
    double latencySeconds = 0.3;
    bool offline = false;

    static std::vector<BillingProduct> defaultProducts();
    static std::optional<Outcome> outcomeNamed(const std::string& name);
    // Reads a "/billing" section: outcome, pendingSeconds, latencySeconds, products
    // ([{id, title, price, priceCents, consumable}]). Throws SettingsError naming the pointer.
    static SimulatedBillingOptions fromJson(const nlohmann::json& section,
                                            const std::string& source, const std::string& pointer);
};

// A store without a network: a purchase sheet that answers as its options say (or as a script
// asks for the next one), pending payments that clear later, restore and acknowledgement.
// Every purchase is written to the store's own record before the game hears of it, so a kill
// at any moment loses none: the next start's query hands back whatever was not acknowledged.
class SimulatedBilling final : public BillingService {
public:
    static constexpr const char* fileName = "billing.sqlite";

    explicit SimulatedBilling(SimulatedBillingOptions options);
    ~SimulatedBilling() override;
    SimulatedBilling(const SimulatedBilling&) = delete;
    SimulatedBilling& operator=(const SimulatedBilling&) = delete;

    std::vector<BillingProduct> products() const override { return options_.products; }
    void setPurchasesListener(PurchasesListener listener) override;
    void launchPurchase(const std::string& productId) override;
    void queryPurchases(PurchasesListener onResult) override;
    void acknowledge(const std::string& orderId, AcknowledgeHandler onDone) override;

    // Answers are handed out here, on the main thread.
    void poll(double realTimeSeconds);

    // The next purchase sheet answers this instead of the options' outcome.
    void setNextOutcome(SimulatedBillingOptions::Outcome outcome) { next_ = outcome; }
    // Clears every pending payment now.
    int completePending();
    // What the record holds, oldest first.
    std::vector<Purchase> record() const;

private:
    struct Answer {
        double at;
        std::function<void()> deliver;
    };
    void later(std::function<void()> deliver);
    const BillingProduct* product(const std::string& id) const;
    void exec(const char* sql);
    std::vector<Purchase> select(const char* where, const std::string& arg = {}) const;
    Purchase insert(const std::string& productId, PurchaseState state);
    void notify(BillingResponse response, std::vector<Purchase> purchases);

    SimulatedBillingOptions options_;
    std::optional<SimulatedBillingOptions::Outcome> next_;
    sqlite3* db_ = nullptr;
    PurchasesListener listener_;
    std::deque<Answer> answers_;
    struct PendingClear {
        double at;
        std::string orderId;
    };
    std::vector<PendingClear> clears_;
    double now_ = 0;
};

}  // namespace engine
