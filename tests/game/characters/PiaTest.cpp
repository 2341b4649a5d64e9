/*
 * Checks that Pia's first frame replaces her animator controller with one whose idle state plays
 * the configured clip, and that her win call leads to the Win state.
 */
#include "game/characters/Pia.h"

#include "LegacyRig.h"

namespace {

class PiaTest : public LegacyRig {};

TEST_F(PiaTest, HerFirstFrameSwapsTheIdleClipAndHerWinSetsItsBoolean) {
    engine::Object& o = figure("Pia", {0, 0, 0}, "Animators/LegacyChild");
    // Kept inactive so that the clip is assigned before her first frame runs.
    o.setActive(false);
    auto* p = o.addComponent<Pia>();
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "HugTeddy";
    clip->length = 1.5f;
    p->animationClip = clip;
    p->winAnimStateBool = "isVictory";
    const auto before = o.getComponent<engine::Animator>()->controller();
    o.setActive(true);
    frames(1);
    const auto after = o.getComponent<engine::Animator>()->controller();
    // Comparing controllers shows that she received a different one.
    ASSERT_NE(after, before);
    EXPECT_EQ(stateOf(o), "idle");
    for (const auto& state : after->states) {
        if (state.name == "idle") {
            EXPECT_EQ(state.clip, clip);
        }
    }

    p->PlayWinAnimation();
    frames(10);
    EXPECT_EQ(stateOf(o), "Win");
}

}  // namespace
