/*
 * Hands out the functions of the window module, looking for its shared object and loading it the
 * first time they are asked for. The table of functions is filled by the loaded code itself: its
 * call to provide() happens while dlopen runs, so get() afterwards needs no symbol lookup and just
 * tests whether run is set. Whatever the first get() finds, good or bad, holds for the rest of the
 * run.
 */
#include "app/WindowModule.h"

#include <dlfcn.h>

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A local static is built at its first use, so provide() may be called during static
// initialisation, before this file's own globals would be ready.
WindowModule& provided() {
    static WindowModule module;
    return module;
}

// Beside the binary (the build tree), then <prefix>/lib/prankhouse for <prefix>/bin/prankhouse.
std::vector<fs::path> places() {
    // For /opt/bin/prankhouse this gives /opt/bin/prankhouse-window.so, then
    // /opt/lib/prankhouse/prankhouse-window.so.
    constexpr const char* kFile = "prankhouse-window.so";
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const fs::path dir = exe.parent_path();
    return {dir / kFile, dir.parent_path() / "lib" / "prankhouse" / kFile};
}

}  // namespace

bool WindowModule::provide(const WindowModule& module) {
    provided() = module;
    return true;
}

const WindowModule* WindowModule::get(std::string& error) {
    // Main thread only, like the window itself.
    static std::string reason;
    // The lambda runs once. A failure is remembered too, so a later call gives the same reason
    // without trying the files again.
    static const bool loaded = [] {
        // Already set when the window code is linked into the binary; no file is looked for then.
        if (provided().run) return true;
        for (const fs::path& file : places()) {
            std::error_code ec;
            if (!fs::is_regular_file(file, ec)) continue;
            // Kept loaded for the rest of the run.
            if (!::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {
                const char* why = ::dlerror();
                reason = "cannot load " + file.string() + ": " + (why ? why : "?");
                return false;
            }
            // Loading alone proves nothing: a library that did not call provide() leaves run null.
            if (provided().run) return true;
            reason = file.string() + " is not the window module";
            return false;
        }
        reason = "the window module prankhouse-window.so is missing beside the binary";
        return false;
    }();
    if (!loaded) error = reason;
    return loaded ? &provided() : nullptr;
}
