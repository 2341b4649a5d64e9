#include "game/puzzle/Portal.h"

#include <algorithm>

#include "engine/core/AuthoringCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/draw/TrailRenderer.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "game/core/AuthoringRules.h"

PH_COMPONENT(Portal) {
    t.field("onPortalTrigger", &Portal::onPortalTrigger);
    t.field("initialScale", &Portal::initialScale);
    t.field("SizeMultiplier", &Portal::SizeMultiplier);
    t.field("TimeRequired", &Portal::TimeRequired);
    t.field("LocalPosOfEnd", &Portal::LocalPosOfEnd);
    t.field("isVectorLocalPos", &Portal::isVectorLocalPos);
    t.op("MoveObjectToPoint", &Portal::MoveObjectToPoint);
}

void Portal::onTriggerEntered3D(const engine::Contact& contact) {
    auto* collider = dynamic_cast<engine::Collider*>(contact.otherCollider);
    if (!collider || collider->object().compareTag(kPrankItemsTag)) return;
    colliders.emplace_back(collider);
    sizeOfObjects.push_back(collider->transform().localScale());
    onPortalTrigger.invoke();
}

void Portal::MoveObjectToPoint(engine::Object* transform) {
    if (!isVectorLocalPos && !transform) return;
    // Objects destroyed while they waited have nothing left to send.
    for (std::size_t i = 0; i < colliders.size();) {
        if (colliders[i]) {
            ++i;
            continue;
        }
        colliders.erase(colliders.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < sizeOfObjects.size())
            sizeOfObjects.erase(sizeOfObjects.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A copy: routines started below may shorten the lists at once.
    const auto sending = colliders;
    const auto sizes = sizeOfObjects;
    for (std::size_t i = 0; i < sending.size() && i < sizes.size(); ++i) {
        engine::Collider* c = sending[i].get();
        if (!c) continue;
        engine::Object& o = c->object();
        o.setTag(kPrankItemsTag);
        o.setActive(false);
        if (auto* trail = o.getComponent<engine::TrailRenderer>()) trail->setEnabled(false);
        engine::Transform& t = o.transform();
        initialScale = t.localScale();
        t.setLocalScale({0, 0, 0});
        if (isVectorLocalPos)
            t.setLocalPosition({engine::Random::range(LocalPosOfEnd.x - 1, LocalPosOfEnd.x + 1),
                                LocalPosOfEnd.y, LocalPosOfEnd.z});
        else
            t.setLocalPosition(transform->transform().position());
        // Only its own body: one remembered from an earlier object would be frozen for good,
        // as nothing sent later gives it back to physics.
        if (auto* body = o.getComponent<engine::Rigidbody3D>()) {
            rigidbody = body;
            body->setKinematic(true);
        }
        startRoutine(MoveObjectWithDelay(sending[i], sizes[i]));
    }
}

engine::Routine Portal::MoveObjectWithDelay(engine::Ref<engine::Collider> collider,
                                            engine::Vec3 scaleOfOBj) {
    if (collider) {
        collider->object().setActive(true);
        // Once a trip, not once a frame: the frames of growth would flood the log.
        engine::Log::info("Portal " + object().name() + ": " + collider->object().name() +
                          " comes out");
    }
    const engine::Vec3 goal = scaleOfOBj + engine::Vec3{1, 1, 1} * SizeMultiplier;
    while (collider && collider->transform().localScale().x < scaleOfOBj.x) {
        const float k = std::clamp(TimeRequired * engine().time().deltaTime(), 0.0f, 1.0f);
        const engine::Vec3 s = collider->transform().localScale();
        collider->transform().setLocalScale(s + (goal - s) * k);
        co_await engine::NextFrame{};
    }
    if (!collider) {
        // Destroyed on the way: its entry goes, and the portal carries on with the rest.
        forget(nullptr, scaleOfOBj);
        co_return;
    }
    if (auto* body = collider->object().getComponent<engine::Rigidbody3D>())
        body->setKinematic(false);
    if (auto* trail = collider->object().getComponent<engine::TrailRenderer>()) trail->setEnabled(true);
    forget(collider.get(), scaleOfOBj);
    initialScale = {0, 0, 0};
}

void Portal::forget(const engine::Collider* collider, const engine::Vec3& scale) {
    auto c = std::find_if(colliders.begin(), colliders.end(),
                          [&](const auto& r) { return r.get() == collider; });
    if (c != colliders.end()) colliders.erase(c);
    auto s = std::find(sizeOfObjects.begin(), sizeOfObjects.end(), scale);
    if (s != sizeOfObjects.end()) sizeOfObjects.erase(s);
}

void Portal::checkAuthoring(engine::AuthoringCheck& check) const {
    // With no growth margin the scale only creeps towards its old size and never passes it.
    if (SizeMultiplier <= 0)
        check.error("SizeMultiplier must be above 0, or what comes out never finishes growing",
                    "SizeMultiplier");
    if (!AuthoringRules::hasTriggerCollider(object()))
        check.error("the portal needs a trigger collider on its object, or nothing falls in");
}
