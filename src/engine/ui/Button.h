#pragma once

#include "engine/math/Color.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"

namespace engine {

// A tappable widget: onClick runs when a press that began on it is released
// on it again. The tints multiply the colour of the image and text on the
// button's own object. Screens hand each button a string through its onClick
// entry (an operation taking the button's name).
class Button : public Component {
public:
    bool interactable = true;
    EventList onClick;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Its own flag, its object active, and every canvas group above interactable.
    bool isInteractable() const;
    // Runs onClick if the button can be used now; false when it cannot.
    bool click();

    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }
    Color currentTint() const;

    void SetInteractable(bool value) { interactable = value; }
    void Click() { click(); }

private:
    bool pressed_ = false;
};

}  // namespace engine
