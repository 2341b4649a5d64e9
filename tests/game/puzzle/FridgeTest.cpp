/*
 * Checks that touching the fridge affects an object only if it has both the wanted tag and a
 * character component. Each character starts with `CanMove` off, so finding it on afterwards is
 * the sign that it reacted.
 */
#include "game/puzzle/Fridge.h"

#include "../characters/LegacyRig.h"
#include "game/characters/Milo.h"

namespace {

class FridgeTest : public LegacyRig {};

TEST_F(FridgeTest, ItMakesOnlyACharacterOfItsTagReact) {
    auto* fridge = point("Fridge", {0, 2, 0}).addComponent<Fridge>();
    fridge->charTag = "Player";
    const struct {
        const char* name;
        const char* tag;
        bool character, reacts;
    } cases[] = {{"tagged character", "Player", true, true},
                 {"other tag", "Teacher", true, false},
                 {"tagged prop", "Player", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object& o = point("Target", {0, 0, 0});
        o.setTag(c.tag);
        Milo* m = c.character ? o.addComponent<Milo>() : nullptr;
        if (m) m->CanMove = false;
        engine::Contact contact;
        contact.other = &o;
        fridge->onCollisionEntered3D(contact);
        // The prop has no character to inspect; its case shows that a matching tag alone is
        // handled without one.
        if (m) {
            EXPECT_EQ(m->CanMove, c.reacts);  // action(true) releases the boy
        }
    }
}

}  // namespace
