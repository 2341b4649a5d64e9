/*
 * Checks that a house takes its sprite and tint from a table entry chosen by a global index, and
 * that an index outside the table falls back to 0. The component applies its choice in the first
 * frame, so the tests fill in its fields before running one. The corrected index is written back
 * to the global as well.
 */
#include "game/puzzle/ChangeHouseBG.h"

#include "TimedSwitchRig.h"
#include "game/core/Utilities.h"

namespace {

class ChangeHouseBGTest : public TimedSwitchRig {
protected:
    ~ChangeHouseBGTest() override { Utilities::currentHouseBG = saved; }
    // Read when the fixture is built, before a test changes the global, and put back by the
    // destructor.
    int saved = Utilities::currentHouseBG;
};

TEST_F(ChangeHouseBGTest, ShowsTheChosenBackgroundOrFallsBackToTheFirst) {
    struct Case {
        int chosen;
        // The table has two entries, so 2 is the first index past its end; 7 and -1 cover values
        // far above and below the range.
        int shown;
    } cases[] = {{0, 0}, {1, 1}, {2, 0}, {7, 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        Utilities::currentHouseBG = c.chosen;
        engine::Object& house = object("House");
        auto* sprite = house.addComponent<engine::Sprite>();
        auto* bg = house.addComponent<ChangeHouseBG>();
        HouseBGData day;
        day.img.shape = engine::SpriteShape::rectangle;
        day.img.color = *engine::Color::parse("#a0c8f0");
        HouseBGData night;
        night.img.shape = engine::SpriteShape::roundedRectangle;
        night.img.color = *engine::Color::parse("#202040");
        // The tint is kept apart from the image's own colour, and the two differ here so that
        // mixing them up would fail.
        night.color = *engine::Color::parse("#ff800080");
        bg->_houseBackgrounds = {day, night};
        bg->_renderer = sprite;
        frames(1);
        const HouseBGData& want = bg->_houseBackgrounds[static_cast<std::size_t>(c.shown)];
        EXPECT_EQ(bg->spriteIndex, c.shown);
        EXPECT_EQ(Utilities::currentHouseBG, c.shown);
        EXPECT_EQ(sprite->shape, want.img.shape);
        EXPECT_EQ(sprite->color, want.img.color);
        EXPECT_EQ(sprite->tint, want.color);
        e.destroy(house);
    }
}

TEST_F(ChangeHouseBGTest, AnEmptyTableOnlyCorrectsTheIndex) {
    Utilities::currentHouseBG = 3;
    engine::Object& house = object("House");
    auto* sprite = house.addComponent<engine::Sprite>();
    auto* bg = house.addComponent<ChangeHouseBG>();
    bg->_renderer = sprite;
    frames(1);
    EXPECT_EQ(Utilities::currentHouseBG, 0);
    EXPECT_EQ(bg->spriteIndex, 0);
    // There is no entry to copy from, so the sprite keeps the shape it was created with.
    EXPECT_EQ(sprite->shape, engine::SpriteShape::rectangle);
}

}  // namespace
