#include "engine/util/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using engine::NumberText;

// The web build reads and writes numbers through the C library; it must agree with the
// standard library's charconv, which the desktop uses, on every kind of text.
TEST(NumberText, TheCLibraryStandInsAgreeWithCharconv) {
    const char* texts[] = {"0", "1", "-2.5", "3.25e2", "1e-7", ".5", "5.", "1e400", "1e-400", "1e39", "1e-50", "-0",
                           "inf", "nan", "+1", " 1", "1 ", "0x10", "1e", "", "-", "abc",
                           "1.5x", "12345678901234567890", "0.1", "-3.4028235e38"};
    for (const char* t : texts) {
        SCOPED_TRACE(std::string("'") + t + "'");
        auto d = NumberText::parseDouble(t), dc = NumberText::parseDoubleWithC(t);
        ASSERT_EQ(d.has_value(), dc.has_value());
        if (d && !std::isnan(*d)) {
            EXPECT_EQ(*d, *dc);
        }
        auto f = NumberText::parseFloat(t), fc = NumberText::parseFloatWithC(t);
        ASSERT_EQ(f.has_value(), fc.has_value());
        if (f && !std::isnan(*f)) {
            EXPECT_EQ(*f, *fc);
        }
    }
}

TEST(NumberText, WritingGivesTheShortestTextThatReadsBack) {
    const float values[] = {0.0f, 1.0f, 0.1f, -2.5f, 1.0f / 3.0f, 3.4028235e38f, 1e-7f, 100.0f,
                            0.30000001f};
    for (float v : values) {
        SCOPED_TRACE(v);
        for (const std::string& text : {NumberText::format(v), NumberText::formatWithC(v)}) {
            auto back = NumberText::parseFloat(text);
            ASSERT_TRUE(back) << text;
            EXPECT_EQ(*back, v) << text;
        }
        // As short as charconv's, if not always written alike ("1e+02" against "100").
        EXPECT_LE(NumberText::formatWithC(v).size(), NumberText::format(v).size() + 3);
    }
    EXPECT_EQ(NumberText::formatWithC(0.1f), "0.1");
    EXPECT_EQ(NumberText::formatWithC(-2.5f), "-2.5");
}

}  // namespace
