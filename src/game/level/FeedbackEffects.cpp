/*
 * Turns observed motion into short-lived visuals. While effects are enabled, each frame compares
 * bodies and tween players with what was stored for them the frame before; a sharp loss of falling
 * speed, or a disappearance in mid-fall, goes to Land, which makes the puff, squashes characters
 * in reach and may start a shake. The step functions then age particles, squashes and the shake,
 * also while effects are disabled, so what has begun still finishes. The stored values must be
 * compared before they are overwritten, because they hold the speed and place of the impact.
 */
#include "game/level/FeedbackEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/TweenPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/util/Log.h"
#include "engine/draw/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody3D.h"
#include "game/level/GameManager_Old.h"

PH_COMPONENT(FeedbackEffects) {
    t.field("propLayer", &FeedbackEffects::propLayer);
    t.field("characterLayer", &FeedbackEffects::characterLayer);
    t.field("waterLayer", &FeedbackEffects::waterLayer);
    t.field("landingSpeed", &FeedbackEffects::landingSpeed);
    t.field("heavyImpact", &FeedbackEffects::heavyImpact);
    t.field("shakeAmplitude", &FeedbackEffects::shakeAmplitude);
    t.field("shakeSeconds", &FeedbackEffects::shakeSeconds);
    t.field("splashNames", &FeedbackEffects::splashNames);
    t.field("confettiPieces", &FeedbackEffects::confettiPieces);
    t.op("ThrowConfetti", &FeedbackEffects::ThrowConfetti);
    t.op("ShakeCamera", &FeedbackEffects::ShakeCamera);
}

namespace {

constexpr int kEffectOrder = 40;
// Shared by nearCharacter and Land, so a tween that counts only because a character is near uses
// the same reach when Land looks for someone to squash.
constexpr float kCharacterReach = 0.9f;

engine::Color withAlpha(engine::Color c, float a) {
    c.a *= a;
    return c;
}

}  // namespace

void FeedbackEffects::onCreated() {
    if (!Instance) Instance = this;
}

// The camera gets its own place back before the component goes. Instance is cleared only by its
// holder, so destroying a second component leaves the first one registered.
void FeedbackEffects::onDestroyed() {
    stopShake();
    if (Instance == this) Instance = nullptr;
}

void FeedbackEffects::Celebrate() {
    if (Instance && enabled) Instance->ThrowConfetti();
}

// A damped cosine around 1. At 0 s it gives 1 - 0.3 = 0.7; near 0.126 s the cosine is -1 and the
// value peaks at about 1.11. By 0.45 s the swing is under 0.01, so the cut to exactly 1 does not
// show.
float FeedbackEffects::StretchAt(float seconds) {
    if (seconds < 0 || seconds >= kSquashSeconds) return 1;
    // Flattened at once, springs up past its height, settles.
    return 1 - 0.3f * std::exp(-seconds * 8) * std::cos(seconds * 25);
}

// The generator starts from a fixed seed, so the same sequence of calls yields the same effects.
// min must not exceed max.
float FeedbackEffects::random(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(random_);
}

void FeedbackEffects::onFrame() {
    const float dt = engine().time().deltaTime();
    if (enabled) {
        watchProps();
        watchWins();
    }
    stepParticles(dt);
    stepSquashes(dt);
    stepShake(dt);
}

bool FeedbackEffects::watchWins() {
    // The older family wins through its manager's flag, not through a call we could hook.
    GameManager_Old* legacy = GameManager_Old::_instance;
    // Only the change from not won to won throws confetti; the flag stays set for many frames
    // afterwards. With no manager present this counts as not won.
    const bool won = legacy && legacy->isLevelCompleted;
    if (won && !legacyWinSeen_) ThrowConfetti();
    legacyWinSeen_ = won;
    return won;
}

engine::Vec3 FeedbackEffects::underside(const engine::Object& prop) {
    // The dust rises where the prop touches, not from its middle.
    engine::Vec3 at = prop.transform().position();
    // Half the scaled sprite height is taken off: extent 2 at scale -0.5 lowers the point by 0.5.
    // The absolute value keeps a flipped prop's underside below it. Without a sprite the object's
    // position is used as it is.
    if (auto* sprite = prop.getComponent<engine::Sprite>())
        at.y -= sprite->extent().y * std::abs(prop.transform().localScale().y) / 2;
    return at;
}

