/*
 * A routine started on the first frame waits out the delay, then takes the scan value down from 1
 * for as long as it runs; going inactive writes 1 back.
 */
#include "game/puzzle/DisolveItem.h"

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

PH_COMPONENT(DisolveItem) {
    t.field("mat", &DisolveItem::mat);
    t.field("delay", &DisolveItem::delay);
    t.field("speed", &DisolveItem::speed);
}

void DisolveItem::onFirstFrame() {
    startRoutine(Disolve());
}

void DisolveItem::onBecameInactive() {
    setScan(1);
}

engine::Routine DisolveItem::Disolve() {
    co_await engine::WaitSeconds{delay};
    float v = 1;
    // Keeps going below 0 on purpose: the picture is simply gone by then.
    while (true) {
        co_await engine::EndOfFrame{};
        // Scaled by frame time: at speed 0.5 the value reaches 0 after two seconds at any frame
        // rate.
        v -= engine().time().deltaTime() * speed;
        setScan(v);
    }
}

void DisolveItem::setScan(float value) {
    if (mat) mat->setMaterialFloat(engine::Drawable::kScan, value);
}
