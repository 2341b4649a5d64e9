#include "services/SimulatedBilling.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/data/Settings.h"
#include "support/ScopedGlobals.h"
#include "support/TempDirectory.h"

using engine::BillingResponse;
using engine::Purchase;
using engine::PurchaseState;
using engine::SimulatedBilling;
using engine::SimulatedBillingOptions;
using Outcome = SimulatedBillingOptions::Outcome;

namespace {

// A store on a data directory, with a clock the test moves and the listener's answers kept.
struct Store {
    explicit Store(const std::filesystem::path& dir, Outcome outcome = Outcome::Purchased) {
        SimulatedBillingOptions o;
        o.dataDirectory = dir;
        o.outcome = outcome;
        o.pendingSeconds = 5;
        service.emplace(o);
        service->setPurchasesListener([this](BillingResponse r, const std::vector<Purchase>& p) {
            responses.push_back(r);
            for (const auto& x : p) heard.push_back(x);
        });
    }
    void advance(double seconds) {
        for (double t = 0; t < seconds; t += 0.1) service->poll(now += 0.1);
    }
    std::vector<Purchase> query() {
        std::vector<Purchase> out;
        service->queryPurchases([&](BillingResponse, const std::vector<Purchase>& p) { out = p; });
        advance(1);
        return out;
    }
    std::optional<SimulatedBilling> service;
    std::vector<BillingResponse> responses;
    std::vector<Purchase> heard;
    double now = 0;
};

TEST(SimulatedBilling, EachOutcomeOfThePurchaseSheet) {
    struct Case {
        const char* name;
        Outcome outcome;
        BillingResponse response;
        std::size_t recorded;
        std::optional<PurchaseState> state;
    };
    const Case cases[] = {
        {"purchased", Outcome::Purchased, BillingResponse::Ok, 1, PurchaseState::Purchased},
        {"cancelled", Outcome::Cancelled, BillingResponse::UserCancelled, 0, std::nullopt},
        {"failed", Outcome::Failed, BillingResponse::Error, 0, std::nullopt},
        {"pending", Outcome::Pending, BillingResponse::Ok, 1, PurchaseState::Pending},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedGlobals globals;
        TempDirectory dir;
        Store store(dir.path(), c.outcome);
        store.service->launchPurchase("coins_small");
        EXPECT_TRUE(store.responses.empty()) << "answers come in a later frame";
        store.advance(1);
        ASSERT_EQ(store.responses.size(), 1u);
        EXPECT_EQ(store.responses[0], c.response);
        EXPECT_EQ(store.service->record().size(), c.recorded);
        ASSERT_EQ(store.heard.size(), c.state ? 1u : 0u);
        if (c.state) {
            EXPECT_EQ(store.heard[0].state, *c.state);
        }
        EXPECT_EQ(SimulatedBillingOptions::outcomeNamed(c.name), c.outcome);
    }
}

TEST(SimulatedBilling, APendingPaymentClearsLaterOrOnTheNextStart) {
    ScopedGlobals globals;
    TempDirectory dir;
    {
        Store store(dir.path(), Outcome::Pending);
        store.service->launchPurchase("coins_small");
        store.advance(1);
        store.advance(5);
        ASSERT_EQ(store.heard.size(), 2u);
        EXPECT_EQ(store.heard[1].state, PurchaseState::Purchased);
        EXPECT_EQ(store.heard[1].orderId, store.heard[0].orderId);

        store.service->launchPurchase("no_ads");
        store.advance(1);
        EXPECT_EQ(store.heard.back().state, PurchaseState::Pending);
    }  // closed while still paying
    Store next(dir.path());
    const auto owned = next.query();
    ASSERT_EQ(owned.size(), 2u);
    for (const auto& p : owned) EXPECT_EQ(p.state, PurchaseState::Purchased) << p.productId;
}

TEST(SimulatedBilling, UnacknowledgedPurchasesComeBackUntilAcknowledged) {
    ScopedGlobals globals;
    TempDirectory dir;
    std::string order;
    {
        Store store(dir.path());
        store.service->launchPurchase("coins_small");
        store.advance(1);
        order = store.heard.at(0).orderId;
    }  // killed before the game delivered it
    Store store(dir.path());
    auto owned = store.query();
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0].orderId, order);
    EXPECT_FALSE(owned[0].acknowledged);
    EXPECT_FALSE(owned[0].signature.empty());

    // A pack not yet delivered cannot be bought again.
    store.service->launchPurchase("coins_small");
    store.advance(1);
    EXPECT_EQ(store.responses.back(), BillingResponse::ItemAlreadyOwned);

    std::optional<BillingResponse> ack;
    store.service->acknowledge(order, [&](BillingResponse r) { ack = r; });
    store.advance(1);
    EXPECT_EQ(ack, BillingResponse::Ok);
    EXPECT_TRUE(store.query().empty()) << "a consumed pack is gone";
    store.service->acknowledge("GPA.nothing", [&](BillingResponse r) { ack = r; });
    store.advance(1);
    EXPECT_EQ(ack, BillingResponse::Error);

    store.service->launchPurchase("coins_small");
    store.advance(1);
    EXPECT_EQ(store.responses.back(), BillingResponse::Ok) << "bought again once consumed";
    EXPECT_NE(store.heard.back().orderId, order);
}