void FeedbackEffects::watchProps() {
    const float dt = engine().time().deltaTime();
    // Returning here also protects watchTweened, which divides by dt.
    if (dt <= 0) return;  // paused: nothing falls
    watchTweened(dt);
    // Marks are cleared first and set again for each body still falling under the filter, so
    // entries left unmarked after the loop are the ones that disappeared.
    for (auto& [key, w] : watched_) w.seen = false;
    for (engine::Rigidbody3D* body : engine().liveComponents<engine::Rigidbody3D>()) {
        if (body->object().layer() != propLayer || body->effectiveType() != engine::BodyType::Dynamic)
            continue;
        // A body met for the first time gets a blank entry whose body reference is empty, so the
        // landing test below cannot fire until there is a previous frame to compare with. For
        // example, a stored 5 units/s followed by 1.9 downwards is a landing, since 1.9 is below 5
        // * 0.4 = 2.
        Watched& w = watched_[body];
        const engine::Vec3 v = body->velocity();
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        // Stopped (or bounced) after a fall: the fall's speed is the impact.
        if (w.body && w.fallSpeed > landingSpeed && -v.y < w.fallSpeed * 0.4f)
            Land(w.position, w.fallSpeed, w.mass, w.name);
        w.body = body;
        w.position = underside(body->object());
        // While the prop moves down the whole planar speed is kept, otherwise zero: velocity (3,
        // -4) stores 5 and (3, 4) stores 0. A prop that was rising therefore has no fall to end.
        w.fallSpeed = v.y < 0 ? speed : 0;
        // A mass of zero or less counts as 1, so speed alone can still reach heavyImpact.
        w.mass = body->mass > 0 ? body->mass : 1;
        w.name = body->object().name();
        w.seen = true;
    }
    // A prop switched off or removed in mid-fall (caught by a volume) landed where it was.
    for (auto it = watched_.begin(); it != watched_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        const Watched& w = it->second;
        // Land must run before the erase, since w refers into the entry being removed.
        if (w.fallSpeed > landingSpeed) Land(w.position, w.fallSpeed, w.mass, w.name);
        it = watched_.erase(it);
    }
}

// Rebuilds the table each frame. Players found again are taken out of tweened_, so whatever
// remains after the loop is no longer live and is treated as having landed at its last position.
void FeedbackEffects::watchTweened(float dt) {
    // Props moved by tween players (the older family's, and drops played as a
    // tween): their speed is how far they went this frame.
    std::unordered_map<const engine::TweenPlayer*, Tweened> seen;
    for (engine::TweenPlayer* player : engine().liveComponents<engine::TweenPlayer>()) {
        engine::Object& o = player->object();
        const engine::Vec3 at = underside(o);
        Tweened now{at, 0, o.layer(), o.name()};
        if (auto it = tweened_.find(player); it != tweened_.end()) {
            // Positive when moving down: from y 3.0 to 2.9 in 0.02 s is 5 units/s. Upward motion
            // is stored as 0, so it can't count as a fall next frame.
            const float fall = (it->second.position.y - at.y) / dt;
            now.fallSpeed = std::max(0.0f, fall);
            if (fall < it->second.fallSpeed * 0.4f) landTweened(it->second);
            tweened_.erase(it);
        }
        seen[player] = now;
    }
    // Switched off at the end of its drop (a splash takes its place): it landed there.
    for (const auto& [player, gone] : tweened_) landTweened(gone);
    tweened_ = std::move(seen);
}

// The cheap speed and layer tests come first, so the physics query runs only for fast objects off
// propLayer. Tweens carry no mass, so 1 is passed and their speed alone is measured against
// heavyImpact.
void FeedbackEffects::landTweened(const Tweened& t) {
    // Tweens move all sorts of things: only a prop, or whatever lands on someone, counts.
    if (t.fallSpeed > landingSpeed && (t.layer == propLayer || nearCharacter(t.position)))
        Land(t.position, t.fallSpeed, 1, t.name);
}

// The layer number becomes a one-bit mask, 11 giving 1u << 11. Without a physics world nobody is
// near.
bool FeedbackEffects::nearCharacter(const engine::Vec3& where) {
    auto* physics = engine::Physics::of(engine());
    return physics &&
           !physics->overlapSphere(where, kCharacterReach, 1u << characterLayer, false).empty();
}

