#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "services/AnalyticsEvent.h"

namespace engine {

// The text of `prankhouse events`: how many events of each kind and identifier were stored, and
// per level how often it was started, completed and failed.
class AnalyticsSummary {
public:
    static std::string describe(const std::vector<AnalyticsEvent>& events);

    // "Mission2" before "Mission10", so levels read in play order.
    static bool naturalLess(const std::string& a, const std::string& b);
};

// Prints the summary of the store at file; 0 on success, 1 (with an error in the debug log)
// when the file is missing or not an event store.
int printEventsSummary(const std::filesystem::path& file, std::ostream& out);

}  // namespace engine
