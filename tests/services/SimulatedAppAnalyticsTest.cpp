/*
 * Tests a service that keeps logged events in memory and, when given a directory, also writes them
 * to a file as JSON lines. Each event passes through the same checks that refusal() exposes, and
 * one that breaks a limit is dropped, as is one logged while collection is off. The dependency
 * check answers through MainThreadQueue, so its result arrives only when the queue is drained. The
 * log echo and that queue outlive a single test, so the tests that touch them restore or clear
 * them.
 */
#include "services/SimulatedAppAnalytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "support/TempDirectory.h"
#include "engine/util/Log.h"
#include "engine/core/MainThreadQueue.h"

using engine::AppAnalyticsService;
using engine::Log;
using engine::MainThreadQueue;
using engine::SimulatedAppAnalytics;
using engine::SimulatedAppAnalyticsOptions;
using Parameter = AppAnalyticsService::Parameter;

namespace {

// Five parameters of mixed integer and text type, in an order that is not alphabetical, so a
// sorted record would be noticed.
std::vector<Parameter> paidImpression() {
    return {{"valuemicros", std::int64_t{1234567}},
            {"currency", std::string("USD")},
            {"precision", std::int64_t{1}},
            {"adunitid", std::string("appOpenAd")},
            {"network", std::string("sim.mediation.pangle.PangleMediationAdapter")}};
}

}  // namespace

TEST(SimulatedAppAnalyticsTest, EventIsRecordedWithItsParametersInOrder) {
    TempDirectory dir;
    SimulatedAppAnalytics analytics({dir.path()});
    analytics.logEvent("paid_ad_impression", paidImpression());

    std::ifstream in(dir / SimulatedAppAnalytics::fileName);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    // The ordered variant keeps keys as written; plain nlohmann::json sorts them and would hide
    // the order compared below.
    auto record = nlohmann::ordered_json::parse(line);
    EXPECT_EQ(record["event"], "paid_ad_impression");
    std::vector<std::string> names;
    for (const auto& [name, value] : record["params"].items()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"valuemicros", "currency", "precision", "adunitid",
                                               "network"}));
    EXPECT_EQ(record["params"]["valuemicros"].get<std::int64_t>(), 1234567);
    EXPECT_TRUE(record["params"]["currency"].is_string());
    // A second read must fail, which proves that one event makes exactly one line.
    EXPECT_FALSE(std::getline(in, line));

    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].parameters.size(), 5u);
}

TEST(SimulatedAppAnalyticsTest, EventsTheClientWouldRefuseAreDropped) {
    struct Case {
        const char* why;
        std::string name;
        std::vector<Parameter> parameters;
    };
    // One character past the accepted length, since 100 is the usual limit for text values.
    const std::string longText(101, 'x');
    std::vector<Parameter> many;
    // Builds p0 to p25, 26 distinct valid names, so only the count can cause the refusal.
    for (int i = 0; i < 26; ++i) many.push_back({"p" + std::to_string(i), std::int64_t{i}});
    const Case cases[] = {
        {"empty name", "", {}},
        {"starts with a digit", "1event", {}},
        {"space", "paid impression", {}},
        {"41 characters", std::string(41, 'a'), {}},
        {"reserved prefix", "firebase_thing", {}},
        {"bad parameter name", "ok", {{"bad-name", std::int64_t{1}}}},
        {"text too long", "ok", {{"p", longText}}},
        {"parameter twice", "ok", {{"p", std::int64_t{1}}, {"p", std::int64_t{2}}}},
        {"26 parameters", "ok", many},
    };
    // Keeps the expected refusals out of the test output. The loop uses only EXPECT checks, which
    // do not return on failure, so the line that restores the echo is still reached.
    Log::setEchoToStderr(false);
    SimulatedAppAnalytics analytics({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // refusal() returns the reason as text, and an empty string means the event is accepted.
        EXPECT_FALSE(SimulatedAppAnalytics::refusal(c.name, c.parameters).empty());
        analytics.logEvent(c.name, c.parameters);
    }
    Log::setEchoToStderr(true);
    EXPECT_TRUE(analytics.events().empty());
    // The accepted side of the boundary: 40 characters pass where 41 were refused above.
    EXPECT_TRUE(SimulatedAppAnalytics::refusal(std::string(40, 'a'), paidImpression()).empty());
}

TEST(SimulatedAppAnalyticsTest, NothingIsCollectedWhileCollectionIsOff) {
    SimulatedAppAnalyticsOptions options;
    options.collectionEnabled = false;
    SimulatedAppAnalytics analytics(options);
    analytics.logEvent("early", {});
    // Switching collection on does not bring back "early"; only events logged from here on are
    // kept.
    analytics.setAnalyticsCollectionEnabled(true);
    analytics.logEvent("late", {});
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].name, "late");
}

TEST(SimulatedAppAnalyticsTest, DependencyCheckCompletesOnTheMainLoopNextFrame) {
    // Drops work left queued by other tests, which drain() would otherwise run here.
    MainThreadQueue::clear();
    for (auto status : {AppAnalyticsService::DependencyStatus::Available,
                        AppAnalyticsService::DependencyStatus::UpdateRequired}) {
        SimulatedAppAnalyticsOptions options;
        options.dependencyStatus = status;
        SimulatedAppAnalytics analytics(options);
        std::optional<AppAnalyticsService::DependencyStatus> got;
        analytics.checkDependencies([&](auto s) { got = s; });
        // Still empty, because the callback must not run inside checkDependencies() itself.
        EXPECT_FALSE(got);
        MainThreadQueue::drain();
        EXPECT_EQ(got, status);
    }
}
