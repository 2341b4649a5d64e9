/*
 * Checks an address and hands it to a browser. open() refuses what isAllowed() rejects, and in
 * headless mode it only logs. Otherwise the web build turns the address into a page for a new tab,
 * while the desktop build starts the opener program as a child process. The program's name is
 * shared under a mutex and copied out before use, so it can be changed while another thread is
 * opening an address. A true result means the address was handed on, not that a page appeared.
 */
#include "engine/device/WebOpener.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/device/Application.h"
#include "engine/util/Log.h"

#if !defined(__EMSCRIPTEN__)
extern char** environ;
#endif

namespace engine {
namespace {

std::mutex programMutex;
std::string program = "xdg-open";

constexpr std::size_t kMaxUrlLength = 4096;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Refused addresses are outside input; keep control characters out of the log.
std::string printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f) {
            // Room for a backslash, an x, two hex digits and the terminator: a line feed comes out
            // as \x0a.
            std::array<char, 5> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02x", c);
            out += hex.data();
        } else {
            out += static_cast<char>(c);
        }
    }
    if (text.size() > 200) out += "...";
    return out;
}

}  // namespace

bool WebOpener::isAllowed(std::string_view url) {
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    std::size_t schemeLength = 0;
    for (std::string_view scheme : {"https://", "http://", "market://"}) {
        if (startsWithNoCase(url, scheme)) {
            schemeLength = scheme.size();
            break;
        }
    }
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    // Spaces and control characters never belong in an address; they would
    // only serve to smuggle something past the opener.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

std::string WebOpener::browserAddress(std::string_view url) {
    if (!isAllowed(url)) return {};
    constexpr std::string_view storePage = "market://details?";
    if (startsWithNoCase(url, storePage))
        return "https://play.google.com/store/apps/details?" +
               std::string(url.substr(storePage.size()));
    // Any other market address, such as a search, has no page here; the empty result makes the web
    // build of open() return false.
    if (startsWithNoCase(url, "market://")) return {};
    return std::string(url);
}

void WebOpener::setOpenerProgram(std::string newProgram) {
    std::lock_guard lock(programMutex);
    program = std::move(newProgram);
}

std::string WebOpener::openerProgram() {
    std::lock_guard lock(programMutex);
    return program;
}

bool WebOpener::open(std::string_view url) {
    if (!isAllowed(url)) {
        Log::warning("WebOpener: refused to open \"" + printable(url) + "\"");
        return false;
    }
    std::string address(url);
    if (Application::headless()) {
        Log::info("Open URL: " + address);
        return true;
    }

#if defined(__EMSCRIPTEN__)
    const std::string tab = browserAddress(address);
    if (tab.empty()) {
        Log::warning("WebOpener: no web page for " + printable(address));
        return false;
    }
    // A new tab that cannot reach back into the game's page. With noopener the browser hands
    // back no window, opened or not.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, tab.c_str());
    Log::info("Open URL: " + tab);
    return true;
#else
    std::string opener = openerProgram();
    // The argument list takes writable pointers, so both strings are local copies that have to
    // outlive the spawn call. The null ends the list.
    std::array<char*, 3> argv{opener.data(), address.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The browser it may start should not inherit our files.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, opener.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message is made from rc and not from
    // errno.
    if (rc != 0) {
        Log::error("WebOpener: cannot start " + opener + ": " + std::strerror(rc));
        return false;
    }
    Log::info("Open URL: " + address);
    // Reap the opener without making the caller wait for it.
    std::thread([pid] {
        int status = 0;
        // An exited child stays a zombie until it is waited for. A signal can interrupt the wait,
        // so EINTR tries again. The pid is captured by value because open() may have returned by
        // then.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}

}  // namespace engine
