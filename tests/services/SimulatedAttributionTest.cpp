/*
 * Tests a service that appends each ad revenue report to a file as one JSON line and also keeps it
 * in memory. The file outlives the object, so a second instance on the same directory continues
 * it. With an empty key nothing is kept or written, and a warning is logged once.
 */
#include "services/SimulatedAttribution.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/TempDirectory.h"
#include "engine/util/Log.h"

using engine::AttributionService;
using engine::Log;
using engine::SimulatedAttribution;
using engine::SimulatedAttributionOptions;

namespace {

std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace

TEST(SimulatedAttributionTest, RevenueReportsAreAppendedAsJsonLines) {
    TempDirectory dir;
    // The float nearest to 1.234567 is not that decimal exactly. Widened to double it has more
    // digits, and the exact comparison below fails if the file stores a rounded value.
    const float single = 1234567.0f / 1000000.0f;
    {
        // The inner scope destroys this instance before the next one opens the same file.
        SimulatedAttribution attribution({dir.path(), "dev-key"});
        attribution.reportAdRevenue({"rAd", "USD", static_cast<double>(single)});
        attribution.reportAdRevenue({"banner", "EUR", 0.0});
        ASSERT_EQ(attribution.reports().size(), 2u);
        EXPECT_EQ(attribution.recordFile(), dir / SimulatedAttribution::fileName);
    }
    // A later run adds to the same file.
    SimulatedAttribution again({dir.path(), "dev-key"});
    again.reportAdRevenue({"appOpen", "USD", 0.5});

    auto lines = readLines(dir / SimulatedAttribution::fileName);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["adPlatform"], "rAd");
    EXPECT_EQ(lines[0]["currency"], "USD");
    EXPECT_EQ(lines[0]["revenue"].get<double>(), static_cast<double>(single));
    EXPECT_EQ(lines[1]["adPlatform"], "banner");
    EXPECT_EQ(lines[1]["revenue"].get<double>(), 0.0);
    EXPECT_EQ(lines[2]["adPlatform"], "appOpen");
}

TEST(SimulatedAttributionTest, WithoutADevKeyNothingIsReported) {
    TempDirectory dir;
    Log::setEchoToStderr(false);
    int warnings = 0;
    // The sink holds a reference to the local counter, so it must be removed before this test
    // returns.
    Log::setSink([&](Log::Level level, const std::string&) {
        if (level == Log::Level::Warning) ++warnings;
    });
    SimulatedAttribution attribution({dir.path(), ""});
    attribution.reportAdRevenue({"iAd", "USD", 0.01});
    attribution.reportAdRevenue({"iAd", "USD", 0.01});
    Log::setSink(nullptr);
    Log::setEchoToStderr(true);
    EXPECT_TRUE(attribution.reports().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / SimulatedAttribution::fileName));
    // Two reports were made, but only the first one warns.
    EXPECT_EQ(warnings, 1);
}
