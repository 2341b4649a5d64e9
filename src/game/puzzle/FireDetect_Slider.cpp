/*
 * Each entry of an object tagged "Fire" raises the count, so one that leaves and returns is
 * counted again.
 */
#include "game/puzzle/FireDetect_Slider.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"

PH_COMPONENT(FireDetect_Slider) {
    t.field("i", &FireDetect_Slider::i);
    t.field("CountToFireEvent", &FireDetect_Slider::CountToFireEvent);
    t.field("InFireEvent", &FireDetect_Slider::InFireEvent);
}

void FireDetect_Slider::onTriggerEntered2D(const engine::Contact& contact) {
    if (!contact.other || !contact.other->compareTag("Fire")) return;
    ++i;
    // With a threshold of 3 the first two entries are silent.
    if (i >= CountToFireEvent) InFireEvent.invoke();
}
