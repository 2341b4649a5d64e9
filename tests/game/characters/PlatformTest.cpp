/*
 * Releases pins and planks and follows the consequences for the floor, the teacher and the
 * children. A release starts the platform's tween, drops its floor and, half a second later, marks
 * the teacher as pranked or able to catch, depending on the platform's state. A linked child adds
 * a second step that sends the teacher after it. Characters, floor and level manager are shared by
 * the rounds of a test, so the loops put their flags back before reuse.
 */
#include "game/characters/Platform.h"

#include "LegacyRig.h"
#include "engine/anim/TweenPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/MainCharacter.h"

namespace {

using engine::Vec3;

class PlatformTest : public LegacyRig {
protected:
    PlatformTest() {
        teacher = role("Teacher", {0, 0, 0}, CharacterType::Teacher);
        pia = role("Pia", {-3, 0, 0}, CharacterType::Pia);
        pia->PlayerNum = 1;
        data->teacherCharacter = &teacher->object();
        data->Pia = &pia->object();
        data->Milo = &point("Milo", {3, 0, 0});
        floorUnder = &point("Floor", {0, -1, 0});
        // Gives the characters their first update before a test creates or releases a platform.
        frames(1);
    }
    MainCharacter* role(const char* name, Vec3 at, CharacterType type) {
        engine::Object& o = figure(name, at, "Animators/LegacyChild");
        auto* c = o.addComponent<MainCharacter>();
        c->_characterType = type;
        c->_leveldata = data;
        return c;
    }
    Platform& platform(const char* name, Platform::platformState state,
                       Platform::platformType type = Platform::platformType::Pin) {
        engine::Object& o = e.createObject(name);
        o.addComponent<engine::BoxCollider>();
        auto* tween = o.addComponent<engine::TweenPlayer>();
        // A single one-second move is enough for isPlaying to tell whether a release took effect.
        tween->steps = {engine::TweenStep{engine::TweenStepKind::Move, {0, 5, 0}, 1}};
        auto* p = o.addComponent<Platform>();
        p->_platfomstate = state;
        p->_platformType = type;
        p->_leveldata = data;
        // Platforms share one floor by default, so a test with two of them has to detach one to
        // know which release dropped it.
        p->dependentFloor = floorUnder;
        return *p;
    }
    static void release(Platform& p) { p.onPointerReleased(engine::PointerEvent{}); }
    static bool moving(const Platform& p) {
        return p.object().getComponent<engine::TweenPlayer>()->isPlaying();
    }

