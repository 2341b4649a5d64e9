/*
 * Checks that Reachability takes its status from the current Settings and that the offline switch
 * overrides it. Each case writes one setting into the document, makes the result current and asks
 * with the switch off, then on.
 */
#include "engine/device/Reachability.h"

#include <gtest/gtest.h>

#include "engine/data/Settings.h"

using engine::Reachability;
using Status = engine::Reachability::Status;

namespace {

TEST(ReachabilityTest, SettingGivesTheStatusAndOfflineOverridesIt) {
    nlohmann::json document = engine::Settings::load(engine::Settings::defaultFile()).raw();
    struct Case {
        const char* setting;
        Status status;
    };
    const Case cases[] = {{"notReachable", Status::NotReachable},
                          {"carrierDataNetwork", Status::ReachableViaCarrierDataNetwork},
                          {"localAreaNetwork", Status::ReachableViaLocalAreaNetwork}};
    for (const Case& c : cases) {
        document["network"]["reachability"] = c.setting;
        engine::Settings settings = engine::Settings::fromJson(document, "test.json");
        engine::Settings::setCurrent(&settings);
        // The switch is shared state and is still on from the case before, so it is cleared before
        // the first question.
        Reachability::setOffline(false);
        EXPECT_EQ(Reachability::status(), c.status) << c.setting;
        EXPECT_EQ(Reachability::isReachable(), c.status != Status::NotReachable) << c.setting;
        Reachability::setOffline(true);
        EXPECT_EQ(Reachability::status(), Status::NotReachable) << c.setting;
        EXPECT_FALSE(Reachability::isReachable());
    }
    Reachability::setOffline(false);
    // The last Settings died with the loop body, so its address is dropped before the next
    // question. With no settings the answer is reachable.
    engine::Settings::setCurrent(nullptr);
    EXPECT_TRUE(Reachability::isReachable());
}

}  // namespace
