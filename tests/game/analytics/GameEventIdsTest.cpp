/*
 * Walks the lists of identifiers the game declares and puts each entry through the matching
 * service rule. An identifier is covered only if it is in those lists, so a new event has to be
 * added there to be checked.
 */
#include "game/analytics/GameEventIds.h"

#include <gtest/gtest.h>

#include <set>

#include "game/core/GA_Resources.h"
#include "services/AnalyticsIdentifierRules.h"

using engine::AnalyticsIdentifierRules;

namespace {

// The server drops what breaks its rules without telling the game, so every identifier the
// game can send is checked here.
TEST(GameEventIdsTest, EveryIdentifierPassesTheServiceRules) {
    const auto design = GameEventIds::designEvents();
    // A lower bound, because an empty or badly shortened list would pass the loop below without
    // testing anything.
    EXPECT_GE(design.size(), 80u);
    std::set<std::string> seen;
    for (const std::string& id : design) {
        EXPECT_EQ(AnalyticsIdentifierRules::checkDesignEventId(id), "") << id;
        // The set refuses a repeated entry, and the second half of the insert result reports it.
        EXPECT_TRUE(seen.insert(id).second) << "listed twice: " << id;
    }

    for (const auto& p : GameEventIds::progressions()) {
        EXPECT_EQ(AnalyticsIdentifierRules::checkProgressionNames(p.first, p.second, p.third), "")
            << p.first << " / " << p.second << " / " << p.third;
    }

    // Resource currencies are checked against the names in the game's own resource table, so a
    // currency used in an event but absent from that table fails.
    std::vector<std::string> currencies;
    for (const auto& [value, name] : kGA_ResourcesNames) currencies.emplace_back(name);
    for (const auto& r : GameEventIds::resources()) {
        EXPECT_EQ(AnalyticsIdentifierRules::checkResourceCurrency(r.currency, currencies), "")
            << r.currency;
        EXPECT_EQ(AnalyticsIdentifierRules::checkName(r.itemType), "") << r.itemType;
        EXPECT_EQ(AnalyticsIdentifierRules::checkName(r.itemId), "") << r.itemId;
    }

    for (const auto& b : GameEventIds::businessEvents()) {
        EXPECT_EQ(AnalyticsIdentifierRules::checkBusinessCurrency(b.currency), "") << b.currency;
        EXPECT_EQ(AnalyticsIdentifierRules::checkName(b.itemType), "") << b.itemType;
        EXPECT_EQ(AnalyticsIdentifierRules::checkCartType(b.cartType), "") << b.cartType;
    }
}

}  // namespace
