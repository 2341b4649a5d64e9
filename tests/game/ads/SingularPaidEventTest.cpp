/*
 * Checks how an advert's micros become a revenue figure, and how the reporter component files it
 * with the attribution service. Only a simulated attribution service and an engine are set up,
 * with no ads service, so the tests call the reporter directly.
 */
#include "game/ads/SingularPaidEvent.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "services/SimulatedAttribution.h"

namespace {

class SingularPaidEventTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Services::setAttribution(&attribution); }
    void TearDown() override { engine::Services::clear(); }

    engine::SimulatedAttribution attribution{{{}, "test-dev-key"}};
    // Declared after attribution and therefore destroyed before it; TearDown has already cleared
    // the services by then.
    engine::Engine engine;
};

TEST_F(SingularPaidEventTest, RevenueIsWorkedOutInSinglePrecision) {
    // 999999999 has no float of its own and rounds to 1000000000, which gives exactly 1000.0 where
    // double arithmetic would give 999.999999.
    const std::int64_t cases[] = {1234567, 0, 1, 999999999, 123456789012};
    for (std::int64_t micros : cases) {
        const double expected = static_cast<double>(static_cast<float>(micros) / 1000000.0f);
        EXPECT_EQ(SingularPaidEvent::revenueOf({micros, "USD", engine::AdPrecision::Precise}),
                  expected)
            << micros;
    }
    // Not the double-precision quotient.
    EXPECT_NE(SingularPaidEvent::revenueOf({1234567, "USD", {}}), 1.234567);
    EXPECT_EQ(SingularPaidEvent::revenueOf({0, "USD", {}}), 0.0);
}

TEST_F(SingularPaidEventTest, ReportsUnderTheFormatTagOrAdmob) {
    auto* reporter = engine.createObject("Revenue").addComponent<SingularPaidEvent>();
    ASSERT_EQ(SingularPaidEvent::Instance, reporter);
    // Only the first reporter speaks for the game.
    engine.createObject("Another").addComponent<SingularPaidEvent>();
    EXPECT_EQ(SingularPaidEvent::Instance, reporter);

    const engine::AdValue value{2500, "EUR", engine::AdPrecision::Estimated};
    reporter->PaidEvent("iAdSec", value, "some.Adapter");
    reporter->SingularHandleAdPaidEvent(value);
    const auto reports = attribution.reports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].adPlatform, "iAdSec");
    EXPECT_EQ(reports[0].currency, "EUR");
    EXPECT_EQ(reports[0].revenue, static_cast<double>(2500.0f / 1000000.0f));
    EXPECT_EQ(reports[1].adPlatform, "Admob");
    EXPECT_EQ(reporter->impressionData.valueMicros, 2500);

    // The second reporter's object is not destroyed here, so the null check also shows that
    // Instance is not handed on to it.
    engine.destroy(reporter->object());
    engine.frame(1.0f / 60.0f);
    EXPECT_EQ(SingularPaidEvent::Instance, nullptr);
}

}  // namespace
