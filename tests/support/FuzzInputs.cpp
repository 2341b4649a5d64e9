/*
 * Feeds one raw input at a time to the data loaders, the script runner and the remote
 * configuration parser. dataFile() writes its text into a private copy of the data folder under a
 * name chosen by the first byte, then loads it through the matching engine entry point; levels and
 * scenes also run for a few frames and go through the validator. Results and reported errors are
 * dropped, because rejecting bad input is a normal outcome here.
 */
#include "FuzzInputs.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/GameServices.h"
#include "app/ScriptRunner.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverride.h"
#include "engine/core/Engine.h"
#include "engine/data/Settings.h"
#include "services/SimulatedAnalytics.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

struct Kind {
    const char* folder;
    const char* gamePath;
};
// The position in this table is the kind number. The switch in dataFile() and the numbers returned
// by dataKindOf() rely on this order, so change them together.
constexpr Kind kKinds[] = {
    {"Levels", "Levels/Fuzz"},
    {"Scenes", "Scenes/Fuzz"},
    {"Animators", "Animators/Fuzz"},
    {"Animators", "Animators/FuzzClip"},
    {"Animators", "Animators/FuzzOverride"},
    {"", "settings"},
};
constexpr std::size_t kKindCount = sizeof kKinds / sizeof kKinds[0];

// A private copy of data/ (the loader refuses links that leave its folder), made once a
// process; each input is written into it under its own name.
const fs::path& dataRoot() {
    static const fs::path root = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps fuzzers running side by side out of each other's files. A folder
        // left by an earlier process with the same id is removed before copying.
        fs::path dir = base / ("prankhouse-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::copy(PH_SOURCE_DATA_DIR, dir, fs::copy_options::recursive);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dataRoot(), ec);
        });
        return dir;
    }();
    return root;
}

// The shipped settings, read once: copying the file back after every settings input
// was a system call the fuzzer's own timer signal could interrupt.
const std::string& shippedSettings() {
    static const std::string text = [] {
        // Read from the source folder, not from the private copy, whose settings.json is
        // overwritten by inputs.
        std::ifstream in(fs::path(PH_SOURCE_DATA_DIR) / "settings.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return text;
}

}  // namespace

std::uint8_t dataKindOf(const std::string& rel) {
    if (rel == "settings.json") return 5;
    // rfind with position 0 can match only at the start, so this tests for a prefix. Files in
    // Animators/ get 2 whether they hold a controller, a clip or an override, and other paths fall
    // through to 0.
    if (rel.rfind("Scenes/", 0) == 0) return 1;
    if (rel.rfind("Animators/", 0) == 0) return 2;
    return 0;
}

void dataFile(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no kind, and size - 1 below would wrap round to a huge length.
    if (size == 0) return;
    // The remainder gives each byte value a valid kind: 7 % 6 is 1, a scene.
    const std::size_t kind = data[0] % kKindCount;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const fs::path& root = dataRoot();
    const Kind& k = kKinds[kind];
    // The temporary stream closes at the end of the statement, so the loaders below see the
    // complete text.
    std::ofstream(root / (std::string(k.gamePath) + ".json"), std::ios::binary) << text;

    std::vector<engine::DataError> errors;
    switch (kind) {
        case 0: {
            // A new engine for each input, so objects from one do not carry over to the next.
            // Frames run only when loading succeeded.
            engine::Engine e(root);
            if (e.instantiate(k.gamePath, nullptr, &errors))
                for (int i = 0; i < 3; ++i) e.frame(1.0f / 60);
            break;
        }
        case 1: {
            engine::Engine e(root);
            if (e.loadSceneNow(k.gamePath, &errors))
                for (int i = 0; i < 3; ++i) e.frame(1.0f / 60);
            break;
        }
        case 2:
        case 3:
        case 4: {
            engine::DataLoader loader(root);
            if (kind == 2) engine::AnimatorController::load(loader, k.gamePath, errors);
            if (kind == 3) engine::AnimationClip::load(loader, k.gamePath, errors);
            if (kind == 4) engine::AnimatorOverride::load(loader, k.gamePath, errors);
            break;
        }
        default: {
            // SettingsError is the expected answer to bad settings. Other exceptions are left to
            // escape, so they show up as failures.
            try {
                (void)GameServices::checkSettings(engine::Settings::load(root / "settings.json"));
            } catch (const engine::SettingsError&) {
            }
            // Put the shipped settings back for the other kinds.
            std::ofstream(root / "settings.json", std::ios::binary | std::ios::trunc)
                << shippedSettings();
            break;
        }
    }
    // Validation must agree with itself on every kind of file (and not hang).
    if (kind < 2)
        (void)engine::DataLoader::validateFile(root, root / (std::string(k.gamePath) + ".json"));
}

void script(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto runner = ScriptRunner::fromText(text, "fuzz.txt", error);
    // Text that does not parse yields no runner, which ends the input normally.
    if (!runner) return;
    runner->defaultTimeout = 0.2;
    engine::Engine e;
    e.createObject("Probe");
    // At most 30 frames of 1/60, half a second of game time, so a script that stays Running still
    // ends.
    for (int i = 0; i < 30; ++i) {
        if (runner->advance(e) != ScriptRunner::Status::Running) break;
        e.frame(1.0f / 60);
    }
}

void remoteConfig(const std::uint8_t* data, std::size_t size) {
    // The whole input is the answer text, with no kind byte in front.
    auto values = engine::SimulatedAnalytics::remoteConfigValues(
        std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    (void)values;
}

}  // namespace fuzz
