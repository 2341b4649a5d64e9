/*
 * Checks the pacing boy, his reactions and the component that sets him off. He walks between two
 * limits while CanMove is true, and the tests clear that flag to see what releases him again: a
 * good action, a landing on tagged ground or a mover. Reactions and collisions are called
 * directly, while pacing and the mover need frames to run.
 */
#include "game/characters/Milo.h"

#include "LegacyRig.h"
#include "game/characters/MovePlayer.h"

namespace {

class MiloTest : public LegacyRig {
protected:
    // Milo at the origin, pacing between -1 and 1 at 2 units a second.
    Milo& milo() {
        engine::Object& o = figure("Milo", {0, 0, 0}, "Animators/LegacyChild");
        // Configured while inactive, so his limits and animation names are in place once he is
        // switched on.
        o.setActive(false);
        auto* m = o.addComponent<Milo>();
        m->movSpeed = 2;
        m->xMinLimit = -1;
        m->xMaxLimit = 1;
        m->winAnimStateBool = "isVictory";
        m->looseAnimStateBool = "isCry";
        o.setActive(true);
        return *m;
    }
    static bool boolOf(const Milo& m, const char* name) {
        return m.object().getComponent<engine::Animator>()->GetBool(name);
    }
    // Fills in nothing but the other object, enough to call the collision handler without a real
    // collision.
    static engine::Contact touching(engine::Object& other) {
        engine::Contact c;
        c.other = &other;
        return c;
    }
};

TEST_F(MiloTest, PacesBetweenHisLimitsAndStandsStillWhenStopped) {
    Milo& m = milo();
    float lo = 0, hi = 0;
    // Four seconds at 2 units a second make 8 units, so he paces the full range twice.
    for (int i = 0; i < 240; ++i) {
        frames(1);
        lo = std::min(lo, x(m.object()));
        hi = std::max(hi, x(m.object()));
        EXPECT_TRUE(boolOf(m, "isRun"));
    }
    EXPECT_NEAR(lo, -1, 0.05f);
    EXPECT_NEAR(hi, 1, 0.05f);

    m.CanMove = false;
    const float at = x(m.object());
    frames(30);
    EXPECT_FLOAT_EQ(x(m.object()), at);
    EXPECT_FALSE(boolOf(m, "isRun"));
}

TEST_F(MiloTest, ReactionsSetHisAnimationsOrReleaseHim) {
    const struct {
        const char* name;
        void (*act)(Milo&);
        bool canMove, win, cry;
    } cases[] = {
        {"action true", [](Milo& m) { m.action(true); }, true, false, false},
        {"action false", [](Milo& m) { m.action(false); }, false, false, true},
        {"win", [](Milo& m) { m.PlayWinAnimation(); }, false, true, false},
        {"lose", [](Milo& m) { m.playLooseAnimations(); }, false, false, true},
        {"reaction", [](Milo& m) { m.Reaction(); }, false, false, false},
    };
    // Each case gets a new Milo because the animation flags set by one reaction would show up in
    // the next. CanMove starts false, so a true can come only from the call, and no frame runs
    // before the checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Milo& m = milo();
        m.CanMove = false;
        c.act(m);
        EXPECT_EQ(m.CanMove, c.canMove);
        EXPECT_EQ(boolOf(m, "isVictory"), c.win);
        EXPECT_EQ(boolOf(m, "isCry"), c.cry);
    }
}

TEST_F(MiloTest, LandingOnGroundReleasesHimAndOtherFloorsDoNot) {
    Milo& m = milo();
    m.CanMove = false;
    engine::Object& shelf = point("Shelf", {0, -1, 0});
    m.onCollisionEntered3D(touching(shelf));
    EXPECT_FALSE(m.CanMove);
    engine::Object& ground = point("Ground", {0, -2, 0});
    // The tag is what differs for the handler; the shelf, without it, left him held.
    ground.setTag("Ground");
    m.onCollisionEntered3D(touching(ground));
    EXPECT_TRUE(m.CanMove);
}

TEST_F(MiloTest, MovePlayerSendsHimOffOnceInItsDirection) {
    Milo& m = milo();
    m.CanMove = false;
    // Set against the mover's direction so that the turn to the left can be seen.
    m.isRight = true;
    engine::Object& go = point("GoLeft", {0, 0, 0});
    go.setActive(false);
    auto* mover = go.addComponent<MovePlayer>();
    mover->miloPlayer = &m;
    mover->moveRight = false;
    go.setActive(true);
    frames(1);
    EXPECT_TRUE(m.CanMove);
    EXPECT_FALSE(m.isRight);
    frames(10);
    // After 11 frames at 2 units a second he is roughly a third of a unit left of the origin.
    EXPECT_LT(x(m.object()), 0);

    // Only its first frame counts: switching it off and on again does nothing.
    m.CanMove = false;
    go.setActive(false);
    go.setActive(true);
    frames(2);
    EXPECT_FALSE(m.CanMove);
}

}  // namespace
