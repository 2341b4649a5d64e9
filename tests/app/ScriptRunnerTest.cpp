/*
 * Exercises the three stages a text script goes through. First fromFile or fromText turns the text
 * into steps, with included files expanded, and fills an error string when it cannot. Then check
 * reports unknown verbs and bad arguments ahead of the run. Last, advance is called before each
 * engine frame until the status is no longer Running, and failure() then tells what went wrong.
 * Verbs beyond the built-in ones are registered between parsing and check, so parsing has to
 * accept words it does not know.
 */
#include "app/ScriptRunner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/AdScriptCommands.h"
#include "app/ConsentScriptCommands.h"
#include "app/StoreScriptCommands.h"
#include "app/PointerScriptCommands.h"
#include "engine/core/Engine.h"
#include "support/TempDirectory.h"

namespace {

// Parent folders are made first because an ofstream creates the file but not its directory. The
// temporary stream closes at the end of its statement, so the text is on disk before a test loads
// it.
void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Included scripts are inlined where they are named, and a failing step names
// the file it was written in, not the script that included it.
TEST(ScriptRunner, IncludedStepsRunInPlaceAndFailuresNameTheirFile) {
    TempDirectory dir;
    write(dir / "main.txt", "print start\ninclude parts/first.txt\nprint end\n");
    // This include is resolved against the folder of the file that names it: second.txt is found
    // in parts, not beside main.txt.
    write(dir / "parts/first.txt", "wait-frames 1\ninclude second.txt\n");
    write(dir / "parts/second.txt", "\nassert-state PAUSED\n");
    std::string error;
    auto runner = ScriptRunner::fromFile(dir / "main.txt", error);
    ASSERT_TRUE(runner) << error;
    EXPECT_EQ(runner->stepCount(), 4u);  // print, wait-frames, assert-state, print

    engine::Engine e;
    ScriptRunner::Status status = ScriptRunner::Status::Running;
    // Five rounds are enough for the script to reach its failing step. The bound turns a stuck
    // script into a failed expectation instead of a hang.
    for (int i = 0; i < 5 && status == ScriptRunner::Status::Running; ++i) {
        status = runner->advance(e);
        e.frame(1.0f / 60);
    }
    EXPECT_EQ(status, ScriptRunner::Status::Failed);
    EXPECT_NE(runner->failure().find("second.txt:2: "), std::string::npos) << runner->failure();
}

TEST(ScriptRunner, BadIncludesAreClearErrors) {
    TempDirectory dir;
    write(dir / "missing.txt", "include nowhere.txt\n");
    write(dir / "loop.txt", "include loop.txt\n");
    write(dir / "two.txt", "include a.txt b.txt\n");
    // Four files of a hundred lines would expand to 10^8 steps before the first frame.
    std::string wide[4];
    // wide0 to wide2 each name the next file 100 times and wide3 holds 100 waits: 100 * 100 * 100
    // * 100 steps if fully expanded. The nesting is only four files deep, so the refusal has to
    // come from the count of steps and includes, not from the depth limit that stops loop.txt.
    for (int level = 0; level < 4; ++level)
        for (int i = 0; i < 100; ++i)
            wide[level] += level < 3 ? "include wide" + std::to_string(level + 1) + ".txt\n"
                                     : std::string("wait 0\n");
    for (int level = 0; level < 4; ++level)
        write(dir / ("wide" + std::to_string(level) + ".txt"), wide[level]);
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.txt", "missing.txt:1: cannot read script"},
        {"loop.txt", "loop.txt:1: includes nest too deep"},
        {"wide0.txt", "steps and includes (an include repeated too often?)"},
        {"two.txt", "two.txt:1: include takes one file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptRunner::fromFile(dir / c.file, error));
        // A substring is enough, as the messages leave out the temporary folder. For missing.txt
        // the place named is the line holding the include, not the absent file.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.file << ": " << error;
    }
}

// Every verb the game adds, as `prankhouse script-verbs` lists them.
ScriptRunner everyVerb(const std::string& text = "") {
    std::string error;
    auto runner = ScriptRunner::fromText(text, "s.txt", error);
    EXPECT_TRUE(runner) << error;
    // The null arguments serve because the runner built here is only checked, never advanced.
    addPointerScriptCommands(*runner, nullptr);
    addAdScriptCommands(*runner, nullptr);
    addConsentScriptCommands(*runner, nullptr);
    addStoreScriptCommands(*runner, nullptr);
    return std::move(*runner);
}

// A script's mistakes are all found before the run, each with its line.
TEST(ScriptRunner, UnknownVerbsAndMalformedLinesAreReportedBeforeTheRun) {
    struct Case {
        const char* line;
        const char* message;  // empty: the line is sound
    } cases[] = {
        {"wait 1", ""},
        {"tap Level1/HivePin", ""},
        {"tap 540 960", ""},
        {"release", ""},
        {"wait-ad-showing rewarded 5", ""},
        {"print any number of words", ""},
        {"wiat 1", "unknown command 'wiat'"},
        {"wait", "usage: wait SECONDS"},
        {"wait soon", "SECONDS must be a number, not 'soon'"},
        {"wait -1", "SECONDS must be a number"},
        {"wait-state PLAYING", "unknown state 'PLAYING'"},
        {"wait-state GAMEPLAY later", "TIMEOUT must be a number"},
        {"assert-active Pin maybe", "expected true or false"},
        {"assert-utilities Nothing 1", "Utilities has no field 'Nothing'"},
        {"tap a b", "expected an object path or X Y screen pixels"},
        {"screenshot a.png 10", "usage: screenshot FILE [WIDTH HEIGHT]"},
        {"wait-ad-showing video", "unknown advert format 'video'"},
        {"consent-manage everything", "usage: consent-manage [personalised|limited]"},
        {"ad-close now", "usage: ad-close"},
        {"buy pia_starlight", ""},
        {"buy gold_bars", "unknown style or store offer 'gold_bars'"},
        {"equip no_ads", "unknown style 'no_ads'"},
        {"store-next free", "usage: store-next purchased|cancelled|failed|pending"},
        {"assert-owned no_ads yes", "usage: assert-owned ID true|false"},
    };
    // All cases form one script, so a single check must carry on past the first mistake. Case n
    // becomes line n, which means a case must stay on one line.
    std::string script;
    for (const Case& c : cases) script += std::string(c.line) + "\n";
    ScriptRunner runner = everyVerb(script);
    std::string error;
    EXPECT_FALSE(runner.check(error));
    int line = 0;
    for (const Case& c : cases) {
        // The closing colon matters: "s.txt:1" alone would also match "s.txt:10: " and make the
        // sound first line look faulty. "wiat 1" is the seventh case, so its message is sought
        // after "s.txt:7: ".
        const std::string at = "s.txt:" + std::to_string(++line) + ": ";
        if (*c.message)
            EXPECT_NE(error.find(at + c.message), std::string::npos) << c.line << "\n" << error;
        else
            EXPECT_EQ(error.find(at), std::string::npos) << c.line << "\n" << error;
    }
}

}  // namespace