    MainCharacter* teacher = nullptr;
    MainCharacter* pia = nullptr;
    engine::Object* floorUnder = nullptr;
};

TEST_F(PlatformTest, ALockedPinWaitsForItsPlatformButItsAnimationsRunEitherWay) {
    Platform& key = platform("Key", Platform::platformState::neutral);
    Platform& locked = platform("Locked", Platform::platformState::Lose,
                                Platform::platformType::LockedPin);
    locked.dependentPin = &key;
    locked.hasDependentCharacters = true;
    locked.dependentCharacters = {pia};
    locked.animatorStrings = {"isScared"};
    // Without its floor, the key cannot be what hides it; the later check then speaks for the
    // locked pin alone.
    key.dependentFloor.reset();
    release(locked);
    // Beyond the half-second mark, so a catch check started by the refused release would have
    // shown up by now.
    seconds(0.6);
    EXPECT_FALSE(locked.isOpen);
    EXPECT_FALSE(moving(locked));
    EXPECT_TRUE(floorUnder->activeSelf());
    EXPECT_FALSE(teacher->canCaught);
    EXPECT_TRUE(pia->_anim->GetBool("isScared"));
    // A refused release does not use up the move: it remains on offer until the pin really opens.
    EXPECT_EQ(locked.playerMoves().size(), 1u);

    // The key must open first, as the locked pin looks at its dependent pin when it is released.
    release(key);
    release(locked);
    EXPECT_TRUE(locked.isOpen);
    EXPECT_TRUE(moving(locked));
    EXPECT_FALSE(floorUnder->activeSelf());
    // Checks at 0.4 s and 0.6 s enclose the half-second delay, counted from the release that
    // succeeded.
    seconds(0.4);
    EXPECT_FALSE(teacher->canCaught);
    seconds(0.2);
    EXPECT_TRUE(teacher->canCaught);
    EXPECT_TRUE(locked.playerMoves().empty());
}

TEST_F(PlatformTest, TheStateDecidesWhatHalfASecondLaterDoesToTheTeacher) {
    const struct {
        Platform::platformState state;
        bool pranked, caught;
    } cases[] = {{Platform::platformState::Pranked, true, false},
                 {Platform::platformState::Lose, false, true},
                 {Platform::platformState::Win, false, false},
                 {Platform::platformState::neutral, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // The teacher outlives each round, so marks left by the previous state are cleared first.
        teacher->isPranked = teacher->canCaught = false;
        floorUnder->setActive(true);
        Platform& p = platform("Board", c.state, Platform::platformType::plank);
        release(p);
        EXPECT_TRUE(p.isOpen);
        EXPECT_FALSE(floorUnder->activeSelf());
        // 29 frames are about 0.48 s and 31 about 0.52 s, one on either side of the half second.
        frames(29);
        EXPECT_FALSE(teacher->isPranked || teacher->canCaught);
        frames(2);
        EXPECT_EQ(teacher->isPranked, c.pranked);
        EXPECT_EQ(teacher->canCaught, c.caught);
        // Being able to catch is not yet a catch: with no linked child, nobody is sent and the
        // level is not lost.
        EXPECT_FALSE(manager->isPlayerCaught);
        e.destroy(p.object());
    }
}

TEST_F(PlatformTest, TheTeacherIsSentAfterTheLinkedChildLaterWhenTheChildIsOnTheLevel) {
    const struct {
        bool onLevel, prankDone;
        double sentAfter;  // negative: never
    } cases[] = {{true, false, 1.5}, {false, false, 0}, {true, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onLevel * 2 + c.prankDone);
        manager->isPlayerCaught = false;
        manager->isPrankDone = c.prankDone;
        teacher->destinationPoint.reset();
        floorUnder->setActive(true);
        Platform& p = platform("Door", Platform::platformState::Lose);
        p.linkedSceneObject = pia;
        pia->isCharacterOnLevel = c.onLevel;
        release(p);
        // The floor drops and the caught check runs, prank done or not.
        EXPECT_FALSE(floorUnder->activeSelf());
        if (c.sentAfter == 0) {
            // Checked with no frame in between, so the catch has to happen inside the release
            // itself.
            EXPECT_TRUE(manager->isPlayerCaught);
        } else {
            // 1.4 s lies past the half-second catch check but short of the pursuit; 0.15 s more
            // crosses 1.5 s.
            seconds(1.4);
            EXPECT_FALSE(manager->isPlayerCaught);
            EXPECT_TRUE(teacher->canCaught);
            seconds(0.15);
            EXPECT_EQ(manager->isPlayerCaught, c.sentAfter > 0);
        }
        // With the prank done the destination stays empty, as it was reset at the top of the
        // round.
        EXPECT_EQ(teacher->destinationPoint.get(), c.sentAfter >= 0 ? &pia->object() : nullptr);
        e.destroy(p.object());
        teacher->canCaught = false;
        frames(1);
    }
}

TEST_F(PlatformTest, TurningTheTweenOffTakesItOutOfPlay) {
    Platform& p = platform("Shelf", Platform::platformState::neutral);
    ASSERT_EQ(p.playerMoves().size(), 1u);
    EXPECT_EQ(p.playerMoves()[0].target.get(), &p.object());
    // Both routes to a move are closed: the collider no longer takes input and the platform lists
    // no moves.
    p.turnTweenOff();
    EXPECT_FALSE(p.object().getComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(p.playerMoves().empty());
}

}  // namespace
