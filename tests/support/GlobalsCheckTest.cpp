/*
 * Drives private GlobalsCheck instances by hand around deliberate leaks, expecting a named failure
 * and a full reset for each, and silence when changes are undone. It also checks the effect of a
 * single reset on all the leaks together and the temporary home that the process runs in. The same
 * table of leaks serves the one-by-one and the combined test.
 */
#include "support/GlobalsCheck.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/services/Services.h"
#include "engine/util/Log.h"
#include "game/analytics/UMPConsentManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/Utilities.h"
#include "game/level/References.h"
#include "support/ScopedEnv.h"
#include "support/ScopedGlobals.h"

namespace {

struct Leak {
    const char* name;  // as the check names it
    // Makes the change and leaves it in place; undoing it is up to the check or to resetAll().
    std::function<void()> leave;
};

// One of each kind: a tunable, an instance, an event, a callback, a service, the queue, the log,
// the environment.
const Leak kLeaks[] = {
    {"Utilities::currentSelectedLevel", [] { Utilities::currentSelectedLevel = 7; }},
    {"References::Instance",
     [] { References::Instance = reinterpret_cast<References*>(alignof(References)); }},
    {"GameStateManager::OnGameStateChangedEvent",
     [] { GameStateManager::OnGameStateChangedEvent.add([](GameState) {}); }},
    {"UMPConsentManager::consentUpdatedCallback",
     [] { UMPConsentManager::consentUpdatedCallback = [](int) {}; }},
    {"engine::Services::analytics()",
     [] { engine::Services::setAnalytics(reinterpret_cast<engine::AnalyticsService*>(8)); }},
    {"engine::MainThreadQueue::pending()", [] { engine::MainThreadQueue::post([] {}); }},
    {"engine::Log::hasSink()",
     [] { engine::Log::setSink([](engine::Log::Level, const std::string&) {}); }},
    {"TZ", [] { setenv("TZ", "Pacific/Kiritimati", 1); }},
};

const ::testing::TestInfo& thisTest() {
    return *::testing::UnitTest::GetInstance()->current_test_info();
}

TEST(GlobalsCheck, FailsATestThatLeavesAGlobalChangedNamingItAndPutsItBack) {
    const GlobalState::Fingerprint clean = GlobalState::fingerprint();
    for (const Leak& leak : kLeaks) {
        SCOPED_TRACE(leak.name);
        GlobalsCheck check;
        check.OnTestStart(thisTest());
        // The macro demands exactly one non-fatal failure whose text contains leak.name, so a leak
        // that altered two fingerprint entries would fail here. It also captures that failure,
        // which keeps this test from failing by it.
        EXPECT_NONFATAL_FAILURE(
            {
                leak.leave();
                check.OnTestEnd(thisTest());
            },
            leak.name);
        // OnTestEnd has already reset the globals, so the next leak starts from the clean state.
        EXPECT_TRUE(GlobalState::differences(clean, GlobalState::fingerprint()).empty());
    }
}

TEST(GlobalsCheck, ATestThatPutsItsChangesBackPasses) {
    GlobalsCheck check;
    check.OnTestStart(thisTest());
    {
        // Locals are destroyed in reverse order: home goes first and the reset by globals runs
        // last, both before OnTestEnd takes its fingerprint.
        ScopedGlobals globals;
        Utilities::NewSession = false;
        engine::Log::setEchoToStderr(false);
        ScopedEnv home("HOME", "/home/player");
    }
    check.OnTestEnd(thisTest());  // raises nothing
}

TEST(GlobalsCheck, OneResetPutsEveryLeakBack) {
    const GlobalState::Fingerprint clean = GlobalState::fingerprint();
    for (const Leak& leak : kLeaks) leak.leave();
    // Eight leaks must give eight differences, which shows that no two share an entry and none
    // spills into another.
    EXPECT_EQ(GlobalState::differences(clean, GlobalState::fingerprint()).size(),
              std::size(kLeaks));
    GlobalState::resetAll();
    EXPECT_EQ(GlobalState::differences(clean, GlobalState::fingerprint()),
              std::vector<std::string>{});
}

TEST(GlobalsCheck, TestsRunWithAHomeOfTheirOwn) {
    const char* home = getenv("HOME");
    const char* data = getenv("XDG_DATA_HOME");
    // Stops the test here if either is unset, since building a path from a null pointer is
    // undefined.
    ASSERT_TRUE(home && data);
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    // With a temporary directory of /tmp, a home of /tmp/prankhouse-home-Ab12Cd passes, and the
    // data folder must sit directly inside it.
    EXPECT_EQ(std::filesystem::path(home).parent_path(), temp);
    EXPECT_EQ(std::filesystem::path(data).parent_path(), home);
    EXPECT_TRUE(std::filesystem::is_directory(data));
}

}  // namespace
