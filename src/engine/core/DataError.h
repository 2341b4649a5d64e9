#pragma once

#include <string>

namespace engine {

// One mistake in a data file: where it is and what is wrong.
struct DataError {
    std::string file;
    std::string pointer;
    std::string message;
    bool warning = false;  // reported, but the data still loads

    std::string toString() const {
        return file + ":" + (pointer.empty() ? "/" : pointer) + ": " + (warning ? "warning: " : "") +
               message;
    }
};

}  // namespace engine
