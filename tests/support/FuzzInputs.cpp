#include "FuzzInputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "app/DataValidator.h"
#include "app/GameServices.h"
#include "app/ScriptRunner.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverride.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"
#include "engine/data/Settings.h"
#include "game/level/SpeechBubbles.h"
#include "services/SimulatedAnalytics.h"

namespace fs = std::filesystem;

namespace fuzz {
namespace {

struct Kind {
    const char* folder;
    const char* gamePath;
};
constexpr Kind kKinds[] = {
    {"Levels", "Levels/Fuzz"},
    {"Scenes", "Scenes/Fuzz"},
    {"Animators", "Animators/Fuzz"},
    {"Animators", "Animators/FuzzClip"},
    {"Animators", "Animators/FuzzOverride"},
    {"", "settings"},
    {"Audio", "Audio/FuzzLines"},
    {"Audio", "Audio/FuzzClip"},  // a sound, read as a WAV file
};
constexpr std::size_t kKindCount = sizeof kKinds / sizeof kKinds[0];
constexpr std::size_t kClipKind = 7;

// A private copy of data/ (the loader refuses links that leave its folder), made once a
// process; each input is written into it under its own name.
// The path is never destroyed: the clean-up at exit would otherwise run after it is gone
// (it was registered before the path was made) and leave every copy behind.
const fs::path& dataRoot() {
    static const fs::path* root = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        auto* dir = new fs::path(base / ("prankhouse-fuzz-" + std::to_string(::getpid())));
        fs::remove_all(*dir);
        fs::copy(PH_SOURCE_DATA_DIR, *dir, fs::copy_options::recursive);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(dataRoot(), ec);
        });
        return dir;
    }();
    return *root;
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

// What a damage byte does to one file: nothing, or something that is not a regular file in
// its place (each of which once hung or aborted a loader).
enum class Damage { None, Fifo, LinkLoop, LinkOutside, Folder, Count };

// The files a damage may hit: the input's own, or a shipped one the other files use.
constexpr const char* kDamageTargets[] = {nullptr, "settings.json", "Prefabs/Particles/Water.json",
                                          "Animators/Character.json", "Audio/lines.json",
                                          "Levels/Level1.json"};
constexpr std::size_t kDamageTargetCount = sizeof kDamageTargets / sizeof kDamageTargets[0];

void damage(const fs::path& file, Damage d) {
    std::error_code ec;
    fs::remove_all(file, ec);
    switch (d) {
        case Damage::Fifo:
            ::mkfifo(file.c_str(), 0600);
            break;
        case Damage::LinkLoop:
            fs::create_symlink(file.filename(), file, ec);
            break;
        case Damage::LinkOutside:
            fs::create_symlink(fs::path(PH_SOURCE_DATA_DIR) / "settings.json", file, ec);
            break;
        case Damage::Folder:
            fs::create_directories(file / "inside.json", ec);
            break;
        default:
            break;
    }
}

// Puts back what a damage replaced: the shipped file, or nothing for the input's own.
void repair(const fs::path& file, const char* shipped) {
    std::error_code ec;
    fs::remove_all(file, ec);
    if (shipped) fs::copy_file(fs::path(PH_SOURCE_DATA_DIR) / shipped, file, ec);
}

}  // namespace

std::uint8_t dataKindOf(const std::string& rel) {
    if (rel == "settings.json") return 5;
    if (rel == "Audio/lines.json") return 6;
    if (rel.ends_with(".wav")) return static_cast<std::uint8_t>(kClipKind);
    if (rel.rfind("Scenes/", 0) == 0) return 1;
    if (rel.rfind("Animators/", 0) == 0) return 2;
    return 0;
}

void dataFile(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    // The low half of the first byte picks the kind, the high half a damage to one file.
    const std::size_t kind = (data[0] & 0x0f) % kKindCount;
    const auto hurt = static_cast<Damage>((data[0] >> 4) % static_cast<int>(Damage::Count));
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const fs::path& root = dataRoot();
    const Kind& k = kKinds[kind];
    const fs::path file = root / (std::string(k.gamePath) + (kind == kClipKind ? ".wav" : ".json"));
    repair(file, nullptr);
    std::ofstream(file, std::ios::binary) << text;
    const char* target = kDamageTargets[text.size() % kDamageTargetCount];
    const fs::path hurtFile = target ? root / target : file;
    if (hurt != Damage::None) damage(hurtFile, hurt);

    std::vector<engine::DataError> errors;
    switch (kind) {
        case 0: {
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
            if (kind == 2) engine::Animator::loadController(loader, k.gamePath, errors);
            if (kind == 3) engine::AnimationClip::load(loader, k.gamePath, errors);
            if (kind == 4) engine::AnimatorOverride::load(loader, k.gamePath, errors);
            break;
        }
        case 5: {
            try {
                (void)GameServices::checkSettings(engine::Settings::load(root / "settings.json"));
            } catch (const engine::SettingsError&) {
            }
            break;
        }
        case kClipKind: {
            engine::AudioClips clips(root);
            if (auto clip = clips.get(k.gamePath)) (void)clip->samples();
            break;
        }
        default: {
            // As a level's first spoken line reads them.
            engine::Engine e(root);
            auto* bubbles = e.createObject("Effects").addComponent<SpeechBubbles>();
            bubbles->linesPath = k.gamePath;
            (void)bubbles->LineFor("Audio/MissGrove_01");
            break;
        }
    }
    // Validation reads every kind of file too, and must not hang or abort on any.
    std::ostringstream report;
    if (kind != kClipKind) (void)DataValidator::checkFile(root, file, report);
    if (hurt != Damage::None) (void)DataValidator::checkFile(root, hurtFile, report);

    // Put back whatever the damage hit and the shipped settings, for the next input (in
    // this order: writing to a FIFO left in place would wait for ever).
    if (hurt != Damage::None) repair(hurtFile, target);
    if (kind == 5) {
        repair(root / "settings.json", nullptr);
        std::ofstream(root / "settings.json", std::ios::binary) << shippedSettings();
    }
}

