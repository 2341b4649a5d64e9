/*
 * Gives each test its own engine, with helpers that create objects and advance time in fixed steps
 * of 1/60 s.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

// A bare engine stepped at the headless frame rate.
class TimedSwitchRig : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // Rounds to the nearest whole frame: 0.25 s gives 15.5, cut to 15.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    engine::Object& object(const char* name, bool active = true) {
        engine::Object& o = e.createObject(name);
        o.setActive(active);
        return o;
    }

    engine::Engine e;
};
