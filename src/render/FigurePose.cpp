/*
 * Computes a figure's limb angles, offsets and face for a motion at a given moment. The pose
 * starts upright with zero angles and a neutral face, and each motion sets only what differs,
 * mostly from sine waves of the loop time. Walking, running and fleeing share one stride helper,
 * and both crying motions share one arm helper. Nothing is kept between calls, so equal inputs
 * give equal poses.
 */
#include "render/FigurePose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

float wave(float hz, float t, float offset = 0) {
    return std::sin(2 * std::numbers::pi_v<float> * (hz * t + offset));
}

// Swings the legs in opposition, with each arm opposite the leg on its own side. For the walk at s
// = -0.5, the near leg is at -12 degrees with its knee bent 15, the far leg is at 12 and straight,
// and the near arm is at 10.
void stride(FigurePose& p, float hz, float t, float legSwing, float knee, float armSwing,
            float elbow) {
    float s = wave(hz, t);
    p.upperLeg[0] = legSwing * s;
    p.upperLeg[1] = -legSwing * s;
    // The knee bends on the leg swinging back.
    p.lowerLeg[0] = knee * std::max(0.0f, -s);
    p.lowerLeg[1] = knee * std::max(0.0f, s);
    p.upperArm[0] = -armSwing * s;
    p.upperArm[1] = armSwing * s;
    p.lowerArm[0] = p.lowerArm[1] = elbow;
    // The quarter-cycle offset makes the body highest as the legs pass each other and lowest when
    // they are furthest apart, twice per cycle.
    p.lift = 0.012f * std::abs(wave(hz, t, 0.25f));
}

// Overwrites both arms, the head tilt, the shake and the face but leaves the legs and crouch
// alone, so it works for standing and seated figures.
void cryArms(FigurePose& p, float t) {
    p.upperArm[0] = p.upperArm[1] = 38;
    p.lowerArm[0] = p.lowerArm[1] = 118;
    p.headTilt = 18;
    p.shake = 0.004f * wave(6, t);
    p.face = FigureFace::sad;
}

}  // namespace

