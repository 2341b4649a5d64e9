/*
 * Checks how text from remote configuration becomes a number, and that a formatted number survives
 * the way back. Text that is not entirely a valid, representable number gives no value instead of
 * a partial one or a zero.
 */
#include "game/analytics/RemoteConfigValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Blanks around the number and one leading plus are accepted, but the rest must be used up: 3s is
// refused, not read as 3. 1e99 is refused because it exceeds the float range of about 3.4e38.
TEST(RemoteConfigValueTest, Numbers) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    const Case cases[] = {
        {"3", 3.0f},           {"0.25", 0.25f},       {" 4.5 ", 4.5f},        {"+2", 2.0f},
        {"-1", -1.0f},         {"1e1", 10.0f},        {"", std::nullopt},     {" ", std::nullopt},
        {"3s", std::nullopt},  {"2,5", std::nullopt}, {"+", std::nullopt},    {"+-1", std::nullopt},
        {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e99", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteConfigValue::number("k", c.text), c.value) << '"' << c.text << '"';
}

// A decimal point is refused even when the value is whole, as in 1.0, and 99999999999 does not fit
// an int.
TEST(RemoteConfigValueTest, WholeNumbers) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    const Case cases[] = {{"0", 0},
                          {" 2 ", 2},
                          {"-3", -3},
                          {"1.0", std::nullopt},
                          {"x", std::nullopt},
                          {"99999999999", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(RemoteConfigValue::wholeNumber("k", c.text), c.value) << '"' << c.text << '"';
}

// Exact equality is intended: the text needs enough digits to name the same float again, even for
// 2/3, which has no finite decimal form.
TEST(RemoteConfigValueTest, FormattedNumbersReadBackExactly) {
    for (float v :
         {10.0f, 2.7f, 2.0f / 3.0f, 0.1f, 1e-7f, 123456.789f, std::numeric_limits<float>::max()}) {
        auto back = RemoteConfigValue::number("k", RemoteConfigValue::format(v));
        ASSERT_TRUE(back.has_value()) << RemoteConfigValue::format(v);
        EXPECT_EQ(*back, v) << RemoteConfigValue::format(v);
    }
    EXPECT_EQ(RemoteConfigValue::format(10.0f), "10");
}

}  // namespace
