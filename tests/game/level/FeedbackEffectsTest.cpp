/*
 * Checks puffs, squashes, camera shake and confetti by running a small scene frame by frame.
 * Effects are set off by falling bodies, by a prop that vanishes in mid-fall, by tweened objects,
 * by a manager's flag or by direct calls. The results are read from the effect counters, the
 * character's stretch and the camera position. Frames have a fixed length of a sixtieth of a
 * second, so waits are frame counts, and the tests also check that effects clean up after
 * themselves.
 */
#include "game/level/FeedbackEffects.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/TweenPlayer.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/draw/Camera.h"
#include "engine/draw/Sprite.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody3D.h"
#include "game/level/GameManager_Old.h"
#include "support/ScopedGlobals.h"

namespace {

using engine::Vec3;

constexpr float kStep = 1.0f / 60.0f;

// A floor, a character standing on it under a prop held in the air, a main
// camera and the effects, stepped with real physics.
class FeedbackEffectsTest : public ::testing::Test {
protected:
    FeedbackEffectsTest() {
        engine::Object& cam = e.createObject("Camera");
        cam.setTag(engine::Camera::kMainCameraTag);
        cam.addComponent<engine::Camera>();
        cam.transform().setPosition({0, 0, -10});

        engine::Object& floor = e.createObject("Floor");
        floor.setLayer(10);
        // The box is 1 high and centred at -4.5, so its top is at -4, where the character's feet
        // are.
        floor.transform().setPosition({0, -4.5f, 0});
        floor.addComponent<engine::BoxCollider>()->size = {20, 1, 1};

        engine::Object& ch = e.createObject("Milo");
        ch.setLayer(11);
        ch.transform().setPosition({0, -4, 0});
        auto* capsule = ch.addComponent<engine::CapsuleCollider>();
        capsule->height = 1.25f;
        capsule->radius = 0.26f;
        // Half the height, which puts the bottom of the capsule at the object's origin. It reaches
        // from -4 to -2.75.
        capsule->offset = {0, 0.625f, 0};
        figure = ch.addComponent<engine::Sprite>();

        effects = e.createObject("Effects").addComponent<FeedbackEffects>();
        // Gives the new components a frame to start before a test acts on them.
        frames(1);
    }

    // The name is more than a label: the kind of puff depends on it, as the flowerpot and the
    // water balloon below differ in nothing else. Rotation is frozen so that the box falls flat
    // and lands the same way each time.
    engine::Rigidbody3D* prop(const std::string& name, Vec3 at, float mass) {
        engine::Object& o = e.createObject(name);
        o.setLayer(13);
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        auto* body = o.addComponent<engine::Rigidbody3D>();
        body->mass = mass;
        body->freezeRotation = true;
        return body;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kStep);
    }
    // Falls back to 1, the unstretched height, when no stretch has been set on the sprite.
    float stretch() const { return figure->materialFloat(engine::Drawable::kStretch, 1); }
    Vec3 cameraAt() const { return e.find("Camera")->transform().position(); }
    // Frames until the first impact, at most two seconds; false when none came.
    bool untilImpact() {
        for (int i = 0; i < 120; ++i) {
            frames(1);
            // Particles are taken as the sign of an impact, so those of an earlier one must be
            // gone before this is called.
            if (effects->particleCount() > 0) return true;
        }
        return false;
    }

    ScopedGlobals globals_;
    engine::Engine e;
    // Physics and tweens are built on the engine, so they are declared after it and destroyed
    // before it.
    engine::Physics physics{e};
    engine::Tweens tweens{e};
    FeedbackEffects* effects = nullptr;
    engine::Sprite* figure = nullptr;
};

TEST(FeedbackEffectsStretch, FlattensAtOnceSpringsPastItsHeightAndSettles) {
    EXPECT_LT(FeedbackEffects::StretchAt(0), 0.8f);
    float tallest = 0;
    // Samples the whole curve, since the test needs the overshoot but not the moment it happens.
    for (float t = 0; t < FeedbackEffects::kSquashSeconds; t += 0.01f)
        tallest = std::max(tallest, FeedbackEffects::StretchAt(t));
    EXPECT_GT(tallest, 1.05f);
    // Just before the end the stretch is already within 0.05 of 1, so the switch to exactly 1
    // makes no visible jump.
    EXPECT_NEAR(FeedbackEffects::StretchAt(FeedbackEffects::kSquashSeconds - 0.01f), 1, 0.05f);
    EXPECT_EQ(FeedbackEffects::StretchAt(FeedbackEffects::kSquashSeconds), 1);
}

TEST_F(FeedbackEffectsTest, APropLandingOnACharacterPuffsSquashesAndAHeavyOneShakesTheCamera) {
    struct Case {
        const char* name;
        float mass;
        bool shakes;
        FeedbackEffects::Puff puff;
    } cases[] = {{"Flowerpot", 3, true, FeedbackEffects::Puff::dust},
                 {"Feather", 0.05f, false, FeedbackEffects::Puff::dust},
                 {"WaterBalloon", 3, true, FeedbackEffects::Puff::splash}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 rest = cameraAt();
        // The underside of the prop starts at 0.25 and the head is at -2.75, so it falls 3 units
        // before it hits.
        engine::Rigidbody3D* body = prop(c.name, {0, 0.5f, 0}, c.mass);
        ASSERT_TRUE(untilImpact());
        EXPECT_EQ(effects->lastPuff(), c.puff);
        EXPECT_LT(stretch(), 1);
        EXPECT_EQ(effects->shaking(), c.shakes);
        // One second is enough for the puff, the squash and the shake to run out.
        frames(60);
        // Everything made is gone again and the camera is back where it was.
        EXPECT_EQ(stretch(), 1);
        EXPECT_EQ(effects->particleCount(), 0u);
        EXPECT_EQ(effects->object().children().size(), 0u);
        EXPECT_FALSE(effects->shaking());
        EXPECT_EQ(Vec3::distance(cameraAt(), rest), 0);
        // Removed so that it does not lie on the character and block the next prop.
        e.destroy(body->object());
        frames(2);
    }
}

