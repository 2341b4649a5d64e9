/*
 * Puts a FIFO, a folder and an ordinary file where data files are expected, and checks that
 * RegularFile reads only the last and renames the other two.
 */
#include "engine/util/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/TempDirectory.h"

using engine::RegularFile;
namespace fs = std::filesystem;

TEST(RegularFile, AFifoOrAFolderIsMovedAsideAndNeverOpened) {
    TempDirectory dir;
    fs::path fifo = dir / "consent.json", folder = dir / "prankhouse.log", file = dir / "ok.json";
    // Opening a FIFO for reading normally blocks until a writer appears, so a read that opened it
    // first would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(folder / "inside");
    std::ofstream(file) << "{}";

    std::string error;
    EXPECT_FALSE(RegularFile::read(fifo, 1024, error));  // returns at once: no writer needed
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    EXPECT_EQ(RegularFile::read(file, 1024, error), "{}");
    // The file holds two bytes, one over this limit; it is refused, not cut short.
    EXPECT_FALSE(RegularFile::read(file, 1, error));

    for (const fs::path& p : {fifo, folder}) {
        std::string moved;
        EXPECT_TRUE(RegularFile::clearWay(p, moved));
        EXPECT_EQ(moved, p.string() + ".unreadable");
        EXPECT_EQ(RegularFile::kind(p), RegularFile::Kind::Absent);
        EXPECT_TRUE(fs::exists(moved));
    }
    std::string moved;
    EXPECT_TRUE(RegularFile::clearWay(file, moved));
    // An ordinary file stays in place: success with an empty name means nothing had to be moved.
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(RegularFile::kind(file), RegularFile::Kind::Regular);
}
