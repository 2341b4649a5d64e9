/*
 * Builds the folder and its data subfolder, then overwrites both variables for the whole process;
 * destruction deletes the tree but leaves the variables set.
 */
#include "support/TestHome.h"

#include <stdlib.h>

#include <cstdio>
#include <string>
#include <system_error>

TestHome::TestHome() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    // Used when the system reports no usable temporary directory.
    if (ec) base = "/tmp";
    std::string pattern = (base / "prankhouse-home-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("prankhouse_tests: cannot make a temporary home");
        std::abort();
    }
    path_ = pattern;
    std::filesystem::create_directories(path_ / "data", ec);
    setenv("HOME", path_.c_str(), 1);
    setenv("XDG_DATA_HOME", (path_ / "data").c_str(), 1);
}

TestHome::~TestHome() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}
