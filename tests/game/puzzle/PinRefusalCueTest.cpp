/*
 * Releases pins, locked pins and planks and checks the cue given by those that refuse: a padlock
 * beforehand, a red tint and a shake afterwards, then an exact return to rest. Both tests build
 * their elements, run one frame so the cues catch up with the settings, then release and sample
 * tint and position as frames pass. The second repeats a refusal with the shared effects switch
 * off and expects none of it.
 */
#include "game/puzzle/PinRefusalCue.h"

#include <gtest/gtest.h>

#include "MainPlatformRig.h"
#include "engine/draw/Sprite.h"
#include "game/level/FeedbackEffects.h"
#include "game/puzzle/LockedPin.h"
#include "game/puzzle/Pin.h"
#include "game/puzzle/Plank.h"

namespace {

// The older family's elements: which show a padlock, and what a refused release shows.
class PinRefusalCueTest : public MainPlatformRig {
protected:
    // Adds the sprite that tintOf() dereferences unchecked, so elements whose colour is tested are
    // made here. The word template is required in the call because P is a template parameter.
    template <class P>
    P& pin(const char* name) {
        P& p = element<P>(name);
        p.object().template addComponent<engine::Sprite>()->shape = engine::SpriteShape::pin;
        return p;
    }
    static engine::Color tintOf(const MainPlatform& p) {
        return p.object().getComponent<engine::Sprite>()->tint;
    }
    static bool red(const MainPlatform& p) { return tintOf(p).g < 0.5f; }
};

TEST_F(PinRefusalCueTest, ElementsThatWillNotOpenShowAPadlockAndFlashRedWhenReleased) {
    Pin& key = pin<Pin>("Key");
    Pin& frozen = pin<Pin>("Frozen");
    frozen.isFreeze = true;
    Pin& waiting = pin<Pin>("Waiting");
    waiting.hasDependentPin = true;
    waiting.dependentPin = &key;
    LockedPin& locked = pin<LockedPin>("Locked");
    locked.hasDependentPin = true;
    locked.dependentPin = &key;
    LockedPin& keyless = pin<LockedPin>("Keyless");
    Plank& plank = pin<Plank>("Plank");
    frames(1);

    // The key comes last on purpose: waiting and locked refuse only while it is shut, so releasing
    // it earlier would turn their expected refusals into openings.
    struct Case {
        MainPlatform* element;
        bool refuses;
    } cases[] = {{&frozen, true},  {&waiting, true}, {&locked, true},
                 {&keyless, true}, {&plank, false},  {&key, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element->object().name());
        EXPECT_EQ(c.element->refusalCue().markShown(), c.refuses);
        const engine::Vec3 rest = c.element->object().transform().position();
        release(*c.element);
        EXPECT_EQ(red(*c.element), c.refuses);
        // Three frames in, a refused element must be caught off its rest position; by the end of
        // the 36 further frames below it must be back there exactly, with no drift left over.
        frames(3);
        if (c.refuses) {
            EXPECT_GT(engine::Vec3::distance(c.element->object().transform().position(), rest), 0);
            ASSERT_TRUE(c.element->refusalCue().mark());
            // The padlock stays upright over the handle, whichever way the pin goes.
            EXPECT_EQ(c.element->refusalCue().mark()->transform().rotation().eulerAngles().z, 0);
        }
        seconds(0.6);
        EXPECT_FALSE(red(*c.element));
        if (c.refuses) {
            EXPECT_EQ(engine::Vec3::distance(c.element->object().transform().position(), rest), 0);
        } else {
            stop(*c.element);
        }
    }

    // The key is open now: what waited for it no longer shows a padlock; the frozen pin
    // and the locked pin without a key still do.
    frames(1);
    EXPECT_FALSE(waiting.refusalCue().markShown());
    EXPECT_FALSE(locked.refusalCue().markShown());
    EXPECT_TRUE(frozen.refusalCue().markShown());
    EXPECT_TRUE(keyless.refusalCue().markShown());
}

TEST_F(PinRefusalCueTest, WithTheEffectsOffARefusalShowsNothingAndDoesNotMove) {
    // The switch is static, so it applies to every element; the pin is still frozen and would
    // otherwise show its padlock after the first frame.
    FeedbackEffects::enabled = false;
    Pin& frozen = pin<Pin>("Frozen");
    frozen.isFreeze = true;
    frames(1);
    const engine::Vec3 rest = frozen.object().transform().position();
    release(frozen);
    frames(3);
    EXPECT_FALSE(frozen.refusalCue().markShown());
    EXPECT_FALSE(red(frozen));
    EXPECT_EQ(engine::Vec3::distance(frozen.object().transform().position(), rest), 0);
}

}  // namespace
