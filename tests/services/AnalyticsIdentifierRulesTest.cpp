/*
 * Table-driven checks of the rules for analytics identifiers, each row pairing an input with
 * whether it must be accepted. The `check` functions answer with a problem text that is empty when
 * the input is fine, so acceptance is tested as emptiness and the text is printed when a row
 * fails.
 */
#include "services/AnalyticsIdentifierRules.h"

#include <gtest/gtest.h>

#include <string>

using engine::AnalyticsIdentifierRules;

namespace {

struct Case {
    std::string text;
    bool accepted;
};

TEST(AnalyticsIdentifierRulesTest, DesignEventIds) {
    // A part may hold 32 characters. Rows that add one more 'x' reach 33 and are refused, in the
    // first part as well as in a later one.
    const std::string part32(32, 'x');
    // One to five parts split by colons pass, provided none is empty; six are refused. Spaces and
    // the marks -_.()!? are allowed, while a slash, comma, tab or non-ASCII letter is not.
    const Case cases[] = {
        {"MainMenu:Settings:Tap", true},
        {"LevelComplete:RewardPanel:3xReward:Received", true},
        {"Admob:iAd:ShowCallFailed:RequestNoResponse", true},
        {"Gameplay:Level12:TutorialShow", true},
        {"a", true},
        {"a:b:c:d:e", true},
        {"Odd chars -_.()!?", true},
        {part32 + ":" + part32, true},
        {"", false},
        {":", false},
        {"a::b", false},
        {"a:", false},
        {":a", false},
        {"a:b:c:d:e:f", false},
        {part32 + "x", false},
        {"Gameplay:" + part32 + "x", false},
        {"Shop/Buy", false},
        {"Shop:Buy,Now", false},
        {"Tab\there", false},
        {"Caf\xc3\xa9", false},
    };
    for (const auto& c : cases) {
        std::string problem = AnalyticsIdentifierRules::checkDesignEventId(c.text);
        EXPECT_EQ(problem.empty(), c.accepted) << '"' << c.text << "\": " << problem;
        // The yes-or-no form must agree with the text form on each row.
        EXPECT_EQ(AnalyticsIdentifierRules::isValidDesignEventId(c.text), c.accepted) << c.text;
    }
}

TEST(AnalyticsIdentifierRulesTest, ProgressionNames) {
    // A progression name may be 64 characters long, twice the limit of a design id part.
    const std::string name64(64, 'm');
    struct Names {
        std::string first, second, third;
        bool accepted;
    };
    // Names fill from the left: the second and third may be empty, but a third without a second is
    // refused, and so is an empty first.
    const Names cases[] = {
        {"TugTheCord", "Episode1", "Mission7", true},
        {"TugTheCord", "", "", true},
        {"TugTheCord", "Episode1", "", true},
        {name64, name64, name64, true},
        {"", "Episode1", "Mission7", false},
        {"TugTheCord", "", "Mission7", false},
        {name64 + "m", "Episode1", "Mission7", false},
        {"TugTheCord", "Episode:1", "Mission7", false},
        {"TugTheCord", "Episode1", "Mission#7", false},
    };
    for (const auto& c : cases) {
        std::string problem =
            AnalyticsIdentifierRules::checkProgressionNames(c.first, c.second, c.third);
        EXPECT_EQ(problem.empty(), c.accepted)
            << c.first << " / " << c.second << " / " << c.third << ": " << problem;
    }
}

TEST(AnalyticsIdentifierRulesTest, ResourceCurrenciesAreLettersAndDeclared) {
    // Being declared is not enough: "Gems2" and "Gold Bars" are listed, yet refused for the digit
    // and the space. Case counts too, so "coins" does not match "Coins".
    const std::vector<std::string> declared = {"Coins", "Gems2", "Gold Bars"};
    const Case cases[] = {
        {"Coins", true},  {"coins", false},     {"Gems", false},
        {"Gems2", false}, {"Gold Bars", false}, {"", false},
    };
    for (const auto& c : cases) {
        std::string problem = AnalyticsIdentifierRules::checkResourceCurrency(c.text, declared);
        EXPECT_EQ(problem.empty(), c.accepted) << '"' << c.text << "\": " << problem;
    }
}

TEST(AnalyticsIdentifierRulesTest, AdPlacementsAndBusinessFields) {
    // An empty placement is accepted, unlike an empty design id or resource currency.
    EXPECT_TRUE(AnalyticsIdentifierRules::checkAdPlacement("").empty());
    EXPECT_TRUE(AnalyticsIdentifierRules::checkAdPlacement(std::string(64, 'p')).empty());
    EXPECT_FALSE(AnalyticsIdentifierRules::checkAdPlacement(std::string(65, 'p')).empty());

    EXPECT_TRUE(AnalyticsIdentifierRules::checkBusinessCurrency("USD").empty());
    EXPECT_FALSE(AnalyticsIdentifierRules::checkBusinessCurrency("usd").empty());
    EXPECT_FALSE(AnalyticsIdentifierRules::checkBusinessCurrency("USDT").empty());
    EXPECT_TRUE(AnalyticsIdentifierRules::checkCartType("InAPP").empty());
    EXPECT_FALSE(AnalyticsIdentifierRules::checkCartType(std::string(33, 'c')).empty());
}

}  // namespace
