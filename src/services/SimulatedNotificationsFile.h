#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/services/NotificationService.h"

namespace engine {

// The state file of a simulated service that remembers things across runs (scheduled
// notifications, the consent choice). Each save replaces the whole file atomically, so a crash
// leaves either the old document or the new one, never a torn mix.
class SimulatedNotificationsFile {
public:
    // Nothing, with error empty, when the file does not exist; nothing with the reason in
    // error when it cannot be read or is not a JSON object.
    static std::optional<nlohmann::json> load(const std::filesystem::path& file,
                                              std::string& error);
    // What a save must survive. Every save is whole: a killed process leaves the old file or
    // the new one. PowerCut also syncs the file and its directory.
    enum class Durability { ProcessKill, PowerCut };
    // Writes a temporary file beside it, renames it over the file and, for PowerCut, syncs
    // both. False with the reason in error.
    static bool save(const std::filesystem::path& file, const nlohmann::json& document,
                     std::string& error, Durability durability = Durability::PowerCut);
    // Moves an unreadable file aside as <file>.unreadable, so the next save does not destroy
    // what someone may want to look at. False when it could not be moved.
    static bool moveAside(const std::filesystem::path& file);

    // Times are kept as UTC text to the second ("2025-06-10T20:00:00Z"): readable in the file
    // and the same whatever the time zone of the run that reads them.
    static std::string timeText(WallTime time);
    static std::optional<WallTime> parseTime(const std::string& text);
};

}  // namespace engine
