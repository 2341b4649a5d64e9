/*
 * Registers CallRecorder's recording methods as operations under their own names, so they can be
 * called by name.
 */
#include "CallRecorder.h"

#include "engine/core/Registry.h"

PH_COMPONENT(CallRecorder) {
    t.op("Done", &CallRecorder::Done);
    t.op("Mark", &CallRecorder::Mark);
    t.op("Take", &CallRecorder::Take);
    t.op("EnableHitParticle", &CallRecorder::EnableHitParticle);
    t.op("DisableHitParticle", &CallRecorder::DisableHitParticle);
    t.op("RoarAnimEnd", &CallRecorder::RoarAnimEnd);
}
