#pragma once

#include <cmath>
#include <limits>

namespace engine {

// Float to int without undefined behaviour: NaN gives 0, values past the range the nearest
// end, within [lowest, highest].
inline int saturatingInt(double v, int lowest = std::numeric_limits<int>::min(),
                         int highest = std::numeric_limits<int>::max()) {
    if (std::isnan(v)) return 0 < lowest ? lowest : (0 > highest ? highest : 0);
    if (v <= static_cast<double>(lowest)) return lowest;
    if (v >= static_cast<double>(highest)) return highest;
    return static_cast<int>(v);
}

}  // namespace engine
