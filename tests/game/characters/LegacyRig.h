/*
 * Sets up the shared ground for tests of the older level family: an engine with its physics,
 * animation and tween systems, and one level object that carries both the record and the manager.
 * Tests place bare points and animated figures, set flags on the manager or record, and step time
 * themselves. No frame runs during construction, so a test can finish its scene before the first
 * one.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/Animators.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "game/level/GameManager_Old.h"
#include "game/level/LevelData.h"
#include "support/ScopedGlobals.h"

// A level of the older family with nothing in it yet: its record, its manager
// and hand-driven frames at 60 a second.
class LegacyRig : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    LegacyRig() : e(PH_SOURCE_DATA_DIR) {
        engine::Object& level = e.createObject("Level");
        data = level.addComponent<LevelData>();
        manager = level.addComponent<GameManager_Old>();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // Rounds to the nearest whole frame, so 0.8 s is 48 frames.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }

    engine::Object& point(const std::string& name, engine::Vec3 at) {
        engine::Object& o = e.createObject(name);
        o.transform().setPosition(at);
        return o;
    }
    // A figure that plays one of the older family's animators.
    engine::Object& figure(const std::string& name, engine::Vec3 at, const char* controller) {
        engine::Object& o = point(name, at);
        o.addComponent<engine::Animator>()->setController(controller);
        return o;
    }
    // The object must carry an Animator, as those made by figure() do.
    static std::string stateOf(const engine::Object& o) {
        return o.getComponent<engine::Animator>()->currentStateName();
    }
    static float x(const engine::Object& o) { return o.transform().position().x; }

    // Declared first and so destroyed last, after the engine and its systems.
    ScopedGlobals globals;
    engine::Engine e;
    engine::Physics physics{e};
    engine::Animators animators{e};
    engine::Tweens tweens{e};
    LevelData* data = nullptr;
    GameManager_Old* manager = nullptr;
};
