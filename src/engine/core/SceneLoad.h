#pragma once

#include <string>
#include <vector>

#include "engine/core/DataError.h"

namespace engine {

// Progress of an asynchronous scene load, shared between the engine and the caller.
struct SceneLoad {
    std::string path;
    bool done = false;
    bool failed = false;
    std::vector<DataError> errors;
};

}  // namespace engine