FigurePose FigurePose::of(FigureMotion motion, float t, float since) {
    FigurePose p;
    using M = FigureMotion;
    switch (motion) {
        case M::idle:
            p.upperArm[0] = 4 + 3 * wave(0.5f, t);
            p.upperArm[1] = -4 - 3 * wave(0.5f, t);
            p.lowerArm[0] = p.lowerArm[1] = 8;
            // Adding 1 to the wave keeps the lift between 0 and 0.006, so breathing never sinks
            // the feet below the ground.
            p.lift = 0.003f * (1 + wave(0.5f, t));
            break;
        case M::walk:
            stride(p, 1.6f, t, 24, 30, 20, 14);
            break;
        case M::run:
            stride(p, 2.6f, t, 42, 70, 48, 80);
            p.lean = 12;
            break;
        case M::flee:
            // The stride writes the arms as well, so the raised arms must be set after it.
            stride(p, 2.8f, t, 42, 70, 0, 0);
            p.upperArm[0] = 160 + 15 * wave(5, t);
            p.upperArm[1] = 150 - 15 * wave(5, t);
            p.lowerArm[0] = p.lowerArm[1] = 15;
            p.face = FigureFace::scared;
            break;
        case M::fall:
            p.upperArm[0] = 150 + 15 * wave(4, t);
            p.upperArm[1] = 140 - 15 * wave(4, t);
            p.upperLeg[0] = 25;
            p.upperLeg[1] = -10;
            p.lowerLeg[0] = p.lowerLeg[1] = 40;
            p.face = FigureFace::surprised;
            break;
        case M::reach:
            p.lean = 14;
            p.upperArm[0] = 85 + 8 * wave(3, t);
            p.upperArm[1] = 80 - 8 * wave(3, t);
            p.upperLeg[0] = 16;
            p.upperLeg[1] = -16;
            p.face = FigureFace::angry;
            break;
        case M::cheer:
            p.upperArm[0] = 165 + 12 * wave(4, t);
            p.upperArm[1] = 160 - 12 * wave(4, t);
            p.lowerArm[0] = p.lowerArm[1] = 10;
            p.lift = 0.06f * std::abs(wave(1.5f, t));
            // Knees are bent 20 degrees at ground level and straight at the top of each hop,
            // because both lines use the same wave.
            p.lowerLeg[0] = p.lowerLeg[1] = 20 * (1 - std::abs(wave(1.5f, t)));
            p.face = FigureFace::happy;
            break;
        case M::cry:
            cryArms(p, t);
            p.lean = 5;
            break;
        case M::scared:
            p.lean = -8;
            p.upperArm[0] = 130;
            p.upperArm[1] = 120;
            p.lowerArm[0] = p.lowerArm[1] = 40;
            p.upperLeg[0] = 8;
            p.upperLeg[1] = -8;
            p.shake = 0.006f * wave(9, t);
            p.face = FigureFace::scared;
            break;
        case M::sit:
        case M::sitCry:
            p.crouch = 1;
            p.upperLeg[0] = p.upperLeg[1] = 90;
            // The knee bends backward from the thigh, so 90 against 90 leaves the shin hanging
            // straight down.
            p.lowerLeg[0] = p.lowerLeg[1] = 90;
            p.upperArm[0] = p.upperArm[1] = 25;
            p.lowerArm[0] = p.lowerArm[1] = 45;
            // Must follow the seated arm angles, which it replaces.
            if (motion == M::sitCry) cryArms(p, t);
            break;
        case M::knocked: {
            // Uses the time since the motion began rather than the loop phase, so the figure stays
            // down when the loop restarts. The smooth curve eases both ends: 0.125 s gives k =
            // 0.25 and lying of about 0.16, 0.25 s gives 0.5, and from 0.5 s on it holds at 1.
            float k = std::clamp(since / 0.5f, 0.0f, 1.0f);
            p.lying = k * k * (3 - 2 * k);
            p.upperArm[0] = 100;
            p.upperArm[1] = 140;
            p.upperLeg[0] = 20;
            p.upperLeg[1] = 40;
            p.lowerLeg[1] = 30;
            p.face = FigureFace::dizzy;
            break;
        }
        case M::roar:
            p.headTilt = -15;
            p.upperArm[0] = 60 + 30 * wave(4, t);
            p.upperArm[1] = 60 - 30 * wave(4, t);
            p.lowerArm[0] = p.lowerArm[1] = 100;
            p.upperLeg[0] = 12;
            p.upperLeg[1] = -12;
            p.face = FigureFace::angry;
            break;
        case M::throwing: {
            // Shifts the wave to 0..1, so the near arm sweeps between 70 and 160 degrees while the
            // far arm stays at 70.
            float s = 0.5f + 0.5f * wave(1.2f, t);
            p.upperArm[0] = 70 + 90 * s;
            p.lowerArm[0] = 20;
            p.upperArm[1] = 70;
            p.lowerArm[1] = 10;
            p.upperLeg[0] = 15;
            p.upperLeg[1] = -15;
            p.face = FigureFace::happy;
            break;
        }
        case M::handsBusy:
            p.lean = 10;
            p.upperArm[0] = 60 + 10 * wave(2, t);
            p.upperArm[1] = 55 - 10 * wave(2, t);
            p.lowerArm[0] = p.lowerArm[1] = 30;
            break;
        case M::fly:
            // Hovers between 0.25 and 0.35 of the figure's height.
            p.lift = 0.3f + 0.05f * wave(1, t);
            p.upperArm[0] = 100 + 20 * wave(2, t);
            p.upperArm[1] = 100 - 20 * wave(2, t);
            p.upperLeg[0] = 10 * wave(1, t);
            p.upperLeg[1] = -10 * wave(1, t);
            p.lowerLeg[0] = p.lowerLeg[1] = 20;
            p.face = FigureFace::surprised;
            break;
        case M::flail:
            p.upperArm[0] = 150 + 40 * wave(6, t);
            p.upperArm[1] = 150 - 40 * wave(6, t);
            p.lowerArm[0] = p.lowerArm[1] = 20;
            p.upperLeg[0] = 30 * wave(3, t);
            p.upperLeg[1] = -30 * wave(3, t);
            p.lowerLeg[0] = p.lowerLeg[1] = 30;
            p.lift = 0.05f * std::abs(wave(3, t));
            p.face = FigureFace::scared;
            break;
    }
    return p;
}

}  // namespace engine
