#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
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

// The structure-aware mutator: each mutant of a shipped file of every kind keeps its kind,
// stays JSON (a damage keeps the text) and runs through like any input.
TEST(FuzzCorpus, StructuredMutantsOfEveryKindRunThrough) {
    const fs::path data = PH_SOURCE_DATA_DIR;
    const char* seeds[] = {"Levels/Level9.json", "Scenes/Splash.json", "Animators/Needle.json",
                           "settings.json", "Audio/lines.json"};
    int damaged = 0, changed = 0;
    for (const char* rel : seeds) {
        std::ifstream in(data / rel, std::ios::binary);
        std::string seed(1, static_cast<char>(fuzz::dataKindOf(rel)));
        seed.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        for (unsigned round = 1; round <= 12; ++round) {
            SCOPED_TRACE(std::string(rel) + " round " + std::to_string(round));
            std::vector<std::uint8_t> bytes(seed.begin(), seed.end());
            bytes.resize(seed.size() * 4 + 4096);
            const std::size_t n = fuzz::mutateDataFile(bytes.data(), seed.size(), bytes.size(), round);
            if (n == 0) continue;
            bytes.resize(n);
            EXPECT_EQ(bytes[0] & 0x0f, seed[0]);
            EXPECT_FALSE(nlohmann::json::parse(bytes.begin() + 1, bytes.end(), nullptr, false)
                             .is_discarded());
            ++((bytes[0] >> 4) ? damaged : changed);
            fuzz::dataFile(bytes.data(), bytes.size());
        }
    }
    EXPECT_GT(damaged, 0);
    EXPECT_GT(changed, 20);
}

}  // namespace
