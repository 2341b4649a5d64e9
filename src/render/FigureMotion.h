#pragma once

#include <string_view>

namespace engine {

// The kinds of movement a drawn character can show; animation state names map onto them.
enum class FigureMotion {
    idle,
    walk,
    run,
    flee,  // running away, arms up
    fall,
    reach,  // catching
    cheer,  // winning
    cry,
    scared,
    sit,
    sitCry,
    knocked,  // hit and falling over
    roar,
    throwing,   // slingshot, gun, match
    handsBusy,  // picking, cutting, giving
    fly,
    flail,  // bees, hurt and jumping
};

// The motion for an animation state name: known state names first, then
// words in the name ("...Cry", "...Fall"), else idle.
FigureMotion motionForState(std::string_view stateName);
std::string_view motionName(FigureMotion motion);

}  // namespace engine
