/*
 * Exercises reading the settings of the simulated adverts from JSON. An empty section keeps the
 * defaults, a full one sets what it names, and a wrong one throws. The source name and the JSON
 * pointer handed to `fromJson` come back in the error text, which is how a mistake can be found in
 * its file.
 */
#include "services/SimulatedAdsSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/Settings.h"

using engine::AdapterState;
using engine::AdPrecision;
using engine::SettingsError;
using engine::SimulatedAdsSettings;

TEST(SimulatedAdsSettingsTest, EmptySectionGivesTheDefaults) {
    SimulatedAdsSettings s = SimulatedAdsSettings::fromJson(nlohmann::json::object(), "test");
    // Comparing with a default-built object instead of fixed numbers lets a default change without
    // breaking this test; the rewarded fill rate alone has a floor.
    SimulatedAdsSettings d;
    EXPECT_EQ(s.seed, d.seed);
    EXPECT_FALSE(s.offline);
    EXPECT_FALSE(s.callbacksOnWorkerThread);
    EXPECT_EQ(s.adapters.size(), d.adapters.size());
    EXPECT_DOUBLE_EQ(s.rewarded.fillRate, d.rewarded.fillRate);
    EXPECT_GE(d.rewarded.fillRate, 0.85) << "the normal player gets good fill";
    EXPECT_EQ(s.initFailure, SimulatedAdsSettings::InitFailure::None);
}

TEST(SimulatedAdsSettingsTest, ReadsEveryKey) {
    // Keys and members do not share names throughout: `workerThread` sets
    // `callbacksOnWorkerThread`, `initLatency` sets `initLatencySeconds`, and the two numbers of
    // `valueMicros` become the least and the greatest value.
    auto section = nlohmann::json::parse(R"({
        "seed": 42, "workerThread": true, "offline": true, "initLatency": 3,
        "initFailure": "adaptersNotReady",
        "adapters": [ { "className": "a.unity.X" },
                      { "className": "b.Other", "ready": false, "description": "down" } ],
        "rewarded": { "fillRate": 0.25, "loadLatency": 4.5, "expiry": 60, "length": 30,
                      "valueMicros": [10, 20], "precision": "precise" },
        "bannerRefresh": 0, "autoClose": false, "autoCloseDelay": 2, "currency": "EUR",
        "reward": { "type": "coins", "amount": 5 }, "screenWidth": 411 })");
    SimulatedAdsSettings s = SimulatedAdsSettings::fromJson(section, "test");
    EXPECT_EQ(s.seed, 42u);
    EXPECT_TRUE(s.callbacksOnWorkerThread);
    EXPECT_TRUE(s.offline);
    EXPECT_DOUBLE_EQ(s.initLatencySeconds, 3.0);
    EXPECT_EQ(s.initFailure, SimulatedAdsSettings::InitFailure::AdaptersNotReady);
    ASSERT_EQ(s.adapters.size(), 2u);
    // The first adapter has no `ready` key and counts as ready; the second says false and becomes
    // NotReady.
    EXPECT_EQ(s.adapters[0].state, AdapterState::Ready);
    EXPECT_EQ(s.adapters[1].state, AdapterState::NotReady);
    EXPECT_EQ(s.adapters[1].description, "down");
    EXPECT_DOUBLE_EQ(s.rewarded.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.rewarded.loadLatencySeconds, 4.5);
    EXPECT_DOUBLE_EQ(s.rewarded.expirySeconds, 60.0);
    EXPECT_DOUBLE_EQ(s.rewarded.lengthSeconds, 30.0);
    EXPECT_EQ(s.rewarded.minValueMicros, 10);
    EXPECT_EQ(s.rewarded.maxValueMicros, 20);
    EXPECT_EQ(s.rewarded.precision, AdPrecision::Precise);
    // The section has no `interstitial` key, so changing `rewarded` must leave that format at its
    // defaults.
    EXPECT_DOUBLE_EQ(s.interstitial.fillRate, SimulatedAdsSettings{}.interstitial.fillRate);
    EXPECT_DOUBLE_EQ(s.bannerRefreshSeconds, 0.0);
    EXPECT_FALSE(s.autoClose);
    EXPECT_DOUBLE_EQ(s.autoCloseDelaySeconds, 2.0);
    EXPECT_EQ(s.currencyCode, "EUR");
    EXPECT_EQ(s.reward.type, "coins");
    EXPECT_DOUBLE_EQ(s.reward.amount, 5.0);
    EXPECT_EQ(s.screenWidth, 411);
}

TEST(SimulatedAdsSettingsTest, MistakesNameTheFileAndThePointer) {
    struct Case {
        const char* json;
        // A piece of the message to look for, not the whole of it: the pointer and the start of
        // the complaint, so the wording after it may change.
        const char* where;
    };
    // An unknown key is an error, so a misspelt one cannot quietly leave a default in force. Array
    // elements are named by index: the "x" in [5, "x"] is reported at valueMicros/1, whereas in
    // [5, 1] each number is fine by itself and the array is named.
    const Case cases[] = {
        {R"({"fillrate": 1})", "settings.json: /ads/sim/fillrate: unknown setting"},
        {R"({"offline": "yes"})", "/ads/sim/offline: expected true or false"},
        {R"({"seed": -1})", "/ads/sim/seed: out of range"},
        {R"({"banner": {"fillRate": 1.5}})", "/ads/sim/banner/fillRate: out of range"},
        {R"({"banner": {"loadLatency": -1}})", "/ads/sim/banner/loadLatency: out of range"},
        {R"({"appOpen": {"valueMicros": [5, 1]}})", "/ads/sim/appOpen/valueMicros: min above max"},
        {R"({"appOpen": {"valueMicros": [5, "x"]}})", "/ads/sim/appOpen/valueMicros/1: expected"},
        {R"({"rewarded": {"precision": "exact"}})", "/ads/sim/rewarded/precision: expected one of"},
        {R"({"initFailure": "sometimes"})", "/ads/sim/initFailure: expected one of"},
        {R"({"adapters": [{"ready": true}]})", "/ads/sim/adapters/0/className: missing"},
        {R"({"adapters": {}})", "/ads/sim/adapters: expected an array"},
        {R"({"currency": ""})", "/ads/sim/currency: must not be empty"},
        {R"({"reward": {"kind": "x"}})", "/ads/sim/reward/kind: unknown setting"},
        {R"([])", "/ads/sim: expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            SimulatedAdsSettings::fromJson(nlohmann::json::parse(c.json), "settings.json",
                                           "/ads/sim");
            // Reached only if nothing was thrown. An exception of another type passes the handler
            // below and fails the test through GoogleTest.
            ADD_FAILURE() << "accepted";
        } catch (const SettingsError& e) {
            // The first row's text includes the file name, so that part of the message is checked
            // as well as the pointer.
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}