TEST_F(FeedbackEffectsTest, APropCaughtByAVolumeInMidFallLandsWhereItVanished) {
    engine::Rigidbody3D* body = prop("Beehive", {3, 2, 0}, 1);
    frames(30);
    // Falling velocity is negative, hence the sign. This guards the premise that the prop is still
    // falling fast when it vanishes.
    ASSERT_GT(-body->velocity().y, effects->landingSpeed);
    body->object().setActive(false);
    frames(1);
    EXPECT_GT(effects->particleCount(), 0u);
    EXPECT_EQ(effects->lastPuff(), FeedbackEffects::Puff::dust);
    // Far from the character: nobody is squashed.
    EXPECT_EQ(effects->squashCount(), 0u);
}

// These objects have no body or collider, so the landing has to be recognised from the tween
// alone. Being on the prop layer is enough, as for the sack with nobody below, and so is coming
// down on the character, as for the bucket on layer 0. The hand has neither and makes nothing.
TEST_F(FeedbackEffectsTest, ATweenedDropLandsWhenItIsAPropOrHitsSomeoneAndNotOtherwise) {
    struct Case {
        const char* name;
        int layer;
        float x;  // 0: over Milo
        bool lands;
    } cases[] = {{"Bucket", 0, 0, true},       // the older family's props are tweened
                 {"TutorialHand", 0, 3, false},  // moving help, nobody under it
                 {"Sack", 13, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Object& o = e.createObject(c.name);
        o.setLayer(c.layer);
        o.transform().setPosition({c.x, 1, 0});
        auto* player = o.addComponent<engine::TweenPlayer>();
        // Ends at -2.6, just above the head at -2.75. The 0.4 seconds take 24 of the 40 frames run
        // below.
        player->steps = {engine::TweenStep{engine::TweenStepKind::Move, {c.x, -2.6f, 0}, 0.4f}};
        // Linear keeps the speed at 3.6 / 0.4 = 9 units a second up to the end; an ease that slows
        // down would arrive gently.
        player->steps.back().ease = engine::Ease::Linear;
        player->Play();
        frames(40);
        EXPECT_EQ(effects->particleCount() > 0, c.lands);
        EXPECT_EQ(effects->squashCount() > 0, c.lands && c.x == 0);
        e.destroy(o);
        // Lets the puff and the squash die away, because the next case expects its counts to start
        // from zero.
        frames(60);
    }
}

TEST_F(FeedbackEffectsTest, TheShakeGivesWayToWhateverElseMovesTheCamera) {
    effects->ShakeCamera();
    frames(3);
    // The level's end glide puts the camera somewhere of its own mid-shake.
    const Vec3 placed{1.5f, -2, -10};
    e.find("Camera")->transform().setPosition(placed);
    frames(60);
    // A shake that put back the position it had remembered would undo the glide.
    EXPECT_EQ(Vec3::distance(cameraAt(), placed), 0);
}

TEST_F(FeedbackEffectsTest, AWinThrowsConfettiOnceForEitherFamily) {
    FeedbackEffects::Celebrate();
    const std::size_t thrown = effects->particleCount();
    EXPECT_EQ(thrown, static_cast<std::size_t>(effects->confettiPieces));
    // A win may be reported more than once, but the second call adds no pieces.
    FeedbackEffects::Celebrate();
    EXPECT_EQ(effects->particleCount(), thrown);
    frames(4 * 60);
    EXPECT_EQ(effects->particleCount(), 0u);
    EXPECT_EQ(effects->object().children().size(), 0u);

    // The older family's win is its manager's flag.
    ScopedGlobals again;
    // A separate engine with its own effects object, which has not thrown any confetti yet.
    engine::Engine other;
    auto* legacyEffects = other.createObject("Effects").addComponent<FeedbackEffects>();
    engine::Object& cam = other.createObject("Camera");
    cam.setTag(engine::Camera::kMainCameraTag);
    cam.addComponent<engine::Camera>();
    auto* manager = other.createObject("Manager").addComponent<GameManager_Old>();
    // A frame with the flag still down shows that the manager's presence alone sets nothing off.
    other.frame(kStep);
    EXPECT_EQ(legacyEffects->particleCount(), 0u);
    manager->isLevelCompleted = true;
    other.frame(kStep);
    EXPECT_EQ(legacyEffects->particleCount(), static_cast<std::size_t>(legacyEffects->confettiPieces));
}

TEST_F(FeedbackEffectsTest, SwitchedOffItMakesNothing) {
    FeedbackEffects::enabled = false;
    prop("Flowerpot", {0, 0.5f, 0}, 3);
    // The prop still has two seconds to fall on the character, so the lack of particles is due to
    // the switch.
    EXPECT_FALSE(untilImpact());
    FeedbackEffects::Celebrate();
    effects->ShakeCamera();
    frames(1);
    EXPECT_EQ(effects->particleCount(), 0u);
    EXPECT_EQ(stretch(), 1);
    EXPECT_FALSE(effects->shaking());
}

}  // namespace
