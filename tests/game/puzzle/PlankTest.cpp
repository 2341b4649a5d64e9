/*
 * Releases a plank once and checks that it opens at once, while its characters' animator booleans
 * wait for animationtime.
 */
#include "game/puzzle/Plank.h"

#include "MainPlatformRig.h"

namespace {

class PlankTest : public MainPlatformRig {};

TEST_F(PlankTest, ItOpensOnTheFirstTapAndSetsItsCharactersBooleansAfterItsTime) {
    Plank& plank = element<Plank>("Plank");
    plank.hasDependentCharacters = true;
    plank.dependentCharacters = {child, teacher};
    // Names pair with characters by index. The 0.3 s is 18 frames; the checks fall at 15 and 21.
    plank.animatorStrings = {"isScared", "isCry"};
    plank.animationtime = 0.3f;
    release(plank);
    EXPECT_TRUE(plank.isOpen);
    EXPECT_TRUE(moving(plank));
    seconds(0.25);
    EXPECT_FALSE(teacher->_anim->GetBool("isCry"));
    seconds(0.1);
    EXPECT_TRUE(child->_anim->GetBool("isScared"));
    EXPECT_TRUE(teacher->_anim->GetBool("isCry"));
}

}  // namespace
