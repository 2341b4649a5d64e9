#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

// A tappable bar: a free one slides out of the way, a locked one shakes "no".
class ShowcasePin : public engine::Component {
public:
    bool locked = false;
    engine::Vec3 pullOffset{3, 0, 0};
    float pullSeconds = 0.5f;

    void onPointerPressed(const engine::PointerEvent&) override { Tap(); }
    void Tap();
    void Unlock() { locked = false; }
    bool pulled() const { return pulled_; }

private:
    bool pulled_ = false;
};
