/*
 * Tests the simulated social client, whose initialise() does not answer at once but puts the
 * answer on MainThreadQueue. Each test therefore starts the client, drains the queue in place of
 * the next frame, and then looks at the callback, isInitialized() and the counters. One test also
 * reads the client's record file, which holds one JSON object per line.
 */
#include "services/SimulatedSocial.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ScopedGlobals.h"
#include "support/TempDirectory.h"
#include "engine/core/MainThreadQueue.h"

using engine::MainThreadQueue;
using engine::SimulatedSocial;
using engine::SimulatedSocialOptions;

namespace {

// A line that is not JSON, or has no string "type", throws and fails the test. A missing file
// gives an empty list.
std::vector<std::string> recordTypes(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line)["type"].get<std::string>());
    return out;
}

class SimulatedSocialTest : public ::testing::Test {
protected:
    ScopedGlobals globals_;
    TempDirectory dir;
};

TEST_F(SimulatedSocialTest, StartCompletesInTheNextFrameAndEverythingIsRecorded) {
    SimulatedSocial social({.dataDirectory = dir.path()});
    int completions = 0;
    social.activateApp();  // too early: ignored
    social.initialise([&] { ++completions; });
    EXPECT_FALSE(social.isInitialized());
    EXPECT_EQ(completions, 0);
    MainThreadQueue::drain();
    EXPECT_TRUE(social.isInitialized());
    EXPECT_EQ(completions, 1);
    social.activateApp();
    EXPECT_EQ(social.activations(), 1);

    // Asking again once started answers again without a second "initialised".
    social.initialise([&] { ++completions; });
    MainThreadQueue::drain();
    EXPECT_EQ(completions, 2);
    // The early activateApp left no record, and the second initialise left one without an
    // "initialised" to follow it.
    EXPECT_EQ(recordTypes(dir / SimulatedSocial::fileName),
              (std::vector<std::string>{"initialise", "initialised", "activateApp", "initialise"}));
}

TEST_F(SimulatedSocialTest, UnansweredStarts) {
    struct Case {
        const char* what;
        // A positive startsThatNeverComplete loses that many starts, so with 1 the second start
        // succeeds; -1 loses each start made here.
        SimulatedSocialOptions options;
        std::vector<bool> answered;  // per start, in order
    };
    const Case cases[] = {
        {"first start lost", {.dataDirectory = {}, .startsThatNeverComplete = 1}, {false, true}},
        {"offline", {.dataDirectory = {}, .startsThatNeverComplete = -1}, {false, false, false}},
        {"no app id", {.dataDirectory = {}, .appId = ""}, {false, false}},
    };
    for (const Case& c : cases) {
        SimulatedSocial social(c.options);
        for (std::size_t i = 0; i < c.answered.size(); ++i) {
            // The callback holds a reference to done, which lives for one pass, so the queue has
            // to be drained before the pass ends.
            bool done = false;
            social.initialise([&] { done = true; });
            MainThreadQueue::drain();
            EXPECT_EQ(done, c.answered[i]) << c.what << ", start " << i + 1;
            EXPECT_EQ(social.isInitialized(), c.answered[i]) << c.what << ", start " << i + 1;
        }
        // Starts that got no answer are counted too.
        EXPECT_EQ(social.startRequests(), static_cast<int>(c.answered.size())) << c.what;
    }
}

// The client is destroyed while its answer is still queued. Draining afterwards must neither call
// the callback nor touch the dead client.
TEST_F(SimulatedSocialTest, AnswerAfterTheClientIsGoneIsDropped) {
    bool done = false;
    {
        auto social = std::make_unique<SimulatedSocial>(SimulatedSocialOptions{});
        social->initialise([&] { done = true; });
    }
    MainThreadQueue::drain();
    EXPECT_FALSE(done);
}

}  // namespace
