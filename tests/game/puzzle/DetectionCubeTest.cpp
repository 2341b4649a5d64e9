/*
 * Sends characters into a detection volume and checks who decides the level, how and when. The
 * result depends on the volume's type and on the tag of whoever enters: the boy wins or loses,
 * while a gorilla is stopped and sets off its own reaction. Contacts are handed straight to the
 * handler, so no physics is needed, and simulated seconds then carry the delayed results. A volume
 * reacts to one matching contact, so each case builds a new one and resets the shared characters
 * and manager.
 */
#include "game/puzzle/DetectionCube.h"

#include "../characters/LegacyRig.h"
#include "game/characters/Milo.h"
#include "game/characters/NPC.h"
#include "game/characters/Teacher.h"

namespace {

using Type = DetectionCube::CubeType;

class DetectionCubeTest : public LegacyRig {
protected:
    DetectionCubeTest() {
        engine::Object& boy = figure("Milo", {0, 0, 0}, "Animators/LegacyChild");
        // The volume tells characters apart by tag, so without this the boy's contact would be
        // ignored.
        boy.setTag("Player");
        milo = boy.addComponent<Milo>();
        milo->winAnimStateBool = "isVictory";
        milo->looseAnimStateBool = "isCry";
        milo->CanMove = true;
        data->Milo = &boy;
        engine::Object& ape = figure("Gorilla", {3, 0, 0}, "Animators/LegacyGorilla");
        ape.setTag("NPC");
        gorilla = ape.addComponent<NPC>();
        teacher = figure("MissGrove", {-3, 0, 0}, "Animators/LegacyTeacher").addComponent<Teacher>();
        shown = &point("Confetti", {0, 0, 0});
        shown->setActive(false);
    }
    DetectionCube& cube(Type type) {
        engine::Object& o = point("Cube", {0, 0, 0});
        // Kept inactive while its fields are filled in, because activation starts the component
        // and the countdown that releases its NPCs.
        o.setActive(false);
        auto* c = o.addComponent<DetectionCube>();
        c->detectionType = type;
        c->_leveldata = data;
        c->_teacherCharacter = teacher;
        c->winEndAnimations = {milo};
        c->looseEndAnimations = {milo};
        c->enableObjectOnPlayerTriggerEnter = {shown};
        c->assositedNPCs = {gorilla};
        // Longer than these tests run, so the gorilla's canAttack changes only through the
        // contact.
        c->NPCreactionTime = 100;  // not started by these tests
        o.setActive(true);
        return *c;
    }
    // Fills in just the other object of the contact.
    static void enter(DetectionCube& c, engine::Component& who) {
        engine::Contact contact;
        contact.other = &who.object();
        c.onTriggerEntered3D(contact);
    }
    bool miloBool(const char* name) const { return milo->_anim->GetBool(name); }

    Milo* milo = nullptr;
    NPC* gorilla = nullptr;
    Teacher* teacher = nullptr;
    engine::Object* shown = nullptr;
};

TEST_F(DetectionCubeTest, TheBoyDecidesTheLevelAtOnceOrTwoSecondsLater) {
    const struct {
        const char* name;
        Type type;
        bool caughtAtOnce, win, cry, teacherReacts, completedLater, caughtLater;
    } cases[] = {
        {"Win", Type::Win, false, true, false, false, true, false},
        {"playerloose", Type::playerloose, true, false, true, false, false, true},
        {"Loose", Type::Loose, false, false, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Manager, boy and teacher are shared by all cases, so whatever the previous case set has
        // to be cleared first.
        manager->isPlayerCaught = manager->isLevelCompleted = false;
        milo->_anim->SetBool("isVictory", false);
        milo->_anim->SetBool("isCry", false);
        milo->CanMove = true;
        teacher->canCaught = false;
        shown->setActive(false);
        DetectionCube& d = cube(c.type);
        enter(d, *milo);
        EXPECT_TRUE(d.once);
        EXPECT_FALSE(milo->CanMove);
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_EQ(manager->isPlayerCaught, c.caughtAtOnce);
        EXPECT_EQ(miloBool("isVictory"), c.win);
        EXPECT_EQ(miloBool("isCry"), c.cry);
        EXPECT_EQ(teacher->canCaught, c.teacherReacts);
        // 1.9 and then 0.2 seconds bracket the two-second delay, so the level must still be
        // undecided here and settled at 2.1.
        seconds(1.9);
        EXPECT_FALSE(manager->isLevelCompleted);
        seconds(0.2);
        EXPECT_EQ(manager->isLevelCompleted, c.completedLater);
        EXPECT_EQ(manager->isPlayerCaught, c.caughtLater);
        manager->isPanelShown = true;  // keep the manager from showing panels nobody has
        e.destroy(d.object());
        // Lets a frame pass after the destruction before the next case creates its cube.
        frames(1);
    }
}

TEST_F(DetectionCubeTest, AnNPCOnlyEndsTheLevelThroughItsReactionOrAPlayerLooseVolume) {
    const struct {
        const char* name;
        Type type;
        bool caught;
    } cases[] = {{"Win", Type::Win, false}, {"Loose", Type::Loose, false}, {"playerloose", Type::playerloose, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        manager->isPlayerCaught = manager->isLevelCompleted = false;
        // Set to values the contact must change, so that the checks for false and 0 below mean
        // something.
        gorilla->canAttack = true;
        gorilla->movSpeed = 2;
        DetectionCube& d = cube(c.type);
        enter(d, *gorilla);
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_FALSE(gorilla->canAttack);
        EXPECT_EQ(gorilla->movSpeed, 0);
        EXPECT_TRUE(manager->isLevelCompleted);  // the gorilla's reaction completes it
        // The level is completed for all three types, but being caught is added by playerloose
        // alone.
        EXPECT_EQ(manager->isPlayerCaught, c.caught);
        // The boy did not enter, so he keeps his freedom to move whatever the type.
        EXPECT_TRUE(milo->CanMove);
        manager->isPanelShown = true;
        e.destroy(d.object());
        frames(1);
    }
}

TEST_F(DetectionCubeTest, ItFiresOnceAndIgnoresOtherTags) {
    DetectionCube& d = cube(Type::playerloose);
    engine::Object& prop = point("Prop", {0, 0, 0});
    engine::Contact contact;
    contact.other = &prop;
    d.onTriggerEntered3D(contact);
    // An untagged object must not use up the single firing, or the gorilla's contact below would
    // go unnoticed.
    EXPECT_FALSE(d.once);
    enter(d, *gorilla);
    EXPECT_TRUE(d.once);
    // Clears what the gorilla's contact caused, so that any effect of the boy's later contact
    // would show.
    manager->isLevelCompleted = manager->isPlayerCaught = false;
    enter(d, *milo);
    EXPECT_TRUE(milo->CanMove);
    EXPECT_FALSE(manager->isPlayerCaught);
}

TEST_F(DetectionCubeTest, SwitchedOnItReleasesItsNPCsAfterTheirReactionTime) {
    engine::Object& o = point("Release", {0, 0, 0});
    o.setActive(false);
    auto* d = o.addComponent<DetectionCube>();
    d->assositedNPCs = {gorilla};
    d->NPCreactionTime = 1;
    // Activation alone starts the countdown here; nobody enters the volume.
    o.setActive(true);
    // The reaction time is 1 second: not yet released at 0.9, released by 1.1.
    seconds(0.9);
    EXPECT_FALSE(gorilla->canAttack);
    seconds(0.2);
    EXPECT_TRUE(gorilla->canAttack);
}

}  // namespace
