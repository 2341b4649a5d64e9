#include "game/characters/LevelEndCamTransition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/level/References.h"
#include "engine/draw/Camera.h"
#include "engine/core/Engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A gameplay registry with its main camera at the origin (size 5), an optional effect camera
// and an inactive ending marker that the test switches on.
struct Stage {
    engine::Camera* addCamera(const char* name, engine::Vec3 at, float size) {
        auto* c = engine.createObject(name).addComponent<engine::Camera>();
        c->transform().setPosition(at);
        c->orthographicSize = size;
        return c;
    }

    void build(engine::Vec3 markerAt, float markerSize, float offset, float speed,
               bool withEffectCamera) {
        main = addCamera("Main Camera", {0, 0, -10}, 5);
        if (withEffectCamera) effect = addCamera("FireWater Camera", {0, 0, -10}, 5);
        auto& registry = engine.createObject("Registry");
        registry.addComponent<References>()->mainCamera = main;
        marker = addCamera("Ending", markerAt, markerSize);
        marker->object().setActive(false);
        auto* t = marker->object().addComponent<LevelEndCamTransition>();
        t->orthographicCamOffset = offset;
        t->speed = speed;
        t->FireWaterCam = effect;
        engine.frame(kFrame);
    }

    void aimAt(engine::Vec3 position, float size) { target = {size, position}; }

    bool atTarget(const engine::Camera& c) const {
        return c.orthographicSize == target.size && c.transform().position() == target.position;
    }

    // Seconds from the marker's activation until the main camera sits exactly on the target.
    std::optional<float> glide(float maxSeconds = 10) {
        marker->object().setActive(true);
        for (int frame = 1; frame <= static_cast<int>(maxSeconds / kFrame); ++frame) {
            engine.frame(kFrame);
            if (atTarget(*main)) return frame * kFrame;
        }
        return std::nullopt;
    }

    engine::Engine engine;
    engine::Camera* main = nullptr;
    engine::Camera* effect = nullptr;
    engine::Camera* marker = nullptr;
    struct {
        float size;
        engine::Vec3 position;
    } target{};
};

class LevelEndCamTransitionTest : public ::testing::Test, protected Stage {};

TEST(LevelEndCamTransitionGlideTest, TakesTheLongerOfMoveAndZoom) {
    struct Case {
        engine::Vec3 markerAt;
        float markerSize, offset, speed;
        float seconds;
    };
    const Case cases[] = {
        {{4, 0, -10}, 5.5f, 0.5f, 1, 2},     // move 4 at 2/s, zoom 1 at 1/s
        {{1, 0, -10}, 7.5f, 0.5f, 1, 3},     // zoom 3 at 1/s
        {{4, 0, -10}, 5.5f, 0.5f, 2, 1},     // speed 2 halves both
        {{1, 0, -10}, 7.5f, 0.5f, 2, 1.5f},  //
        {{0, -6, -10}, 4, -1, 1, 3},         // zooming in
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + ", " + std::to_string(c.seconds) + " s");
        Stage stage;
        stage.build(c.markerAt, c.markerSize, c.offset, c.speed, false);
        stage.aimAt(c.markerAt, c.markerSize + c.offset);
        const auto took = stage.glide();
        ASSERT_TRUE(took);
        // The 0.1 snap ends the glide a little early.
        EXPECT_LE(*took, c.seconds + kFrame);
        EXPECT_GE(*took, c.seconds - 0.1f / c.speed - 2 * kFrame);
    }
}

TEST_F(LevelEndCamTransitionTest, EffectCameraFollowsAndSnapsWithTheMainCamera) {
    build({4, 0, -10}, 5.5f, 0.5f, 1, true);
    aimAt({4, 0, -10}, 6);
    // The effect camera starts elsewhere; it moves at the same rate from its own place.
    effect->transform().setPosition({0, 3, -10});
    effect->orthographicSize = 2;
    marker->object().setActive(true);
    engine.frame(0.5f);
    EXPECT_NEAR(main->transform().position().x, 1, 1e-4);
    EXPECT_NEAR(effect->transform().position().x, 0.8f, 1e-4);
    EXPECT_NEAR(effect->transform().position().y, 2.4f, 1e-4);
    EXPECT_NEAR(effect->orthographicSize, 2.5f, 1e-4);
    ASSERT_TRUE(glide());
    EXPECT_TRUE(atTarget(*effect));
}

TEST_F(LevelEndCamTransitionTest, MarkerAtTheCurrentFramingSnapsAtOnceAndStops) {
    build({0.05f, 0, -10}, 4.5f, 0.5f, 1, false);
    aimAt({0.05f, 0, -10}, 5);
    marker->object().setActive(true);
    engine.frame(kFrame);
    EXPECT_TRUE(atTarget(*main));
    // The transition has ended: the camera is free to be moved by others.
    main->transform().setPosition({9, 9, -10});
    engine.frame(kFrame);
    EXPECT_EQ(main->transform().position(), (engine::Vec3{9, 9, -10}));
}

TEST_F(LevelEndCamTransitionTest, WithoutAnEffectCameraOnlyTheMainCameraMoves) {
    build({4, 0, -10}, 5.5f, 0.5f, 1, false);
    aimAt({4, 0, -10}, 6);
    auto* bystander = addCamera("Other", {0, 0, -10}, 5);
    ASSERT_TRUE(glide());
    EXPECT_EQ(bystander->transform().position(), (engine::Vec3{0, 0, -10}));
    EXPECT_EQ(bystander->orthographicSize, 5);
}

}  // namespace
