/*
 * Tests buying from the in-app store against a simulated billing service, and the coin ledger
 * beneath it. A purchase goes from Buy to billing, comes back while frames run and billing is
 * polled, and ends as coins or a no-ads flag in the save, an analytics event and an
 * acknowledgement. The save and the billing record share one directory, so a second Start on it
 * acts as a relaunch. Several tests stop the game at an awkward moment and check that the next
 * start neither loses nor repeats a payment.
 */
#include "game/store/InAppStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "../analytics/RecordingAnalytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/data/PreferenceStore.h"
#include "engine/services/Services.h"
#include "game/ads/AdPacing.h"
#include "game/core/CoinLedger.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"
#include "services/SimulatedBilling.h"
#include "support/ScopedGlobals.h"
#include "support/TempDirectory.h"

using engine::PurchaseState;
using Outcome = engine::SimulatedBillingOptions::Outcome;

namespace {

// One start of the game: the save and the store's record in `dir`, the run's InAppStore, and
// frames that hand the store's answers over.
struct Start {
    // Save, billing and analytics must be in place before the InAppStore component gets its first
    // frame. The closing second of frames lets orders left from an earlier run be delivered, so a
    // test can check them as soon as the constructor returns.
    explicit Start(const std::filesystem::path& dir) {
        prefs = std::make_unique<engine::PreferenceStore>(dir / "prefs.sqlite");
        engine::PreferenceStore::setCurrent(prefs.get());
        engine::SimulatedBillingOptions o;
        o.dataDirectory = dir;
        billing.emplace(o);
        engine::Services::setBilling(&*billing);
        engine::Services::setAnalytics(&analytics);
        engine.createObject("Store").addComponent<InAppStore>();
        run(1);
    }
    // This body runs before any member is destroyed, so the global pointers are cleared while
    // prefs and billing still exist.
    ~Start() {
        engine::Services::setBilling(nullptr);
        engine::PreferenceStore::setCurrent(nullptr);
    }
    // now carries on across calls, so the time given to billing never goes back.
    void run(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            engine.frame(1.0f / 60);
            billing->poll(now += 1.0 / 60);
        }
    }
    InAppStore& store() { return *InAppStore::Instance; }
    int coins() const { return PreferenceHandler::coins(); }
    // Also true for an empty record, so the tests check the coins beside it.
    bool acknowledgedAll() const {
        for (const auto& p : billing->record())
            if (!p.acknowledged) return false;
        return true;
    }

    // The order matters: engine, declared after prefs and billing, is destroyed before them, and
    // globals goes last.
    ScopedGlobals globals;
    RecordingAnalytics analytics;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::optional<engine::SimulatedBilling> billing;
    engine::Engine engine;
    double now = 0;
};

TEST(InAppStore, ACoinPackPaysOnceWithItsBusinessAndResourceEvents) {
    TempDirectory dir;
    Start s(dir.path());
    s.store().Buy("coins_large");
    s.run(1);
    EXPECT_EQ(s.coins(), 6000);
    EXPECT_EQ(s.store().status, "+6,000 coins. Thank you!");
    ASSERT_EQ(s.analytics.businessEvents.size(), 1u);
    EXPECT_EQ(s.analytics.businessEvents[0].itemType, "COINS");
    EXPECT_EQ(s.analytics.businessEvents[0].itemId, "coins_large");
    EXPECT_EQ(s.analytics.businessEvents[0].amount, 399);
    ASSERT_EQ(s.analytics.resources.size(), 1u);
    EXPECT_EQ(s.analytics.resources[0].itemType, "StorePack");
    EXPECT_TRUE(s.acknowledgedAll());

    // The same order handed back (a store that re-sends) pays nothing more.
    s.store().Restore();
    s.run(1);
    EXPECT_EQ(s.coins(), 6000);
    EXPECT_EQ(s.analytics.businessEvents.size(), 1u);
}

TEST(InAppStore, AnOrderCutShortByAKillIsDeliveredOnceOnTheNextStart) {
    struct Case {
        const char* name;
        bool delivered;  // the save already holds the order when the game dies
    };
    for (const Case c : {Case{"beforeDelivery", false}, Case{"beforeAcknowledgement", true}}) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        std::string order;
        {
            // The store took the money; the game died before hearing of it, or after
            // delivering but before the acknowledgement went out.
            engine::SimulatedBillingOptions o;
            o.dataDirectory = dir.path();
            engine::SimulatedBilling billing(o);
            // No InAppStore exists in this block and billing is never polled, so the order stays
            // in the record on disk, unacknowledged.
            billing.launchPurchase("coins_small");
            order = billing.record().at(0).orderId;
            engine::PreferenceStore prefs(dir.path() / "prefs.sqlite");
            engine::PreferenceStore::setCurrent(&prefs);
            // Uses the store's own key for the order, so the next start finds it recorded and does
            // not pay the 1000 again.
            if (c.delivered) CoinLedger::apply(InAppStore::orderKey(order), 1000);
            // Cleared before the local prefs goes out of scope; Start then opens the same file
            // anew.
            engine::PreferenceStore::setCurrent(nullptr);
        }
        Start s(dir.path());
        EXPECT_EQ(s.coins(), 1000);
        EXPECT_TRUE(s.acknowledgedAll());
        // The sale is reported by the start that delivers it. With the order already in the save,
        // the start only acknowledges it and sends no event.
        EXPECT_EQ(s.analytics.businessEvents.size(), c.delivered ? 0u : 1u);
    }
}