TEST(SimulatedBilling, OneTimeProductsStayOwnedAndAreRestored) {
    ScopedGlobals globals;
    TempDirectory dir;
    Store store(dir.path());
    store.service->launchPurchase("no_ads");
    store.advance(1);
    store.service->acknowledge(store.heard.at(0).orderId, {});
    store.advance(1);
    store.service->launchPurchase("no_ads");
    store.service->launchPurchase("gold_bars");
    store.advance(1);
    EXPECT_EQ(store.responses, (std::vector<BillingResponse>{
                                   BillingResponse::Ok, BillingResponse::ItemAlreadyOwned,
                                   BillingResponse::ItemUnavailable}));
    auto owned = store.query();
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0].productId, "no_ads");
    EXPECT_TRUE(owned[0].acknowledged);
}

TEST(SimulatedBilling, OfflineReachesNoStore) {
    ScopedGlobals globals;
    SimulatedBillingOptions o;
    o.offline = true;
    SimulatedBilling service(o);
    std::vector<BillingResponse> responses;
    service.setPurchasesListener(
        [&](BillingResponse r, const std::vector<Purchase>&) { responses.push_back(r); });
    service.launchPurchase("no_ads");
    service.queryPurchases(
        [&](BillingResponse r, const std::vector<Purchase>&) { responses.push_back(r); });
    service.poll(1);
    EXPECT_EQ(responses, (std::vector<BillingResponse>(2, BillingResponse::ServiceUnavailable)));
    EXPECT_TRUE(service.record().empty());
}

TEST(SimulatedBilling, SettingsAreCheckedWithTheirPointer) {
    const auto good = SimulatedBillingOptions::fromJson(
        nlohmann::json::parse(R"({"outcome": "pending", "pendingSeconds": 3,
            "products": [{"id": "p", "price": "$1", "priceCents": 100, "consumable": true}]})"),
        "s.json", "/billing");
    EXPECT_EQ(good.outcome, Outcome::Pending);
    EXPECT_EQ(good.pendingSeconds, 3);
    ASSERT_EQ(good.products.size(), 1u);
    EXPECT_TRUE(good.products[0].consumable);
    for (const char* bad : {R"({"outcome": "free"})", R"({"pendingSeconds": -1})",
                            R"({"products": [{"id": "p"}]})", "[]"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SimulatedBillingOptions::fromJson(nlohmann::json::parse(bad), "s.json",
                                                       "/billing"),
                     engine::SettingsError);
    }
}

}  // namespace
