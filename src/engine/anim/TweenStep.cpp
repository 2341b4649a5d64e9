/*
 * Registers the fields of a tween step under the names that level data uses to set them.
 */
#include "engine/anim/TweenStep.h"

PH_STRUCT_DESCRIBE(engine::TweenStep) {
    b.field("kind", &engine::TweenStep::kind);
    b.field("target", &engine::TweenStep::target);
    b.field("duration", &engine::TweenStep::duration);
    b.field("delay", &engine::TweenStep::delay);
    b.field("ease", &engine::TweenStep::ease);
    b.field("relative", &engine::TweenStep::relative);
}
