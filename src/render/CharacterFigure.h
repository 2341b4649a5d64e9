#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/draw/Drawable.h"
#include "render/FigureMotion.h"
#include "render/FigurePose.h"
#include "render/FigureStyle.h"
#include "engine/math/Vec2.h"

namespace engine {

// A character drawn from parts (head, hair, body, arms, legs, props) in the
// colours of its style, standing on its object's position. Its pose follows
// the state name of the Animator on the same object (or the state field when
// there is none) and moves with time: limbs swing while walking, arms go up
// on a win. It faces right or left from its object's yaw, and the camera
// (seen from the front) when turned toward -z. On a UI element it stands in the element's
// rectangle, its height filling it.
class CharacterFigure : public Drawable {
public:
    FigureStyle style = FigureStyle::woman;
    // World units from the soles to the top of the head; 0: the style's own.
    float height = 0;
    // Fully transparent colours mean the style's own.
    Color skinColor{0, 0, 0, 0};
    Color hairColor{0, 0, 0, 0};
    Color topColor{0, 0, 0, 0};
    Color bottomColor{0, 0, 0, 0};
    Color shoeColor{0, 0, 0, 0};
    Color accentColor{0, 0, 0, 0};
    // Used when the object has no Animator.
    std::string state = "idle";
    float animationSpeed = 1;

    struct Palette {
        Color skin, hair, top, bottom, shoes, accent;
    };
    static Palette defaultPalette(FigureStyle style);
    static float defaultHeight(FigureStyle style);
    Palette palette() const;
    float resolvedHeight() const;

    enum class Facing { right, left, camera };
    Facing facing() const;

    // The Animator's current state name, else state.
    std::string currentStateName() const;
    FigureMotion motion() const { return motionForState(currentStateName()); }
    FigurePose pose() const;

    Vec2 extent() const override;
    void onFrame() override;

    void SetState(const std::string& name) { state = name; }

private:
    float phase_ = 0;
    float motionTime_ = 0;
    FigureMotion lastMotion_ = FigureMotion::idle;
};

}  // namespace engine