TEST(InAppStore, RefusedAndPendingPaymentsChargeNothingUntilTheyClear) {
    TempDirectory dir;
    Start s(dir.path());
    // The outcome has to be chosen before Buy, and is set afresh for each of the three purchases.
    s.billing->setNextOutcome(Outcome::Cancelled);
    s.store().Buy("coins_small");
    s.run(1);
    EXPECT_EQ(s.store().status, "Purchase cancelled. Nothing was charged.");
    s.billing->setNextOutcome(Outcome::Failed);
    s.store().Buy("coins_small");
    s.run(1);
    EXPECT_EQ(s.store().status, "The payment did not go through. Nothing was charged.");
    s.billing->setNextOutcome(Outcome::Pending);
    s.store().Buy("coins_small");
    s.run(1);
    // A pending payment keeps the item in its paying state without coins or an event; both come
    // only after completePending and more frames.
    EXPECT_TRUE(s.store().paying("coins_small"));
    EXPECT_EQ(s.coins(), 0);
    EXPECT_TRUE(s.analytics.businessEvents.empty());
    s.billing->completePending();
    s.run(1);
    EXPECT_FALSE(s.store().paying("coins_small"));
    EXPECT_EQ(s.coins(), 1000);
    EXPECT_EQ(s.analytics.businessEvents.size(), 1u);
}

TEST(InAppStore, NoAdsSwitchesOffInterstitialsAndIsRestoredOnANewInstall) {
    TempDirectory dir;
    {
        Start s(dir.path());
        Utilities::ShowIadBeforeLevelCompAndFail = true;
        // Puts the timer past the ad interval, so that NotOffered below comes from owning no-ads
        // and not from an interval still running.
        Utilities::Timer = Utilities::adInterval + 1;
        s.store().Buy(InAppStore::kNoAds);
        s.run(1);
        EXPECT_TRUE(PreferenceHandler::removeAds());
        EXPECT_TRUE(s.store().owns(InAppStore::kNoAds));
        EXPECT_EQ(AdPacing::atLevelEnd(nullptr), AdPacing::AtLevelEnd::NotOffered);
        ASSERT_EQ(s.analytics.businessEvents.size(), 1u);
        EXPECT_EQ(s.analytics.businessEvents[0].itemType, "NO_ADS");
        // No frames are run after this call: the refusal sets the status at once.
        s.store().Buy(InAppStore::kNoAds);
        EXPECT_EQ(s.store().status, "You own this already");
    }
    // The save is lost; the store still knows.
    for (const char* f : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"})
        std::filesystem::remove(dir / f);
    // The first Start has closed its database by now, and only the save's files were removed. The
    // billing record is still in dir and brings the flag back.
    Start s(dir.path());
    EXPECT_TRUE(PreferenceHandler::removeAds());
    EXPECT_TRUE(s.analytics.businessEvents.empty()) << "a restore is not a new sale";
}

TEST(CoinLedger, AMoveIsWholeOrAbsentWhereverAKillFalls) {
    TempDirectory dir;
    ScopedGlobals globals;
    engine::PreferenceStore prefs(dir / "prefs.sqlite");
    engine::PreferenceStore::setCurrent(&prefs);
    PreferenceHandler::setCoins(100);
    // A refused move must leave no record, or the -60 under the same key would not go through.
    // That one takes 100 to 40, and its repeat changes nothing.
    EXPECT_EQ(CoinLedger::apply("Style:a", -150), CoinLedger::Result::NotEnoughCoins);
    EXPECT_EQ(CoinLedger::apply("Style:a", -60), CoinLedger::Result::Done);
    EXPECT_EQ(CoinLedger::apply("Style:a", -60), CoinLedger::Result::AlreadyRecorded);
    EXPECT_EQ(PreferenceHandler::coins(), 40);

    // Killed after the intent, with neither, or only the coins, written.
    for (bool coinsWritten : {false, true}) {
        SCOPED_TRACE(coinsWritten);
        PreferenceHandler::setCoins(40);
        prefs.deleteKey("Style:b");
        // The intent holds the balance to end with, not the change. Recovery therefore reaches 10
        // whether it finds 40 or 10 coins, and never subtracts twice.
        prefs.setString(CoinLedger::kIntentKey, "10 Style:b");
        if (coinsWritten) PreferenceHandler::setCoins(10);
        CoinLedger::recover();
        EXPECT_EQ(PreferenceHandler::coins(), 10);
        EXPECT_TRUE(CoinLedger::recorded("Style:b"));
        EXPECT_FALSE(prefs.hasKey(CoinLedger::kIntentKey));
    }
    // Killed after both: finishing changes nothing.
    PreferenceHandler::setCoins(10);
    // Style:b is still recorded from the loop, so the intent counts as finished and its 500,
    // chosen to differ from 10, must not be written.
    prefs.setString(CoinLedger::kIntentKey, "500 Style:b");
    CoinLedger::recover();
    EXPECT_EQ(PreferenceHandler::coins(), 10);
    engine::PreferenceStore::setCurrent(nullptr);
}

}  // namespace
