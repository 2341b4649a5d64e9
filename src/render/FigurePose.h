#pragma once

#include "render/FigureMotion.h"

namespace engine {

// The face a drawn character makes.
enum class FigureFace { neutral, happy, sad, scared, angry, dizzy, surprised };

// Where a drawn character's limbs are at one moment. Angles are in degrees
// from hanging straight down, positive toward where it faces; index 0 is the
// near limb, 1 the far one. Lengths are fractions of the figure's height.
struct FigurePose {
    float lean = 0;      // whole body about the feet, forward
    float lift = 0;      // whole body up
    float crouch = 0;    // 0 standing, 1 seated
    float lying = 0;     // 0 upright, 1 flat on its back
    float headTilt = 0;  // forward
    float shake = 0;     // sideways shiver
    float upperArm[2] = {0, 0};
    float lowerArm[2] = {0, 0};  // elbow bend, forward
    float upperLeg[2] = {0, 0};
    float lowerLeg[2] = {0, 0};  // knee bend, backward
    FigureFace face = FigureFace::neutral;

    // The pose of a motion phase seconds into its loop, motionTime seconds after it began.
    static FigurePose of(FigureMotion motion, float phase, float motionTime);
};

}  // namespace engine
