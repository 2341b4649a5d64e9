#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/anim/Tweens.h"
#include "game/puzzle/ChangeHouseBG.h"
#include "game/puzzle/MaterialLerper.h"
#include "game/puzzle/PinHandler.h"

namespace {

// Level data names every field and call of the puzzle pieces; a level built
// from it plays as the pieces built by hand do.
TEST(PuzzleDataTest, ALevelWiresPinsAndStagingFromData) {
    engine::Engine e(std::filesystem::path(PH_TEST_FIXTURES) / "data");
    engine::Tweens tweens{e};
    std::vector<engine::DataError> errors;
    engine::Object* level = e.instantiate("Levels/PinPuzzle", nullptr, &errors);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front().toString();

    auto* pin1 = level->findChild("Pin1")->getComponent<PinHandler>();
    auto* pin2 = level->findChild("Pin2")->getComponent<PinHandler>();
    engine::Object* door = level->findChild("Door");
    ASSERT_EQ(pin2->preDependantPins.size(), 1u);
    EXPECT_EQ(pin2->preDependantPins[0].get(), pin1);
    EXPECT_FLOAT_EQ(pin1->openPinTime, 0.5f);
    EXPECT_EQ(level->findChild("Stage")->getComponent<MaterialLerper>()->materialToAssign.size(),
              1u);

    e.frame(1.0f / 60);
    EXPECT_EQ(level->findChild("House")->getComponent<ChangeHouseBG>()->spriteIndex, 0);

    pin1->onPointerReleased(engine::PointerEvent{});
    EXPECT_EQ(pin2->pinState, PinState::LOCK);
    for (int i = 0; i < 16; ++i) e.frame(1.0f / 60);
    EXPECT_TRUE(door->activeSelf());  // the delayed list, a quarter second on
    for (int i = 0; i < 60; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(pin2->pinState, PinState::CLOSE);  // reset a second after the pull
    EXPECT_EQ(pin1->pinState, PinState::LOCK);   // locked by the stage's event
    EXPECT_EQ(pin1->object().transform().position(), (engine::Vec3{3, 2, 0}));
}

}  // namespace
