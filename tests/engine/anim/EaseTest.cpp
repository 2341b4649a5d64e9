/*
 * Checks the easing curves through easeAt: the end values every named curve must share, the
 * agreement between the in, out and in-out members of a family, and the default curve. The first
 * test walks the name table, so a curve added there is covered at once, while the family table is
 * written out by hand and needs a new row.
 */
#include "engine/anim/Ease.h"

#include <gtest/gtest.h>

#include <set>

using engine::Ease;
using engine::easeAt;
using engine::EnumNames;

namespace {

TEST(Ease, EveryCurveStartsAtZeroAndLandsOnOne) {
    std::set<std::string_view> names;
    for (auto& [ease, name] : EnumNames<Ease>::values) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(easeAt(ease, 0.0f), 0.0f);
        EXPECT_EQ(easeAt(ease, 1.0f), 1.0f);
        // Outside the range a caller may overshoot; the ends still hold.
        EXPECT_EQ(easeAt(ease, -0.5f), 0.0f);
        EXPECT_EQ(easeAt(ease, 1.5f), 1.0f);
        EXPECT_TRUE(names.insert(name).second) << "name used twice";
    }
    EXPECT_EQ(engine::enumFromName<Ease>("linear"), Ease::Linear);
}

// Each family's out curve mirrors its in curve and its in-out crosses the middle
// at half time, which catches curves wired to the wrong names.
TEST(Ease, InOutAndInOutOfAFamilyAgree) {
    const Ease families[][3] = {
        {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
        {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},
        {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
    };
    for (auto& f : families) {
        SCOPED_TRACE(std::string(engine::enumName(f[0])));
        // For the quadratic family at t 0.1, in gives 0.01 and out gives 0.99 at 0.9, so both
        // sides come to 0.01.
        for (float t : {0.1f, 0.3f, 0.6f, 0.85f})
            EXPECT_NEAR(easeAt(f[0], t), 1 - easeAt(f[1], 1 - t), 2e-3f) << "t " << t;
        EXPECT_NEAR(easeAt(f[2], 0.5f), 0.5f, 1e-4f);
        // The mirror check also passes with in and out swapped. This order tells them apart: in
        // starts slowly and is still behind at 0.3.
        EXPECT_LT(easeAt(f[0], 0.3f), easeAt(f[1], 0.3f));
    }
    EXPECT_FLOAT_EQ(easeAt(Ease::Linear, 0.3f), 0.3f);
}

TEST(Ease, DefaultIsAnOutQuad) {
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
    // 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_FLOAT_EQ(easeAt(engine::kDefaultEase, 0.5f), 0.75f);
}

}  // namespace
