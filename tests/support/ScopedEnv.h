/*
 * Saves a variable's prior state on construction and puts it back on destruction, so nested scopes
 * on one name unwind correctly.
 */
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

// Sets (or with null clears) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change, because setenv may invalidate getenv's pointer.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the string must outlive this object.
    const char* name_;
    std::optional<std::string> old_;
};
