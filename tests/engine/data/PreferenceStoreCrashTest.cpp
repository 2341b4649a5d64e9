// A writer process killed with SIGKILL in the middle of a burst of writes loses
// nothing it had been told was saved, and leaves a sound database behind.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/TempDirectory.h"
#include "engine/data/PreferenceStore.h"

extern char** environ;

namespace {

constexpr const char* kFileVar = "PH_PREFS_CRASH_FILE";
constexpr const char* kFdVar = "PH_PREFS_CRASH_FD";
constexpr const char* kRoundVar = "PH_PREFS_CRASH_ROUND";

std::string intKey(int round, int i) {
    return "r" + std::to_string(round) + "n" + std::to_string(i);
}
std::string stringKey(int round, int i) {
    return "r" + std::to_string(round) + "s" + std::to_string(i);
}

// The writer: the test binary started again with the variables above set. It
// runs before main, writes until killed and reports each number once both of
// its writes have returned.
[[noreturn]] void runWriter(const char* file, int fd, int round) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
        engine::PreferenceStore store(file);
        for (int i = 0; i < 1000000; ++i) {
            store.setInt(intKey(round, i), i);
            store.setString(stringKey(round, i), "value " + std::to_string(i));
            if (write(fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
    _exit(0);
}

[[maybe_unused]] const bool writerStarted = [] {
    const char* file = std::getenv(kFileVar);
    const char* fd = std::getenv(kFdVar);
    const char* round = std::getenv(kRoundVar);
    if (file && fd && round) runWriter(file, std::atoi(fd), std::atoi(round));
    return false;
}();

struct Child {
    pid_t pid = -1;
    int readFd = -1;
};

Child startWriter(const std::filesystem::path& file, int round) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    auto setting = [&env](const char* name, const std::string& value) {
        env.emplace_back(name).append("=").append(value);
    };
    setting(kFileVar, file.string());
    setting(kFdVar, std::to_string(fds[1]));
    setting(kRoundVar, std::to_string(round));
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);

    std::string self = "/proc/self/exe";
    std::string filter = "--gtest_filter=-*";
    std::vector<char*> argv{self.data(), filter.data(), nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data());
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

// Reads whole reports until the pipe closes; returns false on a torn report.
bool readReports(int fd, std::vector<int>& reported, std::size_t until) {
    int value = 0;
    while (reported.size() < until) {
        ssize_t n = read(fd, &value, sizeof value);
        if (n == 0) return true;
        if (n < 0 && errno == EINTR) continue;
        if (n != static_cast<ssize_t>(sizeof value)) return false;
        reported.push_back(value);
    }
    return true;
}

std::string integrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        result = "cannot run";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return result;
}

TEST(PreferenceStoreCrashTest, KilledWriterLosesNothingItReportedSaved) {
    TempDirectory dir;
    const std::filesystem::path file = dir / "prefs.sqlite";
    // Several kills into the same file: each round must also keep the earlier rounds.
    const std::vector<std::size_t> killAfter{1, 40, 250};
    std::vector<std::vector<int>> reports;

    for (int round = 0; round < static_cast<int>(killAfter.size()); ++round) {
        Child child = startWriter(file, round);
        ASSERT_GT(child.pid, 0);
        std::vector<int> reported;
        ASSERT_TRUE(readReports(child.readFd, reported, killAfter[round]));
        ASSERT_EQ(reported.size(), killAfter[round]) << "writer stopped early";
        kill(child.pid, SIGKILL);
        // Numbers already in the pipe were saved before the kill landed.
        ASSERT_TRUE(readReports(child.readFd, reported, SIZE_MAX));
        close(child.readFd);
        int status = 0;
        ASSERT_EQ(waitpid(child.pid, &status, 0), child.pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        reports.push_back(std::move(reported));

        ASSERT_EQ(integrityCheck(file), "ok") << "round " << round;
        engine::PreferenceStore store(file);
        for (int r = 0; r <= round; ++r) {
            for (int i : reports[r]) {
                ASSERT_EQ(store.getInt(intKey(r, i), -1), i) << "round " << r;
                ASSERT_EQ(store.getString(stringKey(r, i), ""), "value " + std::to_string(i));
            }
        }
    }
}

}  // namespace
