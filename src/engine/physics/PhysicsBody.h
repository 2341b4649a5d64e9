#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/util/EnumNames.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/math/Vec3.h"

class b2Body;

namespace engine {

// Dynamic: moved by gravity and contacts. Kinematic: moved only by code or its
// own velocity, pushes dynamic bodies aside. Static: does not move by itself.
enum class BodyType { Dynamic, Kinematic, Static };

template <>
struct EnumNames<BodyType> {
    static constexpr std::array<std::pair<BodyType, std::string_view>, 3> values{
        {{BodyType::Dynamic, "Dynamic"},
         {BodyType::Kinematic, "Kinematic"},
         {BodyType::Static, "Static"}}};
};

// The body that carries an object's colliders of the same kind through its
// physics world. A dynamic body writes its position and rotation about z back
// to the object after every step; code that moves the object moves the body.
// Fields are read when the body is built; at run time use the setters.
class PhysicsBody : public Component {
public:
    BodyType bodyType = BodyType::Dynamic;
    // Turns the body kinematic whatever bodyType says, while true.
    bool isKinematic = false;
    float gravityScale = 1;
    // Zero: the colliders' density gives the mass.
    float mass = 0;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool freezeRotation = false;
    // A dynamic body that has come to rest is held still at no cost until a
    // moving body strikes it, what it rests on goes or moves, or code wakes it.
    bool freezeAtRest = false;
    // A particle body with one circle collider (water, lava) is simulated with the world's
    // other drops instead of as a Box2D body: far cheaper by the thousand. Its velocity
    // reads and writes as a body's; it is never awake or frozen as a body is.
    bool asDrop = false;

    virtual PhysicsKind kind() const = 0;

    BodyType effectiveType() const { return isKinematic ? BodyType::Kinematic : bodyType; }
    void setBodyType(BodyType type);
    // Switching to kinematic stops the body where it is.
    void setKinematic(bool kinematic);
    void setGravityScale(float scale);
    void setMass(float value);
    void setFreezeRotation(bool freeze);
    void setDamping(float linear, float angular);
    void setAsDrop(bool drop);
    void setFreezeAtRest(bool freeze);

    // World units per second in the x-y plane; z is always 0.
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    // A direct change of velocity, whatever the mass.
    void addVelocity(const Vec3& dv);
    // Degrees per second about z, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    bool isAwake() const;
    // Held still after coming to rest (freezeAtRest).
    bool isFrozen() const;
    void wakeUp();
    // True once the physics world has built the body.
    bool simulated() const { return body_ != nullptr; }

    void SetKinematic(bool kinematic) { setKinematic(kinematic); }
    void SetGravityScale(float scale) { setGravityScale(scale); }
    void SetVelocity(Vec3 v) { setVelocity(v); }
    void AddVelocity(Vec3 dv) { addVelocity(dv); }
    void WakeUp() { wakeUp(); }

    void onBecameActive() override;
    void onBecameInactive() override;

private:
    friend class PhysicsWorld;
    void changed();
    void thawIfFrozen();

    b2Body* body_ = nullptr;
    // Kept while the body is not built (not yet, or while inactive).
    Vec3 velocity_;
    float angularVelocity_ = 0;
};

}  // namespace engine
