// The pours of the fluid levels come to an end: once the particles have
// settled nothing more is made, however long the level is left running.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../app/GameBinary.h"
#include "support/TempDirectory.h"

namespace {

// Objects in the scene at the end of a run, as its summary line prints them.
long objectsAtEnd(const std::string& out) {
    auto at = out.rfind("objects: ");
    return at == std::string::npos ? -1 : std::stol(out.substr(at + 9));
}

long objectsAfter(int level, const std::string& pin, int seconds) {
    TempDirectory dir;
    const auto script = dir / "pour.txt";
    std::ofstream(script) << "wait-active LevelCanvas/Overlay 10\n"
                          << "wait-inactive LevelCanvas/Overlay 5\n"
                          << "tap " << pin << "\n"
                          << "wait " << seconds << "\n";
    GameRun r =
        runGame("--headless --quiet --scene Scenes/MainGame --level " + std::to_string(level) +
                " --data-dir " + dir.path().string() + " --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.out;
    return objectsAtEnd(r.out);
}

TEST(FluidLevelsTest, WaterPouredOnTheLavaTubMakesNothingOnceItHasSettled) {
    // Template 9, the water alone: the tub sets to stone and Milo stays put.
    const long settled = objectsAfter(10, "Level9/WaterPin", 10);
    const long later = objectsAfter(10, "Level9/WaterPin", 70);
    ASSERT_GT(settled, 0);
    EXPECT_EQ(later, settled);
}

}  // namespace
