/*
 * Answers whether the button can be used, runs its click and picks its tint, working each out
 * afresh from the current flags and groups.
 */
#include "engine/ui/Button.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

namespace engine {

bool Button::isInteractable() const {
    // The button's own state is tested first, so effectOn climbs the parents just for a button
    // that is otherwise usable.
    return interactable && isActiveAndEnabled() && CanvasGroup::effectOn(object()).interactable;
}

bool Button::click() {
    if (!isInteractable()) return false;
    onClick.invoke();
    return true;
}

Color Button::currentTint() const {
    // Disabled wins over pressed.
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