namespace {

// Non-finite and absurd numbers fail their step with a message instead of waiting forever,
// overflowing a frame count or passing an assertion by NaN.
TEST(ScriptRunner, NonFiniteAndAbsurdNumbersFailTheirStep) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"wait nan", "SECONDS must be a number, not 'nan' (0 to 1000000)"},
        {"wait inf", "SECONDS must be a number"},
        {"wait-real 1e308", "SECONDS must be a number"},
        {"wait-frames 1e308", "N must be a number"},
        {"wait-state GAMEPLAY nan", "TIMEOUT must be a number"},
        {"wait-active Nowhere 1e300", "TIMEOUT must be a number"},
        {"assert-near Probe 0 0 nan", "must be numbers"},
        {"assert-near Probe 0 0 -1", "TOLERANCE must be at least 0"},
        {"assert-near Probe nan 0", "must be numbers"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto runner = ScriptRunner::fromText(c.line, "t.txt", error);
        ASSERT_TRUE(runner) << error;
        // Found before the run, and again by the step itself.
        EXPECT_FALSE(runner->check(error)) << c.line;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.line << ": " << error;
        engine::Engine e;
        // With the object present, the assert-near cases can only fail over their numbers, not
        // over a missing Probe.
        e.createObject("Probe");
        ScriptRunner::Status status = ScriptRunner::Status::Running;
        // A wait that accepted nan or a huge value would still be Running after three frames and
        // so fail the expectation below.
        for (int i = 0; i < 3 && status == ScriptRunner::Status::Running; ++i) {
            status = runner->advance(e);
            e.frame(1.0f / 60);
        }
        EXPECT_EQ(status, ScriptRunner::Status::Failed) << c.line;
        EXPECT_NE(runner->failure().find(c.message), std::string::npos)
            << c.line << ": " << runner->failure();
    }
}

TEST(ScriptRunner, AFolderOrAFifoIsNoScript) {
    TempDirectory dir;
    // Asserted, since a path that does not exist would also give "cannot read script" and the test
    // would pass without a FIFO. Opening a FIFO for reading normally blocks until a writer
    // appears, and none does here, so a loader that just opened it would hang.
    ASSERT_EQ(::mkfifo((dir / "fifo.txt").c_str(), 0600), 0);
    for (const std::filesystem::path& file : {dir.path(), dir / "fifo.txt"}) {
        std::string error;
        EXPECT_FALSE(ScriptRunner::fromFile(file, error));
        EXPECT_NE(error.find("cannot read script"), std::string::npos) << error;
    }
}

}  // namespace
