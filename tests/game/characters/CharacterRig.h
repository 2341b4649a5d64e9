/*
 * Builds a small engine world for tests of walking characters and the stops on their way. The
 * constructor sets up a registry and a floor and runs one frame. Tests then add characters, which
 * the helper also enters in the registry's list, and stops, and advance time by hand at 60 frames
 * a second. Results are read back from a character's position and its animator's State value.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/ScopedGlobals.h"
#include "game/characters/CharacterControl.h"
#include "game/characters/WayPoint.h"
#include "game/core/Characters.h"
#include "game/level/References.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Animators.h"
#include "engine/physics/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody3D.h"
#include "engine/anim/Tweens.h"

// A strip of floor, the scene registry and permanent characters that play the
// game's own character animator.
class CharacterRig : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr int kGroundLayer = 8;

    CharacterRig() : e(PH_SOURCE_DATA_DIR) {
        engine::Object& registry = e.createObject("References");
        refs = registry.addComponent<References>();
        // Six slots indexed by the Characters value, so a character added through the helper needs
        // a value from 0 to 5.
        refs->charactersList.resize(6);
        floor = &e.createObject("Floor");
        floor->setLayer(kGroundLayer);
        // Centred half a unit down and one unit high, the floor has its top face at y 0.
        floor->transform().setPosition({0, -0.5f, 0});
        floor->addComponent<engine::BoxCollider>()->size = {40, 1, 1};
        frames(1);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // Rounds to the nearest frame, so a product that falls just under a whole number does not lose
    // one: 0.2 s gives 12 frames.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }

    // Standing at `at` with its feet on the floor; with a body it can touch triggers.
    CharacterControl& character(Characters who, engine::Vec3 at, bool withBody = false) {
        engine::Object& o = e.createObject(std::string(toString(who)));
        o.transform().setPosition(at);
        o.addComponent<engine::Animator>()->setController("Animators/Character");
        if (withBody) {
            o.addComponent<engine::Rigidbody3D>()->freezeRotation = true;
            auto* box = o.addComponent<engine::BoxCollider>();
            box->size = {0.5f, 1.8f, 1};
            box->offset = {0, 0.9f, 0};
        }
        auto* c = o.addComponent<CharacterControl>();
        c->playerType = who;
        c->MoveSpeed = 3;
        c->RotationSpeed = 6;
        c->groundDistance = 0.3f;
        // A bit mask, not a layer number: layer 8 becomes 256.
        c->GroundLayer = 1 << kGroundLayer;
        // A second character with the same value takes over the slot.
        refs->charactersList[static_cast<std::size_t>(who)] = &o;
        return *c;
    }

    // A stop's trigger spans its position up to two units above.
    WayPoint& stop(Characters who, engine::Vec3 at, bool active = true) {
        engine::Object& o = e.createObject("Stop" + std::to_string(++stops_));
        o.setActive(active);
        o.transform().setPosition(at);
        auto* box = o.addComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.5f, 2, 1};
        box->offset = {0, 1, 0};
        auto* w = o.addComponent<WayPoint>();
        w->playerType = who;
        return *w;
    }

    static int state(const CharacterControl& c) {
        return c.object().getComponent<engine::Animator>()->GetInteger("State");
    }
    static float x(const CharacterControl& c) { return c.transform().position().x; }

    // Members are built in this order and destroyed in reverse, so the engine outlives the systems
    // that were given it, and the globals guard outlives them all.
    ScopedGlobals globals;
    engine::Engine e;
    engine::Physics physics{e};
    engine::Animators animators{e};
    engine::Tweens tweens{e};
    References* refs = nullptr;
    engine::Object* floor = nullptr;

private:
    int stops_ = 0;
};
