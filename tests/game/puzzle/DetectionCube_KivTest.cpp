/*
 * Feeds hand-built contacts to a trigger volume and checks who sets it off, when its listed
 * objects switch, and that later entries do nothing. The fixture's factory attaches a listener
 * that adds to `fired`, and the tests call the entry callbacks themselves, so no bodies have to
 * overlap. Time then moves through the inherited frame and second helpers, which let the volume's
 * delays run out.
 */
#include "game/puzzle/DetectionCube_Kiv.h"

#include <string>

#include "TimedSwitchRig.h"
#include "game/characters/Milo.h"
#include "game/characters/NPC.h"

namespace {

class DetectionCube_KivTest : public TimedSwitchRig {
protected:
    // Volumes made here share one counter, so a test that makes several has to reset it between
    // them, as the case table does.
    DetectionCube_Kiv* volume(bool isPlayer) {
        auto* v = e.createObject("Volume").addComponent<DetectionCube_Kiv>();
        v->isPlayer = isPlayer;
        v->lumoEvent.addListener([this] { ++fired; });
        return v;
    }
    engine::Object& boy() {
        engine::Object& o = e.createObject("Milo");
        o.addComponent<Milo>();
        return o;
    }
    engine::Object& gorilla() {
        engine::Object& o = e.createObject("Gorilla");
        o.addComponent<NPC>()->npc = NPCtype::Gorilla;
        return o;
    }
    engine::Object& hidden(const char* name) { return object(name, false); }
    static void enter(DetectionCube_Kiv* v, engine::Object& who) {
        engine::Contact c;
        c.other = &who;
        v->onTriggerEntered3D(c);
    }

    int fired = 0;
};

TEST_F(DetectionCube_KivTest, WaitsForTheBoyOrForTheGorillaOnly) {
    struct Case {
        const char* name;
        bool isPlayer;
        const char* entrant;
        bool fires;
    } cases[] = {
        {"player volume, boy", true, "boy", true},
        {"player volume, gorilla", true, "gorilla", false},
        {"player volume, prop", true, "prop", false},
        {"NPC volume, gorilla", false, "gorilla", true},
        {"NPC volume, boy", false, "boy", false},
        {"NPC volume, prop", false, "prop", false},
    };
    // Volumes and entrants of earlier cases stay in the engine. They cannot disturb the count,
    // because the contact is handed to the new volume alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired = 0;
        DetectionCube_Kiv* v = volume(c.isPlayer);
        const std::string who = c.entrant;
        engine::Object& o = who == "boy" ? boy() : who == "gorilla" ? gorilla() : object("Prop");
        enter(v, o);
        EXPECT_EQ(fired, c.fires ? 1 : 0);
        // The flag turns true with an accepted entry and stays false after a refused one, so a
        // wrong entrant does not use the volume up.
        EXPECT_EQ(v->isFirst, c.fires);
    }
}

TEST_F(DetectionCube_KivTest, SwitchesEachObjectAfterItsOwnDelayAndFiresOnce) {
    DetectionCube_Kiv* v = volume(true);
    engine::Object& first = hidden("First");
    engine::Object& second = hidden("Second");
    engine::Object& door = object("Door");
    // Objects and times pair by index: First waits 0 s, Second 1.5 s and Door 1 s, each counted
    // from the entry.
    v->objectsToEnable = {&first, &second};
    v->objectsEnableTime = {0, 1.5f};
    v->objectsToDisable = {&door};
    v->objectsDisableTime = {1};
    enter(v, boy());
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(first.activeSelf());  // even a zero wait lasts until the routines run
    frames(1);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    seconds(1);
    EXPECT_FALSE(door.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    seconds(0.5);
    EXPECT_TRUE(second.activeSelf());

    // A later entry changes nothing.
    first.setActive(false);
    // Both switches are undone by hand, so a second run would show. Two seconds outlast the
    // longest delay, 1.5 s.
    door.setActive(true);
    enter(v, boy());
    seconds(2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(door.activeSelf());
}

TEST_F(DetectionCube_KivTest, SkipsAnObjectDestroyedBeforeItsTurn) {
    DetectionCube_Kiv* v = volume(false);
    engine::Object& doomed = hidden("Doomed");
    engine::Object& kept = hidden("Kept");
    v->objectsToEnable = {&doomed, &kept};
    v->objectsEnableTime = {1, 1};
    enter(v, gorilla());
    // Destroyed while its one-second wait is running; the neighbour with the same delay must still
    // be switched.
    e.destroy(doomed);
    seconds(1.1);
    EXPECT_EQ(e.find("Doomed"), nullptr);
    EXPECT_TRUE(kept.activeSelf());
}

TEST_F(DetectionCube_KivTest, TheTwoDimensionalEntryCountsToo) {
    DetectionCube_Kiv* v = volume(true);
    engine::Contact c;
    c.other = &boy();
    v->onTriggerEntered2D(c);
    EXPECT_EQ(fired, 1);
}

}  // namespace
