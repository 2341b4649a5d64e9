/*
 * Keeps the process-wide state behind Application's static calls: atomics for the quit and
 * headless flags, and a mutex each for the data directory override and the missing-data note. The
 * data directory is worked out afresh on each request, from the override first, then
 * XDG_DATA_HOME, then the home directory. No directory is created until ensureDataDirectory is
 * called. The identity strings are read from the current Settings at each call, so they follow
 * whichever settings are loaded.
 */
#include "engine/device/Application.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/util/Log.h"
#include "engine/data/Settings.h"

namespace engine {
namespace {

std::atomic<bool> quitFlag{false};
std::atomic<bool> headlessFlag{false};

std::mutex dataDirectoryMutex;
std::filesystem::path dataDirectoryOverride;

// HOME wins over the password database unless it is unset or empty. The temporary directory is the
// last resort, and that call throws if it finds no usable directory either.
std::filesystem::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // getpwuid_r stores the strings that entry points to in here, so the buffer must live until
    // pw_dir has been copied into the returned path. If it is too small the call fails and the
    // fallback below is used.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir)
        return found->pw_dir;
    return std::filesystem::temp_directory_path();
}

}  // namespace

std::filesystem::path Application::defaultDataDirectory() {
    // Relative values are invalid by the XDG rules and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        std::filesystem::path base(xdg);
        if (base.is_absolute()) return base / "prankhouse";
    }
    return homeDirectory() / ".local" / "share" / "prankhouse";
}

void Application::setDataDirectory(const std::filesystem::path& directory) {
    std::lock_guard lock(dataDirectoryMutex);
    dataDirectoryOverride = directory;
}

std::filesystem::path Application::dataDirectory() {
    {
        std::lock_guard lock(dataDirectoryMutex);
        if (!dataDirectoryOverride.empty()) return dataDirectoryOverride;
    }
    return defaultDataDirectory();
}

bool Application::ensureDataDirectory() {
    std::filesystem::path directory = dataDirectory();
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // create_directories also returns false when the directory already exists, so success is
    // judged by the error code and by what is now at the path.
    if (ec || !std::filesystem::is_directory(directory, ec)) {
        Log::error("cannot create the data directory " + directory.string() +
                   (ec ? ": " + ec.message() : std::string()));
        return false;
    }
    return true;
}

std::string Application::version() {
    const Settings* settings = Settings::current();
    return settings ? settings->version() : std::string();
}

std::string Application::productName() {
    const Settings* settings = Settings::current();
    return settings ? settings->productName() : std::string();
}

std::string Application::packageIdentifier() {
    const Settings* settings = Settings::current();
    return settings ? settings->packageIdentifier() : std::string();
}

void Application::quit() {
    quitFlag.store(true);
}
bool Application::quitRequested() {
    return quitFlag.load();
}
void Application::clearQuitRequest() {
    quitFlag.store(false);
}

namespace {
std::mutex missingMutex;
std::string missing;
}  // namespace

void Application::reportMissingData(const std::string& what) {
    std::lock_guard lock(missingMutex);
    // The first report stays: after "a" and then "b", missingData returns "a" until
    // clearMissingData is called.
    if (missing.empty()) missing = what;
}
std::string Application::missingData() {
    std::lock_guard lock(missingMutex);
    return missing;
}
void Application::clearMissingData() {
    std::lock_guard lock(missingMutex);
    missing.clear();
}

void Application::setHeadless(bool headless) {
    headlessFlag.store(headless);
}
bool Application::headless() {
    return headlessFlag.load();
}

}  // namespace engine