void FeedbackEffects::Land(const engine::Vec3& where, float speed, float mass,
                           const std::string& propName) {
    if (!enabled) return;
    engine::Log::info("Impact: " + propName + " at " + std::to_string(speed) + " units/s");
    // Empty entries are skipped because an empty string is found in every name and would make each
    // landing a splash.
    bool wet = std::any_of(splashNames.begin(), splashNames.end(), [&](const std::string& s) {
        return !s.empty() && propName.find(s) != std::string::npos;
    });
    auto* physics = engine::Physics::of(engine());
    // Water is searched for only when the name has not settled the matter. Without physics a
    // landing still gets its puff and possible shake, but no squash.
    if (!wet && physics)
        wet = !physics->overlapCircle(engine::PhysicsKind::TwoD, {where.x, where.y}, 0.6f,
                                      1u << waterLayer)
                   .empty();
    SpawnPuff(where, wet ? Puff::splash : Puff::dust);
    if (physics)
        for (engine::Collider* c : physics->overlapSphere(where, kCharacterReach,
                                                          1u << characterLayer, false))
            if (engine::Drawable* figure = c->object().getComponent<engine::Drawable>())
                SquashCharacter(*figure);
    // With the default of 6, mass 2 at 3 units/s is just enough to shake.
    if (speed * mass >= heavyImpact) ShakeCamera();
}

// The caller keeps references to the object and its sprite in a Particle; stepParticles destroys
// the object when that particle's life is over.
engine::Object& FeedbackEffects::particleObject(const engine::Vec3& at, engine::SpriteShape shape,
                                                engine::Vec2 size, const engine::Color& color,
                                                int order) {
    engine::Object& o = engine().createObject("Fx", &object());
    o.transform().setPosition(at);
    auto* s = o.addComponent<engine::Sprite>();
    s->shape = shape;
    s->size = size;
    s->color = color;
    s->outlineWidth = 0;
    s->sortingOrder = order;
    return o;
}

void FeedbackEffects::SpawnPuff(const engine::Vec3& where, Puff kind) {
    if (!enabled) return;
    lastPuff_ = kind;
    const bool splash = kind == Puff::splash;
    const int count = splash ? 12 : 9;
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.color = splash ? engine::Color{0.35f, 0.65f, 0.95f, 0.9f}
                         : engine::Color{0.85f, 0.78f, 0.66f, 0.8f};
        const float size = splash ? random(0.08f, 0.16f) : random(0.18f, 0.32f);
        engine::Object& o = particleObject(where + engine::Vec3{random(-0.2f, 0.2f), 0, -0.5f},
                                           engine::SpriteShape::circle, {size, size}, p.color,
                                           kEffectOrder);
        p.object = &o;
        p.sprite = o.getComponent<engine::Sprite>();
        // Alternating sides spreads the puff both ways: a splash sends six drops each way, dust
        // five to the right and four to the left.
        const float side = (i % 2 == 0 ? 1.0f : -1.0f);
        if (splash) {
            p.velocity = {side * random(0.5f, 2.2f), random(2.0f, 4.5f), 0};
            p.gravity = 14;
            p.life = random(0.45f, 0.7f);
        } else {
            // Dust has no gravity; drag slows it while it grows towards 2.4 times its starting
            // size.
            p.velocity = {side * random(0.8f, 2.0f), random(0.1f, 0.8f), 0};
            p.drag = 4;
            p.grow = 1.4f;
            p.life = random(0.4f, 0.6f);
        }
        particles_.push_back(p);
    }
}

void FeedbackEffects::ThrowConfetti() {
    // A win may arrive both through Celebrate and through watchWins; celebrated_ lets only the
    // first one throw.
    if (!enabled || celebrated_) return;
    celebrated_ = true;
    engine::Camera* cam = engine::Camera::main(engine());
    if (!cam) return;
    const engine::Vec2 view = cam->viewSize();
    const engine::Vec3 eye = cam->transform().position();
    static const engine::Color kColors[] = {{0.95f, 0.3f, 0.35f, 1}, {1.0f, 0.8f, 0.2f, 1},
                                            {0.3f, 0.75f, 0.4f, 1},  {0.3f, 0.55f, 0.95f, 1},
                                            {0.8f, 0.4f, 0.9f, 1},   {1.0f, 0.55f, 0.2f, 1}};
    for (int i = 0; i < confettiPieces; ++i) {
        Particle p;
        p.color = kColors[static_cast<std::size_t>(i) % std::size(kColors)];
        // Pieces start in a band above the camera's centre: with a view height of 10 they lie 2.5
        // to 5 units above it.
        const engine::Vec3 at{eye.x + random(-0.45f, 0.45f) * view.x,
                              eye.y + view.y * random(0.25f, 0.5f), -1};
        engine::Object& o = particleObject(at, engine::SpriteShape::rectangle,
                                           {random(0.1f, 0.16f), random(0.05f, 0.08f)}, p.color,
                                           kEffectOrder + 1);
        o.transform().setEulerAngles({0, 0, random(0, 180)});
        p.object = &o;
        p.sprite = o.getComponent<engine::Sprite>();
        p.velocity = {random(-1.5f, 1.5f), random(-1.0f, 1.5f), 0};
        // Gravity 3 against drag 1.2 lets the fall level off near 3 / 1.2 = 2.5 units/s, so pieces
        // flutter down instead of speeding up.
        p.gravity = 3;
        p.drag = 1.2f;
        p.spin = random(-360, 360);
        p.life = random(2.0f, 3.0f);
        particles_.push_back(p);
    }
}

