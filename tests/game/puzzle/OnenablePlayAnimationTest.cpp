/*
 * Checks that activating the object sets booleans on animators, pairing the two lists by index:
 * "Jump" goes to the first and "Bark" to the second. No frame is run, so this must happen during
 * activation itself.
 */
#include "game/puzzle/OnenablePlayAnimation.h"

#include "TimedSwitchRig.h"

namespace {

TEST_F(TimedSwitchRig, OnenablePlayAnimationRaisesEachBooleanOnItsOwnAnimator) {
    auto* first = object("Cat").addComponent<engine::Animator>();
    auto* second = object("Dog").addComponent<engine::Animator>();
    engine::Object& o = object("Stage", false);
    auto* play = o.addComponent<OnenablePlayAnimation>();
    play->AnimatorStrings = {"Jump", "Bark"};
    play->_animators = {first, second};
    o.setActive(true);
    EXPECT_TRUE(first->GetBool("Jump"));
    EXPECT_FALSE(first->GetBool("Bark"));
    EXPECT_TRUE(second->GetBool("Bark"));
    EXPECT_FALSE(second->GetBool("Jump"));
}

}  // namespace
