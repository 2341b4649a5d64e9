/*
 * Checks the teacher and the two children of an older level through one component whose role
 * decides its behaviour. The cast is built around the teacher at x 0, with the children 4 units to
 * either side. Tests then set targets, flags and platforms and read positions, animation states
 * and the manager's flags. Tests that loop over cases rebuild the cast each round and destroy it
 * afterwards, since the engine and the manager live on between rounds.
 */
#include "game/characters/MainCharacter.h"

#include "LegacyRig.h"
#include "game/characters/Platform.h"

namespace {

using engine::Vec3;

class MainCharacterTest : public LegacyRig {
protected:
    // The teacher gets her own animator and the other roles share the child's. The record is
    // passed in here, but cast() fills its links to the characters only after they exist.
    MainCharacter& character(const std::string& name, Vec3 at, CharacterType role) {
        engine::Object& o = figure(name, at,
                                   role == CharacterType::Teacher ? "Animators/LegacyTeacher"
                                                                  : "Animators/LegacyChild");
        auto* c = o.addComponent<MainCharacter>();
        c->_characterType = role;
        c->_leveldata = data;
        c->movSpeed = 2;
        return *c;
    }
    // The teacher between the girl (left) and the boy (right), wandering in between.
    void cast() {
        pia = &character("Pia", {-4, 0, 0}, CharacterType::Pia);
        milo = &character("Milo", {4, 0, 0}, CharacterType::milo);
        teacher = &character("Teacher", {0, 0, 0}, CharacterType::Teacher);
        data->Pia = &pia->object();
        data->Milo = &milo->object();
        data->teacherCharacter = &teacher->object();
        // The limits of -1 and 1 lie inside the wander points at -1.5 and 1.5, so she turns before
        // reaching a point.
        teacher->xMinLimit = -1;
        teacher->xMaxLimit = 1;
        teacher->wanderPoint1 = &point("Right", {1.5f, 0, 0});
        teacher->wanderPoint2 = &point("Left", {-1.5f, 0, 0});
        teacher->prankPoint = &point("Prank", {2, 0, 0});
        // Gives the new characters one frame before a test touches them.
        frames(1);
    }

    MainCharacter* pia = nullptr;
    MainCharacter* milo = nullptr;
    MainCharacter* teacher = nullptr;
};

TEST_F(MainCharacterTest, SetTeacherTargetSendsHerToTheChildNamedAndLosesTheLevel) {
    const struct {
        int charNum;
        const char* child;
        bool miloCaught;
    } cases[] = {{1, "Pia", false}, {0, "Milo", true}, {2, "Milo", true}};
    // Number 1 picks the girl, while 0 and 2 both pick the boy and mark him as caught.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charNum);
        cast();
        teacher->setTeacherTarget(c.charNum);
        EXPECT_EQ(teacher->destinationPoint.get(), e.find(c.child));
        EXPECT_TRUE(manager->isPlayerCaught);
        EXPECT_EQ(manager->isMiloCaught, c.miloCaught);
        // She walks there and stops within half a unit, not the 0.1 of a run.
        seconds(3);
        // The child stands 4 units away, so stopping half a unit short leaves her at 3.5 on either
        // side. At 2 units a second that takes about 1.75 s of the 3.
        EXPECT_NEAR(std::abs(x(teacher->object())), 3.5f, 0.05f);
        EXPECT_EQ(teacher->movSpeed, 0);
        // The lookup above goes by name, so the old children must be gone before new ones with the
        // same names arrive.
        for (auto* o : {&pia->object(), &milo->object(), &teacher->object()}) e.destroy(*o);
        manager->isPlayerCaught = manager->isMiloCaught = false;
        frames(1);
    }
}

TEST_F(MainCharacterTest, OnlyTheTeacherCanBeSentAfterAChild) {
    cast();
    // Called on a child, the method leaves both the caught flag and the destination alone.
    milo->setTeacherTarget(1);
    pia->setTeacherTarget(0);
    EXPECT_FALSE(manager->isPlayerCaught);
    EXPECT_FALSE(milo->destinationPoint);
}

