/*
 * Maps each easing name to the tweeny curve of the same shape and evaluates it as a fraction of
 * the way from start to end.
 */
#include "engine/anim/Ease.h"

#include <tweeny/easing.h>

namespace engine {

float easeAt(Ease ease, float t) {
    // tweeny's exponential curves stop a thousandth short of their ends; pin them.
    if (t <= 0) return 0;
    // This also keeps t where the curves are defined: circularIn takes the square root of 1 - t *
    // t, which at t = 1.2 would be the root of -0.44, not a number.
    if (t >= 1) return 1;
    using e = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            // Running from 0 to 1 yields a plain fraction for the caller to scale. The bounds must
            // be floats, since tweeny rounds its results for integer ones.
            return e::linear.run(t, 0.0f, 1.0f);
        case Ease::InQuad:
            // In curves start slowly and Out curves start fast: at t = 0.5 this gives 0.25 and
            // quadraticOut gives 0.75.
            return e::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad:
            return e::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad:
            return e::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic:
            return e::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic:
            return e::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic:
            return e::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuart:
            return e::quarticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuart:
            return e::quarticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuart:
            return e::quarticInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuint:
            return e::quinticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuint:
            return e::quinticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuint:
            return e::quinticInOut.run(t, 0.0f, 1.0f);
        case Ease::InSine:
            return e::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine:
            return e::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine:
            return e::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Ease::InExpo:
            return e::exponentialIn.run(t, 0.0f, 1.0f);
        case Ease::OutExpo:
            return e::exponentialOut.run(t, 0.0f, 1.0f);
        case Ease::InOutExpo:
            return e::exponentialInOut.run(t, 0.0f, 1.0f);
        case Ease::InCirc:
            return e::circularIn.run(t, 0.0f, 1.0f);
        case Ease::OutCirc:
            return e::circularOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCirc:
            return e::circularInOut.run(t, 0.0f, 1.0f);
        case Ease::InBack:
            // The result is not clamped, so it can leave the range: at t = 0.5 this is about
            // -0.09.
            return e::backIn.run(t, 0.0f, 1.0f);
        case Ease::OutBack:
            return e::backOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBack:
            return e::backInOut.run(t, 0.0f, 1.0f);
        case Ease::InElastic:
            return e::elasticIn.run(t, 0.0f, 1.0f);
        case Ease::OutElastic:
            return e::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutElastic:
            return e::elasticInOut.run(t, 0.0f, 1.0f);
        case Ease::InBounce:
            return e::bounceIn.run(t, 0.0f, 1.0f);
        case Ease::OutBounce:
            return e::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBounce:
            return e::bounceInOut.run(t, 0.0f, 1.0f);
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer, which
    // then eases linearly.
    return t;
}

}  // namespace engine
