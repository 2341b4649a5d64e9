/*
 * Runs the .json files under a data folder through the game's own loaders, writes each finding to
 * a stream and counts it. validate() lists the files, and check() picks the loader for each by its
 * place in the folder; one Tally travels by reference through the listing, the checks and the
 * summary. Warnings are counted apart and don't affect the returned number, so a data set with
 * warnings alone returns 0.
 */
#include "app/DataValidator.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/GameServices.h"
#include "engine/anim/Animator.h"
#include "engine/core/DataLoader.h"
#include "engine/data/Settings.h"
#include "engine/util/DataFolder.h"
#include "engine/util/RegularFile.h"
#include "game/level/SpeechLines.h"

namespace fs = std::filesystem;

namespace {

// Folders whose files are scenes or object templates.
bool isObjectFolder(const fs::path& rel) {
    // Only the first path component counts: Levels/Extra/A.json is an object file,
    // Extra/Levels/A.json is not. The path must not be empty, since its first component is
    // dereferenced.
    static const char* kFolders[] = {"Scenes", "Levels", "Popups", "Prefabs"};
    auto first = rel.begin()->string();
    return std::any_of(std::begin(kFolders), std::end(kFolders),
                       [&](const char* f) { return first == f; });
}

// Files the game cannot start or play without (the first level is every level's fallback).
constexpr const char* kNeeded[] = {"settings.json", "Scenes/Splash.json", "Scenes/Services.json",
                                   "Scenes/MainMenu.json", "Scenes/MainGame.json",
                                   "Levels/Level1.json"};

// Why the game would not read this file, or empty when it would.
std::string unusable(const engine::DataFolder& folder, const fs::path& file) {
    // fs::status follows links and reports on the target, while symlink_status looks at the link
    // itself. Asking both tells a dangling or looping link from other failures, which fall through
    // to "not a regular file".
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    if (ec && fs::symlink_status(file, ec).type() == fs::file_type::symlink)
        return "a link that cannot be followed";
    if (st.type() != fs::file_type::regular) return "not a regular file";
    if (!folder.staysInside(file)) return "a link that leads outside the data folder";
    return {};
}

struct Tally {
    int errors = 0;
    int warnings = 0;
};

void report(const std::vector<engine::DataError>& found, std::ostream& out, Tally& tally) {
    for (const auto& e : found) {
        out << e.toString() << "\n";
        // The conditional yields one of the two counters itself, not a copy, so the increment
        // lands in the caller's tally.
        ++(e.warning ? tally.warnings : tally.errors);
    }
}

// One file, read by the loader the game reads it with.
void check(const engine::DataFolder& folder, const fs::path& file, std::ostream& out,
           Tally& tally) {
    const fs::path& root = folder.root();
    // Works on the text of the paths alone, so file must be spelled with folder.root() in front:
    // root/Levels/Level1.json gives Levels/Level1.json.
    const fs::path rel = file.lexically_relative(root);
    if (std::string why = unusable(folder, file); !why.empty()) {
        out << rel.generic_string() << ":/: " << why << "\n";
        ++tally.errors;
        return;
    }
    // The loaders below take names without the extension: Animators/Door.json becomes
    // Animators/Door. The inner copy keeps rel intact for the comparisons that follow.
    const std::string gamePath = fs::path(rel).replace_extension().generic_string();
    if (rel == "settings.json") {
        try {
            // Loading throws on a problem and checkSettings() returns a single message, so this
            // file adds at most one error per run.
            std::string problem = GameServices::checkSettings(engine::Settings::load(file));
            if (!problem.empty()) {
                out << problem << "\n";
                ++tally.errors;
            }
        } catch (const engine::SettingsError& e) {
            out << e.what() << "\n";
            ++tally.errors;
        }
        return;
    }
    if (isObjectFolder(rel)) {
        report(engine::DataLoader::validateFile(root, file), out, tally);
        return;
    }
    // The three branches fill the same list, which is reported once at the end, and each file gets
    // a loader of its own.
    std::vector<engine::DataError> found;
    engine::DataLoader loader(root);
    if (rel.begin()->string() == "Animators") {
        engine::Animator::loadController(loader, gamePath, found);
    } else if (gamePath == SpeechLines::kPath) {
        SpeechLines::load(loader, gamePath, found);
    } else {
        // Data nothing reads yet must at least be well-formed JSON.
        loader.document(gamePath, found);
    }
    report(found, out, tally);
}

// Every data file under the folder, in a stable order. Without exceptions: a link loop or an
// unreadable folder is a finding, not an abort.
std::vector<fs::path> dataFiles(const fs::path& root, std::ostream& out, Tally& tally) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The first listing error ends the loop, but files found before it are still returned and
    // checked. Entries are chosen by extension alone, so a folder named x.json also reaches
    // check(), which reports it as not a regular file.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());
    if (ec) {
        out << root.string() << ": cannot be listed: " << ec.message() << "\n";
        ++tally.errors;
    }
    std::sort(files.begin(), files.end());
    return files;
}

void summarise(std::size_t checked, const Tally& tally, std::ostream& out) {
    out << checked << (checked == 1 ? " file" : " files") << " checked, " << tally.errors
        << (tally.errors == 1 ? " error" : " errors");
    if (tally.warnings)
        out << ", " << tally.warnings << (tally.warnings == 1 ? " warning" : " warnings");
    out << "\n";
}

}  // namespace

int DataValidator::validate(const fs::path& dataRoot, std::ostream& out) {
    std::error_code ec;
    if (!fs::is_directory(dataRoot, ec)) {
        out << dataRoot.string() << ": not a folder\n";
        return 1;
    }
    const engine::DataFolder folder(dataRoot);
    Tally tally;
    const std::vector<fs::path> files = dataFiles(folder.root(), out, tally);
    // Returns 1 rather than 0, so that a caller looking only at the number sees a failure.
    if (files.empty()) {
        // An empty or mistyped folder is not a data set that passed.
        out << dataRoot.string() << ": no data files found\n";
        return 1;
    }
    for (const fs::path& file : files) check(folder, file, out, tally);
    summarise(files.size(), tally, out);
    return tally.errors;
}

int DataValidator::validateRoot(const fs::path& dataRoot, std::ostream& out) {
    int errors = validate(dataRoot, out);
    std::error_code ec;
    // validate() has already reported a path that is no folder; going on would add a missing line
    // for each needed file. An empty folder does go on and returns 7: 1 from validate() and 6
    // missing files.
    if (!fs::is_directory(dataRoot, ec)) return errors;
    int missing = 0;
    for (const char* needed : kNeeded)
        // Anything else in its place is already reported above.
        if (engine::RegularFile::kind(dataRoot / needed) == engine::RegularFile::Kind::Absent) {
            out << needed << ":/: missing\n";
            ++missing;
        }
    if (missing)
        out << "the game cannot start from " << dataRoot.string() << ": " << missing
            << (missing == 1 ? " file it needs is missing\n" : " files it needs are missing\n");
    return errors + missing;
}

int DataValidator::checkFile(const fs::path& dataRoot, const fs::path& file, std::ostream& out) {
    const engine::DataFolder folder(dataRoot);
    Tally tally;
    // Moves the file from the caller's spelling of the root to folder.root(), the prefix check()
    // strips. With dataRoot "data", data/Scenes/Splash.json becomes Scenes/Splash.json under that
    // root.
    check(folder, folder.root() / file.lexically_relative(dataRoot), out, tally);
    return tally.errors;
}
