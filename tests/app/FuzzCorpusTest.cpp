#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/FuzzInputs.h"

namespace fs = std::filesystem;

namespace {

// Inputs that once crashed, hung or tripped a sanitizer (the attack's own finds and the
// fuzz targets'), replayed through the same entry points as tools/fuzz.sh runs.
TEST(FuzzCorpus, EveryKeptInputRunsThrough) {
    const fs::path root = fs::path(PH_TEST_FIXTURES) / "fuzz";
    const std::pair<const char*, void (*)(const std::uint8_t*, std::size_t)> targets[] = {
        {"DataFile", &fuzz::dataFile},
        {"Script", &fuzz::script},
        {"RemoteConfig", &fuzz::remoteConfig},
    };
    int replayed = 0;
    for (const auto& [name, run] : targets) {
        for (const auto& entry : fs::directory_iterator(root / name)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    EXPECT_GE(replayed, 10);
}

}  // namespace
