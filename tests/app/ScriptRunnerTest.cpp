#include "app/ScriptRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/TempDirectory.h"
#include "engine/core/Engine.h"

namespace {

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Included scripts are inlined where they are named, and a failing step names
// the file it was written in, not the script that included it.
TEST(ScriptRunner, IncludedStepsRunInPlaceAndFailuresNameTheirFile) {
    TempDirectory dir;
    write(dir / "main.txt", "print start\ninclude parts/first.txt\nprint end\n");
    write(dir / "parts/first.txt", "wait-frames 1\ninclude second.txt\n");
    write(dir / "parts/second.txt", "\nassert-state PAUSED\n");
    std::string error;
    auto runner = ScriptRunner::fromFile(dir / "main.txt", error);
    ASSERT_TRUE(runner) << error;
    EXPECT_EQ(runner->stepCount(), 4u);  // print, wait-frames, assert-state, print

    engine::Engine e;
    ScriptRunner::Status status = ScriptRunner::Status::Running;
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
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"missing.txt", "missing.txt:1: cannot read script"},
        {"loop.txt", "loop.txt:1: includes nest too deep"},
        {"two.txt", "two.txt:1: include takes one file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ScriptRunner::fromFile(dir / c.file, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << c.file << ": " << error;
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
        {"wait nan", "usage: wait SECONDS"},
        {"wait inf", "usage: wait SECONDS"},
        {"wait-real 1e308", "usage: wait-real SECONDS"},
        {"wait-frames 1e308", "usage: wait-frames N"},
        {"wait-state GAMEPLAY nan", "timeout 'nan' must be"},
        {"wait-active Nowhere 1e300", "timeout '1e300' must be"},
        {"assert-near Probe 0 0 nan", "tolerance"},
        {"assert-near Probe nan 0", "X and Y must be numbers"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto runner = ScriptRunner::fromText(c.line, "t.txt", error);
        ASSERT_TRUE(runner) << error;
        engine::Engine e;
        e.createObject("Probe");
        ScriptRunner::Status status = ScriptRunner::Status::Running;
        for (int i = 0; i < 3 && status == ScriptRunner::Status::Running; ++i) {
            status = runner->advance(e);
            e.frame(1.0f / 60);
        }
        EXPECT_EQ(status, ScriptRunner::Status::Failed) << c.line;
        EXPECT_NE(runner->failure().find(c.message), std::string::npos)
            << c.line << ": " << runner->failure();
    }
}

TEST(ScriptRunner, AFolderIsNoScript) {
    TempDirectory dir;
    std::string error;
    EXPECT_FALSE(ScriptRunner::fromFile(dir.path(), error));
    EXPECT_NE(error.find("cannot read script"), std::string::npos) << error;
}

}  // namespace
