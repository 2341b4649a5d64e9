#include <cstddef>
#include <cstdint>

#include "support/FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::remoteConfig(data, size);
    return 0;
}
