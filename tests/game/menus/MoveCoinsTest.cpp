/*
 * Checks where and when flying coins land, first on bare objects with frames counted by hand, then
 * in the real level complete popup at two screen heights. In both, a Tweens on the same engine
 * must exist before the flight starts, as it moves the coins while frames pass.
 */
#include "game/menus/MoveCoins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "ResultPopupRig.h"
#include "game/menus/LevelCompletePopup.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/anim/Tweens.h"

namespace {

bool near(engine::Vec3 a, engine::Vec3 b) {
    return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f &&
           std::abs(a.z - b.z) < 1e-3f;
}

TEST(MoveCoins, EveryCoinFliesToTheTargetsLocalPositionWithinItsTimeRange) {
    engine::Engine e;
    engine::Tweens tweens(e);
    engine::Object& holder = e.createObject("Holder");
    // The holder's offset puts the target at x = 13 in the world while its local x stays 3. The
    // coins have no parent, so arriving at (3, 4, 0) proves that the local position is the one
    // used.
    holder.transform().setLocalPosition({10, 0, 0});
    engine::Object& target = e.createObject("Target", &holder);
    target.transform().setLocalPosition({3, 4, 0});
    auto* move = e.createObject("Fly").addComponent<MoveCoins>();
    move->target = &target;
    move->minTime = 0.5f;
    move->maxTime = 1.0f;
    std::vector<engine::Object*> coins;
    for (int i = 0; i < 6; ++i) {
        coins.push_back(&e.createObject("Coin"));
        coins.back()->transform().setLocalPosition({static_cast<float>(-i), -5, 0});
        move->coins.push_back(coins.back());
    }
    move->coins.push_back(nullptr);  // a coin that is gone is skipped

    auto arrived = [&] {
        int n = 0;
        for (engine::Object* c : coins) n += near(c->transform().position(), {3, 4, 0});
        return n;
    };
    // This frame and the next 28 make 29/60 = 0.483 s, just under minTime, so no coin may have
    // landed. Another 33 make 62/60 = 1.033 s, just over maxTime, so all six must have.
    e.frame(1.0f / 60);
    for (int i = 0; i < 28; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(arrived(), 0);
    for (int i = 0; i < 33; ++i) e.frame(1.0f / 60);
    EXPECT_EQ(arrived(), 6);
}

// The popup's coins land on its own counter's coin, whatever the screen's height.
TEST(MoveCoins, LevelCompleteCoinsLandOnTheCoinCounter) {
    for (int height : {1920, 2340}) {
        SCOPED_TRACE(height);
        // Set before the rig is built so that the popup opens at this height. The size is shared
        // by the whole process, which is why it is put back after the loop.
        engine::Screen::setSize(1080, height);
        ResultPopupRig<LevelCompletePopup> rig;
        engine::Tweens tweens(rig.engine());  // goes before the rig's engine
        ASSERT_NE(rig.open(GameState::LEVEL_COMPLETE), nullptr);
        rig.run(1.2);
        const engine::Vec2 screen{1080, static_cast<float>(height)};
        auto icon = engine::RectTransform::frameOf(*rig.find("LevelCompletePopup/CoinCounter/Coin"),
                                                   screen);
        ASSERT_TRUE(icon);
        auto* move = rig.engine().findComponent<MoveCoins>();
        ASSERT_NE(move, nullptr);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(move->coins.empty());
        for (const auto& coin : move->coins) {
            // Compared as frames on the screen, because local positions under different parents
            // would not be comparable.
            auto f = engine::RectTransform::frameOf(*coin, screen);
            ASSERT_TRUE(f);
            EXPECT_NEAR(f->origin.x, icon->origin.x, 0.5f);
            EXPECT_NEAR(f->origin.y, icon->origin.y, 0.5f);
        }
    }
    engine::Screen::setSize(1080, 1920);
}

}  // namespace
