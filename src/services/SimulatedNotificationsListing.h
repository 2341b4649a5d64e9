#pragma once

#include <filesystem>
#include <ostream>

#include "engine/services/NotificationService.h"

namespace engine {

// Lists the notifications both simulated services have pending in a data directory, soonest
// first, with their local fire times and how far off they are. Returns 0, or 1 when a state
// file is unreadable (said in the listing).
int printPendingNotifications(const std::filesystem::path& dataDir, std::ostream& out,
                              WallTime now = std::chrono::system_clock::now());

}  // namespace engine
