/*
 * Builds a real directory tree with links in a temporary folder and asks DataFolder which paths
 * end up inside the data root. A second test feeds it plain path texts and compares the reported
 * problem and its wording, with no files involved.
 */
#include "engine/util/DataFolder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDirectory.h"

namespace fs = std::filesystem;
using engine::DataFolder;

namespace {

// Links may sit anywhere below the data folder; only where they lead counts, for folders and
// files alike, and a folder found once stays known for the files after it.
TEST(DataFolder, FollowsEveryLinkBelowTheRoot) {
    TempDirectory temp;
    const fs::path base = temp.path();
    // The folder data2 begins with the same letters as the root data, so a check that compared
    // path text by prefix would wrongly count data2/c.json as inside.
    for (const char* d : {"data/Levels/Deep", "data/Audio", "data2", "outside"})
        fs::create_directories(base / d);
    for (const char* f : {"data/Levels/a.json", "data/Levels/Deep/b.json", "data2/c.json",
                          "outside/d.json"})
        std::ofstream(base / f) << "{}";
    fs::create_directory_symlink(base / "data/Levels", base / "data/Alias");
    fs::create_directory_symlink(base / "data2", base / "data/Sibling");
    fs::create_symlink(base / "outside/d.json", base / "data/Levels/Out.json");
    fs::create_symlink(base / "data/Levels/a.json", base / "data/Audio/In.json");
    fs::create_directory_symlink(base / "outside", base / "data/Levels/Deep/Away");
    DataFolder folder(base / "data");
    struct Case {
        const char* path;
        bool inside;
    } cases[] = {
        {"Levels/a.json", true},        {"Levels/Deep/b.json", true},
        {"Alias/Deep/b.json", true},    {"Sibling/c.json", false},
        {"Levels/Out.json", false},     {"Audio/In.json", true},
        {"Alias/Out.json", false},      {"Levels/Deep/Away/d.json", false},
        {"Alias/Deep/Away/d.json", false}, {"Levels/Missing.json", true},
    };
    // The second pass asks the same object the same questions, so an answer that changes because
    // of what the first pass left behind fails here.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases)
            EXPECT_EQ(folder.staysInside(folder.root() / c.path), c.inside) << c.path;
}

TEST(DataFolder, GamePathsMustBeRelativeAndStayDown) {
    using P = DataFolder::PathProblem;
    struct Case {
        const char* path;
        P problem;
    } cases[] = {{"", P::Empty},           {"/etc/passwd", P::NotRelative},
                 {"Levels\\x", P::NotRelative}, {"../x", P::LeavesFolder},
                 {"Levels/../../x", P::LeavesFolder}, {"Levels/x", P::None}};
    // For "Levels/../../x" the first ".." returns from Levels to the root and the second climbs
    // above it, which gives LeavesFolder even though the text starts with a valid folder.
    for (const Case& c : cases) EXPECT_EQ(DataFolder::check(c.path), c.problem) << c.path;
    EXPECT_EQ(DataFolder::describe(P::LeavesFolder, "data path", "../x"),
              "data path '../x' leaves the data folder");
}

}  // namespace