namespace {

using nlohmann::json;

// Every value of a document, parents before children, at most `limit` of them.
void collect(json& j, std::vector<json*>& out, std::size_t limit) {
    if (out.size() >= limit) return;
    out.push_back(&j);
    if (j.is_structured())
        for (auto& child : j) collect(child, out, limit);
}

// Values of other types, and the edges of the types a loader reads.
json otherValue(std::mt19937& rng) {
    static const json kValues[] = {
        "text", "", 0, -1, 1, 2147483648.0, -2147483649.0, 1e308, -1e308, 1e-308,
        18446744073709551615u, true, false, nullptr, json::array(), json::object(),
        json::array({1, 2, 3}), json::array({"a", "b"}), json::object({{"type", "Sprite"}}),
        "../../outside", "/etc/passwd", "Prefabs/Particles/Water", "Levels/Level1",
        "Audio/MissGrove_01.wav", std::string(5000, 'x'),
    };
    return kValues[rng() % (sizeof kValues / sizeof kValues[0])];
}

// The same type, another value: far larger, negative, zero, a neighbour's text.
json changedValue(const json& j, const std::vector<json*>& all, std::mt19937& rng) {
    if (j.is_boolean()) return !j.get<bool>();
    if (j.is_number()) {
        const double v = j.get<double>();
        switch (rng() % 5) {
            case 0: return v * std::pow(10.0, 1 + static_cast<int>(rng() % 8));
            case 1: return -v - 1;
            case 2: return 0;
            case 3: return j.is_number_integer() ? json(2147483647) : json(v / 1e6);
            default: return v + 1;
        }
    }
    if (j.is_string()) {
        // Another text of the same document: a name, a path, a type in the wrong place.
        for (int tries = 0; tries < 8; ++tries) {
            const json* other = all[rng() % all.size()];
            if (other->is_string() && *other != j) return *other;
        }
        return j.get<std::string>() + (rng() % 2 ? "/.." : "x");
    }
    return otherValue(rng);
}

}  // namespace

std::size_t mutateDataFile(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                           unsigned seed) {
    if (size < 2 || maxSize < 2) return 0;
    json doc = json::parse(reinterpret_cast<const char*>(data + 1),
                           reinterpret_cast<const char*>(data + size), nullptr, false);
    if (doc.is_discarded()) return 0;
    std::mt19937 rng(seed);
    std::uint8_t head = data[0] & 0x0f;
    std::vector<json*> all;
    collect(doc, all, 100000);
    switch (rng() % 8) {
        case 0:
        case 1:
        case 2: {  // one value of another type
            json* at = all[rng() % all.size()];
            *at = otherValue(rng);
            break;
        }
        case 3:
        case 4:
        case 5: {  // one value changed
            json* at = all[rng() % all.size()];
            *at = changedValue(*at, all, rng);
            break;
        }
        case 6: {  // one array grown: by copies of one element, up to a thousandfold
            std::vector<json*> arrays;
            for (json* j : all)
                if (j->is_array() && !j->empty()) arrays.push_back(j);
            if (arrays.empty()) return 0;
            json* a = arrays[rng() % arrays.size()];
            const json element = (*a)[rng() % a->size()];
            const std::size_t times = std::size_t{1} << (1 + rng() % 10);
            for (std::size_t i = 0; i < times; ++i) a->push_back(element);
            break;
        }
        default:  // one file damaged, the text as it was
            head = static_cast<std::uint8_t>(
                head | ((1 + rng() % (static_cast<int>(Damage::Count) - 1)) << 4));
            break;
    }
    const std::string text = doc.dump();
    if (text.size() + 1 > maxSize) return 0;
    data[0] = head;
    std::memcpy(data + 1, text.data(), text.size());
    return text.size() + 1;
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
