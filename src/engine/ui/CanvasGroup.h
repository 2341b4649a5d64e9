#pragma once

#include "engine/core/Component.h"

namespace engine {

class Object;

// Fades and switches off a whole branch of widgets: alpha multiplies every
// widget beneath; a non-interactable group disables its buttons and sliders;
// a group that does not block raycasts lets the pointer through its widgets.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the groups above from applying to this branch.
    bool ignoreParentGroups = false;

    // What the groups over an object (itself included) add up to.
    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect effectOn(const Object& object);
    // The effect one level down, given the effect of the parent.
    Effect applyTo(const Effect& parent) const;

    void SetAlpha(float value) { alpha = value; }
    void SetInteractable(bool value) { interactable = value; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
};

}  // namespace engine
