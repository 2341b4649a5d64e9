/*
 * Registers the probe's three fields and three methods under the string names given here.
 */
#include "LifecycleProbe.h"

PH_COMPONENT(LifecycleProbe) {
    t.field("counter", &LifecycleProbe::counter);
    t.field("speed", &LifecycleProbe::speed);
    t.field("label", &LifecycleProbe::label);
    t.op("Bump", &LifecycleProbe::Bump);
    t.op("Add", &LifecycleProbe::Add);
    t.op("SetLabel", &LifecycleProbe::SetLabel);
}
