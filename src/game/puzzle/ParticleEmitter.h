#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"

// Fills a region with copies of a particle template (water, lava, fire,
// coins): rows across the region from its bottom up, centred on the object,
// made as children of it once it is active. Rows that do not fit go on above.
class ParticleEmitter : public engine::Component {
public:
    // The particles of all of a level's emitters together. Drops are simulated together on a
    // grid (bench FluidCurve: 2,000 awake drops about 1.5 ms a frame, 8,000 about 40 ms at the
    // worst frame of a pour), so 5,000 is the showcase's tank and what a frame can still take.
    static constexpr int kMostPerLevel = 5000;
    // Closer than this the particles start inside each other and the pile explodes.
    static constexpr float kLeastSpacing = 0.05f;

    std::string prefab;
    int count = 100;
    engine::Vec2 area{1, 1};
    // Distance between neighbours; a little more than a particle's width.
    float spacing = 0.2f;
    // Particles made each frame until all are out; 0 makes them all at once.
    int perFrame = 0;

    int emitted() const { return emitted_; }

    void onFrame() override;
    void checkAuthoring(engine::AuthoringCheck& check) const override;

private:
    int emitted_ = 0;
};
