#pragma once

#include <filesystem>

// A home of the test process's own: HOME and XDG_DATA_HOME point into a fresh temporary folder
// before any test runs, so nothing reaches the user's data directory. Removed at exit.
class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
