#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// Waits, then switches the object on or off; an object destroyed meanwhile is skipped.
inline engine::Routine switchObjectAfter(engine::Ref<engine::Object> obj, float seconds,
                                         bool active) {
    co_await engine::WaitSeconds{seconds};
    if (obj) obj->setActive(active);
}
