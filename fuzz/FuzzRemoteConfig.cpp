#include <cstddef>
#include <cstdint>

#include "engine/util/Log.h"
#include "support/FuzzInputs.h"

// The game's warnings about each bad input would drown the fuzzer's own report.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setEchoToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::remoteConfig(data, size);
    return 0;
}
