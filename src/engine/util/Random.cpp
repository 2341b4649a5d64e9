#include "engine/util/Random.h"

namespace engine {

std::mt19937_64& Random::generator() {
    static std::mt19937_64 g(kDefaultSeed);
    return g;
}

void Random::seed(std::uint64_t n) {
    generator().seed(n);
}

float Random::range(float min, float max) {
    // An integer grid that contains both ends, so max itself can come up.
    constexpr std::uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> step(0, kSteps);
    float t = static_cast<float>(step(generator())) / static_cast<float>(kSteps);
    return t >= 1.0f ? max : min + (max - min) * t;
}

int Random::rangeInt(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> pick(min, maxExclusive - 1);
    return pick(generator());
}

}  // namespace engine
