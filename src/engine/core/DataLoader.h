#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/util/DataFolder.h"
#include "engine/core/LoadContext.h"

namespace engine {

class Engine;
class Object;

// Finds data files by the paths the game uses ("Levels/Level4" is
// data/Levels/Level4.json), parses them once, and builds object trees from them.
class DataLoader {
public:
    explicit DataLoader(std::filesystem::path root);

    const std::filesystem::path& root() const { return folder_.root(); }
    void setRoot(std::filesystem::path root);

    // The file behind a game path; refuses absolute paths and paths that leave the data folder.
    std::optional<std::filesystem::path> resolve(std::string_view gamePath,
                                                 std::string& error) const;
    // Parsed once and kept.
    const nlohmann::json* document(std::string_view gamePath, std::vector<DataError>& errors);
    void clearCache() { cache_.clear(); }

    // A template's tree, built but not yet live; null (with errors) on any mistake.
    std::unique_ptr<Object> buildTemplate(Engine& engine, std::string_view gamePath,
                                          std::vector<DataError>& errors);
    // A scene's root objects, built but not yet live.
    std::vector<std::unique_ptr<Object>> buildScene(Engine& engine, std::string_view gamePath,
                                                    std::vector<DataError>& errors,
                                                    std::string& sceneName);
    // Checks one file on disk (scene or template) by building it in a scratch engine.
    // Loads one file as the game would and reports every mistake, then lets each loaded
    // component check its configuration (warnings are marked as such).
    static std::vector<DataError> validateFile(const std::filesystem::path& dataRoot,
                                               const std::filesystem::path& file);

private:
    // While validating: the scenes the authoring checks may consult.
    std::function<const std::vector<Object*>*(std::string_view)> authoringScenes_;
    bool authoringChecks_ = false;
    struct Build;
    DataFolder folder_;
    std::map<std::string, nlohmann::json, std::less<>> cache_;
};

}  // namespace engine
