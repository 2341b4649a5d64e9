#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The one random source of the game. It starts from a fixed seed so that a
// headless run repeats exactly; the app may seed it from the command line.
// Main thread only.
class Random {
public:
    Random() = delete;

    static void seed(std::uint64_t n);
    // Uniform in [min, max], both ends included.
    static float range(float min, float max);
    // Uniform in [min, maxExclusive); min when the range is empty.
    static int rangeInt(int min, int maxExclusive);
    static std::mt19937_64& generator();

    static constexpr std::uint64_t kDefaultSeed = 20240611;
};

}  // namespace engine
