/*
 * Checks every .json file under a data folder, writes the problems to a stream and returns the
 * number of errors, so zero means the data passed. Each file takes one of three routes by its path
 * relative to the root: the settings check, the object validator, or a plain JSON parse. Problems
 * are counted and the walk goes on, so one run reports them all.
 */
#include "app/DataValidator.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/GameServices.h"
#include "engine/core/DataLoader.h"
#include "engine/data/Settings.h"

namespace fs = std::filesystem;

namespace {

// Folders whose files are scenes or object templates.
bool isObjectFolder(const fs::path& rel) {
    static const char* kFolders[] = {"Scenes", "Levels", "Popups", "Prefabs"};
    // Only the first path component counts: "Levels/a/b.json" gives "Levels", while a file
    // directly in the root gives its own name and matches nothing.
    auto first = rel.begin()->string();
    return std::any_of(std::begin(kFolders), std::end(kFolders),
                       [&](const char* f) { return first == f; });
}

}  // namespace

int DataValidator::validate(const fs::path& dataRoot, std::ostream& out) {
    std::error_code ec;
    if (!fs::is_directory(dataRoot, ec)) {
        out << dataRoot.string() << ": not a folder\n";
        return 1;
    }
    std::vector<fs::path> files;
    for (auto& entry : fs::recursive_directory_iterator(dataRoot, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory iteration has no set order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    int errors = 0;
    int warnings = 0;
    int checked = 0;
    for (auto& file : files) {
        fs::path rel = fs::relative(file, dataRoot);
        ++checked;
        // Matches only the file in the root; one of the same name in a subfolder goes on to the
        // checks below.
        if (rel == "settings.json") {
            try {
                // Settings can fail in two ways: load throws, or checkSettings returns a non-empty
                // text. Either adds one error.
                std::string problem = GameServices::checkSettings(engine::Settings::load(file));
                if (!problem.empty()) {
                    out << problem << "\n";
                    ++errors;
                }
            } catch (const engine::SettingsError& e) {
                out << e.what() << "\n";
                ++errors;
            }
            continue;
        }
        if (isObjectFolder(rel)) {
            for (auto& e : engine::DataLoader::validateFile(dataRoot, file)) {
                out << e.toString() << "\n";
                if (e.warning)
                    ++warnings;
                else
                    ++errors;
            }
            continue;
        }
        // Other data (animator controllers, audio lists) must at least be well-formed JSON.
        std::ifstream in(file);
        // A file that cannot be opened reads as empty input, which the parser also rejects, so it
        // is counted as an error.
        try {
            nlohmann::json parsed = nlohmann::json::parse(in);
            (void)parsed;
        } catch (const nlohmann::json::exception& e) {
            out << rel.generic_string() << ":/: not valid JSON: " << e.what() << "\n";
            ++errors;
        }
    }
    if (checked == 0) {
        // An empty or mistyped folder is not a data set that passed.
        out << dataRoot.string() << ": no data files found\n";
        return 1;
    }
    out << checked << (checked == 1 ? " file" : " files") << " checked, " << errors
        << (errors == 1 ? " error" : " errors");
    if (warnings) out << ", " << warnings << (warnings == 1 ? " warning" : " warnings");
    out << "\n";
    // Warnings appear in the summary but do not affect the result.
    return errors;
}
