/*
 * Decides whether a button can act and which tint it shows. Both rest on isInteractable, which
 * needs the button's own flag, its active state and the canvas group effect on its object to
 * agree.
 */
#include "platform/Button.h"

#include "platform/CanvasGroup.h"
#include "platform/Object.h"
#include "platform/Registry.h"

namespace engine {

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::effectOn(object()).interactable;
}

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.invoke();
    return true;
}

Color Button::currentTint() const {
    // Tested before pressed_, so a button disabled in mid-press shows disabledColor.
    if (!isInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

PH_COMPONENT(Button) {
    t.field("interactable", &Button::interactable);
    t.field("onClick", &Button::onClick);
    t.field("normalColor", &Button::normalColor);
    t.field("pressedColor", &Button::pressedColor);
    t.field("disabledColor", &Button::disabledColor);
    t.op("SetInteractable", &Button::SetInteractable);
    t.op("Click", &Button::Click);
}

}  // namespace engine
