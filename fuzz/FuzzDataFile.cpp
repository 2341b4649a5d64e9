#include <cstddef>
#include <cstdint>

#include "engine/util/Log.h"
#include "support/FuzzInputs.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

// The game's warnings about each bad input would drown the fuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::dataFile(data, size);
    return 0;
}

// Mostly changes that keep the JSON whole, which reach the loaders' checks behind the
// parser; one time in four, and whenever the text is no JSON, the fuzzer's own byte changes.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    if (seed % 4 != 0)
        if (std::size_t n = fuzz::mutateDataFile(data, size, maxSize, seed)) return n;
    return LLVMFuzzerMutate(data, size, maxSize);
}
