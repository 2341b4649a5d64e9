#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/draw/Drawable.h"
#include "engine/draw/Sprite.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"

namespace engine {
class Camera;
class PhysicsBody;
class TweenPlayer;
}  // namespace engine

// What makes a landing read: a falling prop that stops puffs dust (or splashes
// when it is wet), squashes a character it lands on, and shakes the camera
// when it is heavy; a win throws confetti. One lives in the gameplay scene.
// It watches bodies and flags only: no game state changes through it.
//
// A landing is a prop falling faster than landingSpeed that stops or vanishes: a dynamic
// Rigidbody3D on propLayer, or anything a TweenPlayer moves that is on that layer or lands on
// a character. It splashes when its name holds one of splashNames or water particles are
// where it lands. The squash is the drawable's "_Stretch" material value; the shake is an
// offset of its own, so whatever else places the camera meanwhile (the level-end glide)
// keeps its place. Confetti comes from LevelHandler.LevelComplete in the newer family and
// the manager's isLevelCompleted in the older one.
class FeedbackEffects : public engine::Component {
public:
    static inline FeedbackEffects* Instance = nullptr;
    // Off: no effect of any kind is made (the pins' marks included), for
    // measuring what the effects cost.
    static inline bool enabled = true;

    int propLayer = 13;
    int characterLayer = 11;
    // Particles of water: a prop landing among them splashes.
    int waterLayer = 4;
    // Falling faster than this (units per second), a prop that stops has landed.
    float landingSpeed = 2.5f;
    // Mass times speed from which a landing shakes the camera.
    float heavyImpact = 6;
    float shakeAmplitude = 0.12f;
    float shakeSeconds = 0.3f;
    // A prop whose name holds one of these splashes instead of raising dust.
    std::vector<std::string> splashNames{"Water", "Balloon", "Splash"};
    int confettiPieces = 40;

    enum class Puff { dust, splash };

    // From the level controllers, when a level is won.
    static void Celebrate();

    // Each of these is a public step so tests can drive them without physics.
    void Land(const engine::Vec3& where, float speed, float mass, const std::string& propName);
    void SpawnPuff(const engine::Vec3& where, Puff kind);
    void SquashCharacter(engine::Drawable& figure);
    void ShakeCamera();
    void ThrowConfetti();

    std::size_t particleCount() const { return particles_.size(); }
    std::size_t squashCount() const { return squashes_.size(); }
    bool shaking() const { return shakeLeft_ > 0; }
    Puff lastPuff() const { return lastPuff_; }

    void onCreated() override;
    void onFrame() override;
    void onDestroyed() override;

    // The squash over time since the landing: 1 at rest, below 1 squashed.
    static float StretchAt(float seconds);
    static constexpr float kSquashSeconds = 0.45f;

private:
    struct Particle {
        engine::Ref<engine::Object> object;
        engine::Ref<engine::Sprite> sprite;
        engine::Vec3 velocity;
        float gravity = 0;
        float drag = 0;
        float age = 0;
        float life = 1;
        float grow = 0;
        float spin = 0;
        engine::Color color;
    };
    struct Squash {
        engine::Ref<engine::Drawable> figure;
        float age = 0;
    };
    struct Watched {
        engine::Ref<engine::PhysicsBody> body;
        engine::Vec3 position;
        float fallSpeed = 0;
        float mass = 1;
        std::string name;
        bool seen = false;
    };

    void watchProps();
    void watchTweened(float dt);
    static engine::Vec3 underside(const engine::Object& prop);
    bool nearCharacter(const engine::Vec3& where);
    void stepParticles(float dt);
    void stepSquashes(float dt);
    void stepShake(float dt);
    void stopShake();
    engine::Object& particleObject(const engine::Vec3& at, engine::SpriteShape shape,
                                   engine::Vec2 size, const engine::Color& color, int order);
    float random(float min, float max);
    bool watchWins();

    std::vector<Particle> particles_;
    std::vector<Squash> squashes_;
    std::unordered_map<const engine::PhysicsBody*, Watched> watched_;
    struct Tweened {
        engine::Vec3 position;
        float fallSpeed = 0;
        int layer = 0;
        std::string name;
    };
    void landTweened(const Tweened& t);
    std::unordered_map<const engine::TweenPlayer*, Tweened> tweened_;
    std::minstd_rand random_{20261224u};
    bool celebrated_ = false;
    Puff lastPuff_ = Puff::dust;
    bool legacyWinSeen_ = false;

    engine::Ref<engine::Object> shaken_;
    engine::Vec3 shakeOffset_;
    engine::Vec3 leftAt_;
    engine::Vec3 shakeBase_;
    float shakeLeft_ = 0;
};
