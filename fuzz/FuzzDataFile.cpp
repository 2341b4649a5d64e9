/*
 * Hands each input from libFuzzer to the shared data file check.
 */
#include <cstddef>
#include <cstdint>

#include "support/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::dataFile(data, size);
    return 0;
}