TEST_F(MainCharacterTest, TheTeacherWandersBetweenHerPointsTurningAtTheLimits) {
    cast();
    float lowest = 0, highest = 0;
    // Four seconds at 2 units a second cover 8 units, or two full rounds between the limits. The
    // tolerance of 0.05 allows for one frame's step of about 0.033.
    for (int i = 0; i < 240; ++i) {
        frames(1);
        lowest = std::min(lowest, x(teacher->object()));
        highest = std::max(highest, x(teacher->object()));
    }
    EXPECT_NEAR(highest, 1.0f, 0.05f);
    EXPECT_NEAR(lowest, -1.0f, 0.05f);
    EXPECT_EQ(stateOf(teacher->object()), "walk");
}

TEST_F(MainCharacterTest, APrankedTeacherWaitsHerDelayAtThePrankPointThenShowsTheItem) {
    for (float delay : {0.0f, 0.5f}) {
        SCOPED_TRACE(delay);
        cast();
        engine::Object& item = point("Bucket", {0, 2, 0});
        engine::Object& hidden = point("FloorBucket", {2, 0, 0});
        // The carried item starts hidden and the one on the floor visible, so both switches can be
        // seen.
        item.setActive(false);
        teacher->InhandItem = &item;
        data->objectToHide = &hidden;
        teacher->timeDelay = delay;
        teacher->isPranked = true;
        // 2 units at 2 a second: within 0.5 of the point after 0.75 s.
        seconds(0.8);
        // With no delay she is down on arrival; with 0.5 s she falls at about 1.25 s, which the
        // next wait reaches at 1.3 s.
        EXPECT_EQ(teacher->isEnemyDown, delay == 0);
        seconds(delay);
        EXPECT_TRUE(teacher->isEnemyDown);
        EXPECT_TRUE(item.activeSelf());
        EXPECT_FALSE(hidden.activeSelf());
        EXPECT_EQ(teacher->movSpeed, 0);
        // Gives the animator 0.2 s to get into the fall before its state is read.
        frames(12);
        EXPECT_EQ(stateOf(teacher->object()), "PrankHitAndFall");
        for (auto* o : {&pia->object(), &milo->object(), &teacher->object(), &item, &hidden})
            e.destroy(*o);
        frames(1);
    }
}

TEST_F(MainCharacterTest, ARunningTeacherStopsWithinATenthAndASentOneTakesPrecedence) {
    cast();
    teacher->destinationPoint = &pia->object();
    // Three reasons to move hold at once here: a chase, a prank and being sent. Being sent wins.
    teacher->canCaught = true;
    teacher->isPranked = true;
    manager->isPlayerCaught = true;
    seconds(1);
    // Sent: walking at her own speed, not the run's 1.5.
    EXPECT_NEAR(x(teacher->object()), -2.0f, 0.05f);
    // With the other two flags cleared only the chase is left, and she runs the remaining 2 units.
    manager->isPlayerCaught = false;
    teacher->isPranked = false;
    seconds(3);
    EXPECT_NEAR(x(teacher->object()), -4.0f, 0.1f);
    EXPECT_EQ(stateOf(teacher->object()), "run");
}

TEST_F(MainCharacterTest, TheBoyWalksToTheGirlOnlyGroundedWithHisPlatformOpenAndTheyCheer) {
    cast();
    engine::Object& holder = e.createObject("Trapdoor");
    auto* platform = holder.addComponent<Platform>();
    milo->_platform = platform;
    milo->movSpeed = 4;
    platform->isOpen = true;
    // Platform open but the boy not grounded: he must stay. The next half second tries the
    // reverse.
    seconds(0.5);
    EXPECT_FLOAT_EQ(x(milo->object()), 4);
    milo->isOnground = true;
    platform->isOpen = false;
    seconds(0.5);
    EXPECT_FLOAT_EQ(x(milo->object()), 4);
    platform->isOpen = true;
    // 7 units at 4 a second; the prank never landed and the level is still won.
    seconds(2);
    // He stops one unit short of the girl at -4.
    EXPECT_NEAR(x(milo->object()), -3.0f, 0.1f);
    EXPECT_TRUE(manager->isLevelCompleted);
    EXPECT_EQ(stateOf(milo->object()), "Win");
    EXPECT_EQ(stateOf(pia->object()), "Win");
}

}  // namespace
