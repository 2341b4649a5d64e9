/*
 * Checks that a named character's chosen mesh takes on a new colour and material values after a
 * delay. The fixture lists Pia in the shared references with two sprites as her meshes; an
 * activated lerper finds her there and picks one by index. Since both sprites start with the
 * default tint, an untouched one is easy to tell.
 */
#include "game/puzzle/MaterialLerper.h"

#include "TimedSwitchRig.h"
#include "game/characters/CharacterControl.h"
#include "game/level/References.h"
#include "engine/draw/Sprite.h"

namespace {

// Pia (index 1 of the characters list) with two skinned meshes.
class MaterialLerperTest : public TimedSwitchRig {
protected:
    MaterialLerperTest() {
        auto* refs = object("References").addComponent<References>();
        engine::Object& pia = object("Pia");
        auto* control = pia.addComponent<CharacterControl>();
        control->playerType = Characters::PIA;
        body = object("Body").addComponent<engine::Sprite>();
        dress = object("Dress").addComponent<engine::Sprite>();
        control->skinMeshes = {body, dress};
        refs->charactersList = {nullptr, &pia};
        // Lets the references and the character start before a lerper looks for them.
        frames(1);
    }

    // Returned inactive, so the delay, in whole seconds, starts when the test activates it.
    MaterialLerper* lerper(int meshIndex, int delay) {
        engine::Object& o = object("Lerper", false);
        auto* m = o.addComponent<MaterialLerper>();
        m->characterName = Characters::PIA;
        m->meshIndex = meshIndex;
        m->delay = delay;
        MaterialData glow;
        glow.color = *engine::Color::parse("#40ff40");
        glow.values = {{"_Scan", 0.25f}, {"_Glow", 2}};
        m->materialToAssign = {glow};
        return m;
    }

    engine::Sprite* body = nullptr;
    engine::Sprite* dress = nullptr;
};

TEST_F(MaterialLerperTest, SwapsTheChosenMeshAtOnceAfterTheWholeSecondDelay) {
    MaterialLerper* m = lerper(1, 2);
    m->object().setActive(true);
    // Still the default colour at 1.95 s and the full new one at 2 s: the change is a single swap,
    // not a gradual blend.
    seconds(1.95);
    EXPECT_EQ(dress->tint, (engine::Color{}));
    seconds(0.05);
    EXPECT_EQ(dress->tint, *engine::Color::parse("#40ff40"));
    EXPECT_FLOAT_EQ(dress->materialFloat("_Scan"), 0.25f);
    EXPECT_FLOAT_EQ(dress->materialFloat("_Glow"), 2);
    EXPECT_EQ(body->tint, (engine::Color{}));
}

TEST_F(MaterialLerperTest, AMissingCharacterOrMeshChangesNothing) {
    // Pia's meshes have indexes 0 and 1, so these two lie just outside either end. With no delay,
    // two frames are enough for a wrong swap to show.
    for (int mesh : {-1, 2}) {
        MaterialLerper* m = lerper(mesh, 0);
        m->object().setActive(true);
        frames(2);
        e.destroy(m->object());
    }
    // The mesh index is valid here, so only the missing character can prevent the change.
    MaterialLerper* noOne = lerper(0, 0);
    noOne->characterName = Characters::TEACHER;  // not in the list
    noOne->object().setActive(true);
    frames(2);
    EXPECT_EQ(body->tint, (engine::Color{}));
    EXPECT_EQ(dress->tint, (engine::Color{}));
}

}  // namespace