void FeedbackEffects::stepParticles(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        if (!p.object || p.age >= p.life) continue;
        p.velocity.y -= p.gravity * dt;
        // The clamp stops a long frame from reversing the motion: drag 4 over 0.3 s would give a
        // factor of -0.2, which becomes 0.
        p.velocity = p.velocity * std::max(0.0f, 1 - p.drag * dt);
        engine::Transform& t = p.object->transform();
        t.setPosition(t.position() + p.velocity * dt);
        if (p.spin != 0) {
            const engine::Vec3 e = t.rotation().eulerAngles();
            t.setEulerAngles({0, 0, e.z + p.spin * dt});
        }
        const float left = 1 - p.age / p.life;
        if (p.grow > 0) {
            const float k = 1 + p.grow * p.age / p.life;
            t.setLocalScale({k, k, 1});
        }
        // Full strength for the first half of life, then a linear fade: at three quarters, 0.25 *
        // 2 gives half the alpha. It scales the untouched p.color, so fading does not compound
        // between frames.
        if (p.sprite) p.sprite->color = withAlpha(p.color, std::min(1.0f, left * 2));
    }
    // Finished particles take their objects with them; if the object is already gone, only the
    // entry is dropped.
    std::erase_if(particles_, [&](Particle& p) {
        if (p.object && p.age < p.life) return false;
        if (p.object) engine().destroy(*p.object);
        return true;
    });
}

void FeedbackEffects::SquashCharacter(engine::Drawable& figure) {
    if (!enabled) return;
    for (Squash& s : squashes_)
        if (s.figure.get() == &figure) {
            // A second hit restarts the running squash, so two entries never write to the same
            // figure. This also absorbs one figure being reached through several colliders.
            s.age = 0;
            return;
        }
    squashes_.push_back({&figure, 0});
    figure.setMaterialFloat(engine::Drawable::kStretch, StretchAt(0));
}

void FeedbackEffects::stepSquashes(float dt) {
    for (Squash& s : squashes_) {
        s.age += dt;
        // On the last step the age is past kSquashSeconds and StretchAt returns 1, so the figure
        // is back at rest before its entry is removed.
        if (s.figure) s.figure->setMaterialFloat(engine::Drawable::kStretch, StretchAt(s.age));
    }
    std::erase_if(squashes_, [](const Squash& s) {
        return !s.figure || s.age >= kSquashSeconds;
    });
}

void FeedbackEffects::ShakeCamera() {
    if (!enabled) return;
    engine::Camera* cam = engine::Camera::main(engine());
    if (!cam) return;
    // Another camera is given its place back before the shake moves on. For the same camera the
    // stored base is kept, so a restart does not take a shaken position for the true one.
    if (shaken_.get() != &cam->object()) stopShake();
    shaken_ = &cam->object();
    shakeLeft_ = shakeSeconds;
}

void FeedbackEffects::stepShake(float dt) {
    if (!shaken_ || shakeLeft_ <= 0) return;
    engine::Transform& t = shaken_->transform();
    // Only an offset of our own is taken back: if something else placed the
    // camera since (the level-end glide), its place stands.
    engine::Vec3 base = t.position();
    if (engine::Vec3::distance(base, leftAt_) < 1e-5f) base = shakeBase_;
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    // The strength falls linearly: with 0.15 s of 0.3 s left, an amplitude of 0.12 is down to
    // 0.06. The last step uses a zero offset, leaving the camera on its base.
    const float k = shakeSeconds > 0 ? shakeLeft_ / shakeSeconds : 0;
    shakeOffset_ = shakeLeft_ > 0 ? engine::Vec3{random(-1, 1), random(-1, 1), 0} * (shakeAmplitude * k)
                                  : engine::Vec3{};
    shakeBase_ = base;
    t.setPosition(base + shakeOffset_);
    leftAt_ = t.position();
}

void FeedbackEffects::stopShake() {
    if (shaken_ && shakeLeft_ > 0) {
        engine::Transform& t = shaken_->transform();
        // The base is restored only if the camera is still where the shake left it; otherwise
        // something else has moved it and that position stays.
        if (engine::Vec3::distance(t.position(), leftAt_) < 1e-5f) t.setPosition(shakeBase_);
    }
    shakeLeft_ = 0;
    shakeOffset_ = {};
    shaken_.reset();
}
