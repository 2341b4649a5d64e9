/*
 * Checks that a list of characters is hidden together once a delay has passed, and that the others
 * stay visible. The fixture puts plain objects into the shared character list, and start creates
 * the component and runs its first frame.
 */
#include "game/characters/turnOffTheCharacter.h"

#include <gtest/gtest.h>

#include <vector>

#include "CharacterRig.h"

using namespace engine;

namespace {

class turnOffTheCharacterTest : public CharacterRig {
protected:
    turnOffTheCharacterTest() {
        // The list is indexed by the enum's value, the same value that on() uses to look a
        // character up.
        for (Characters who : {Characters::MILO, Characters::PIA, Characters::TEACHER})
            refs->charactersList[static_cast<std::size_t>(who)] =
                &e.createObject(std::string(toString(who)));
    }
    bool on(Characters who) const { return refs->character(static_cast<int>(who))->activeSelf(); }
    void start(std::vector<Characters> list, float delay) {
        auto* t = e.createObject("TurnOff").addComponent<turnOffTheCharacter>();
        t->character = std::move(list);
        t->delayToTurnOff = delay;
        frames(1);
    }
};

TEST_F(turnOffTheCharacterTest, HidesTheListedCharactersAfterTheDelay) {
    start({Characters::MILO, Characters::PIA}, 1);
    // 0.9 s and then 1.1 s enclose the 1 s delay.
    seconds(0.9);
    EXPECT_TRUE(on(Characters::MILO));
    seconds(0.2);
    EXPECT_FALSE(on(Characters::MILO));
    EXPECT_FALSE(on(Characters::PIA));
    EXPECT_TRUE(on(Characters::TEACHER));
}

TEST_F(turnOffTheCharacterTest, EmptyListWaitsAndHidesNobody) {
    start({}, 0.5f);
    seconds(1);
    // An empty list must not be read as meaning everybody.
    for (Characters who : {Characters::MILO, Characters::PIA, Characters::TEACHER})
        EXPECT_TRUE(on(who));
}

}  // namespace
