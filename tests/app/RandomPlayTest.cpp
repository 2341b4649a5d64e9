#include <gtest/gtest.h>

#include <string>

#include "GameBinary.h"
#include "support/TempDirectory.h"

namespace {

// A short random run over every scene from the splash: no hang, no empty state stack,
// no coins from nowhere. tools/random-play.sh runs the long one.
TEST(RandomPlay, AShortRunFromTheSplashFindsNothing) {
    for (const char* seed : {"11", "12"}) {
        TempDirectory dir;
        GameRun r = runGame("--headless --quiet --data-dir " + dir.path().string() +
                            " --random-inputs 400 --seed " + seed);
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_NE(r.out.find("400 inputs"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(", 0 violations"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("MainGame"), std::string::npos) << r.out;
    }
}

}  // namespace
