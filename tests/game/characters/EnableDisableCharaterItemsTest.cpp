/*
 * Checks timed switching of the props that characters carry. A test lists a carrier in the
 * registry, hangs hidden props on it, then hands a table of entries (who, which prop, on or off,
 * delay) to the switching component and runs frames. The outcome is read from each prop's own
 * active flag.
 */
#include "game/characters/EnableDisableCharaterItems.h"

#include <gtest/gtest.h>

#include "CharacterRig.h"
#include "game/characters/CharacterItems.h"

using namespace engine;

namespace {

class EnableDisableCharaterItemsTest : public CharacterRig {
protected:
    // A character object listed in the registry, with its props as hidden children.
    CharacterItems& carrier(Characters who) {
        Object& o = e.createObject(std::string(toString(who)));
        refs->charactersList[static_cast<std::size_t>(who)] = &o;
        return *o.addComponent<CharacterItems>();
    }
    // Props join the list in call order, which decides the winner when two share a name. They
    // start hidden so that switching one on is visible to the test.
    Object& prop(CharacterItems& owner, GeneralItemname name) {
        Object& p = e.createObject(std::string(toString(name)), &owner.object());
        p.setActive(false);
        owner.items.push_back({name, &p});
        return p;
    }
    // Runs one frame after adding the component, so the waits in the tests come on top of that
    // frame.
    void start(std::vector<DependentItems> entries) {
        Object& o = e.createObject("Switches");
        o.addComponent<EnableDisableCharaterItems>()->characterItemInfo = std::move(entries);
        frames(1);
    }
};

TEST_F(EnableDisableCharaterItemsTest, EntriesFireEachAfterItsOwnDelay) {
    CharacterItems& milo = carrier(Characters::MILO);
    Object& bouquet = prop(milo, GeneralItemname::Bouquet);
    start({{Characters::MILO, GeneralItemname::Bouquet, true, 1},
           {Characters::MILO, GeneralItemname::Bouquet, false, 2}});
    // Frame counts after this and the next two waits are 55, 67 and 127. Delays of 60 and 120
    // frames fit these; if the second delay ran after the first, the prop would still be on at
    // 127.
    seconds(0.9);
    EXPECT_FALSE(bouquet.activeSelf());
    seconds(0.2);
    EXPECT_TRUE(bouquet.activeSelf());
    seconds(1);
    EXPECT_FALSE(bouquet.activeSelf());
}

TEST_F(EnableDisableCharaterItemsTest, OnlyTheFirstPropOfANameIsSwitched) {
    CharacterItems& pia = carrier(Characters::PIA);
    Object& first = prop(pia, GeneralItemname::ToyGun);
    Object& second = prop(pia, GeneralItemname::ToyGun);
    start({{Characters::PIA, GeneralItemname::ToyGun, true, 0}});
    frames(2);
    EXPECT_TRUE(first.activeSelf());
    EXPECT_FALSE(second.activeSelf());
    EXPECT_EQ(pia.GetGameObectWithName(GeneralItemname::ToyGun), &first);
    EXPECT_EQ(pia.GetGameObectWithName(GeneralItemname::Crow), nullptr);
}

TEST_F(EnableDisableCharaterItemsTest, EntriesThatNameNothingAreSkipped) {
    CharacterItems& teacher = carrier(Characters::TEACHER);
    Object& banana = prop(teacher, GeneralItemname::Banana);
    Object& bare = e.createObject("Osric");
    refs->charactersList[static_cast<std::size_t>(Characters::OSRIC)] = &bare;
    // In turn: a prop the teacher lacks, a character with no registry entry, one without an item
    // list, and no character. The valid entry comes last to show that the skipped ones do not stop
    // it.
    start({{Characters::TEACHER, GeneralItemname::Crow, true, 0},
           {Characters::GORILLA, GeneralItemname::Banana, true, 0},
           {Characters::OSRIC, GeneralItemname::Banana, true, 0},
           {Characters::NONE, GeneralItemname::Banana, true, 0},
           {Characters::TEACHER, GeneralItemname::Banana, true, 0.5f}});
    seconds(0.6);
    EXPECT_TRUE(banana.activeSelf());
}

}  // namespace
