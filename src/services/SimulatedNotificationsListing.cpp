/*
 * Gathers the pending notifications of two services from their files into one list, sorts it by
 * time and prints it. It reads the files directly, without creating either service, so looking
 * changes nothing in them. Channels are printed while reading; notifications wait until both files
 * are read, since order and count depend on both.
 */
#include "services/SimulatedNotificationsListing.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <string>
#include <vector>

#include "services/SimulatedNotifications.h"
#include "services/SimulatedSimpleNotifications.h"

namespace engine {
namespace {

struct Line {
    WallTime fire;
    std::string source;
    std::string title;
    std::string text;
};

// Local time, for the person reading, while the files keep UTC. A time that cannot be converted
// prints as a question mark.
std::string localText(WallTime t) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    if (!localtime_r(&tt, &local)) return "?";
    char text[40];
    if (std::strftime(text, sizeof text, "%a %Y-%m-%d %H:%M:%S", &local) == 0) return "?";
    return text;
}

// Seconds are cut off, not rounded, so 59 seconds reads "in 0h 00m". For 1565 minutes: 1565 / 1440
// is 1 day, 26 hours % 24 is 2, and 1565 % 60 is 5, giving "in 1d 02h 05m".
std::string untilText(WallTime now, WallTime fire) {
    const long long total = std::chrono::duration_cast<std::chrono::minutes>(fire - now).count();
    const long long days = total / (24 * 60);
    const long long hours = total / 60 % 24;
    const long long minutes = total % 60;
    char text[48];
    if (days > 0) {
        std::snprintf(text, sizeof text, "in %lldd %02lldh %02lldm", days, hours, minutes);
    } else {
        std::snprintf(text, sizeof text, "in %lldh %02lldm", hours, minutes);
    }
    return text;
}

}  // namespace

int printPendingNotifications(const std::filesystem::path& dataDir, std::ostream& out,
                              WallTime now) {
    // Becomes 1 if either file is unreadable, and the other is still listed. A missing file is not
    // an error.
    int status = 0;
    std::vector<Line> lines;

    std::string error;
    const auto file = dataDir / SimulatedNotifications::fileName;
    // A refused permission holds for both services: the device shows neither's reminders.
    bool refused = false;
    if (auto records = SimulatedNotifications::readFile(file, error)) {
        // True only for a recorded no; an unanswered request does not equal false.
        refused = records->permissionGranted == false;
        for (const auto& c : records->channels)
            out << "channel " << c.id << " \"" << c.name << "\", importance "
                << static_cast<int>(c.importance) << (c.description.empty() ? "" : ": ")
                << c.description << "\n";
        // A repeating notification gets one line, for its next firing only.
        for (const auto& s : records->scheduled)
            if (auto fire = SimulatedNotifications::nextFire(s.notification, now))
                lines.push_back({*fire, s.channelId, s.notification.title, s.notification.text});
    } else if (!error.empty()) {
        out << "unreadable: " << error << "\n";
        status = 1;
    }

    const auto simpleFile = dataDir / SimulatedSimpleNotifications::fileName;
    if (auto records = SimulatedSimpleNotifications::readFile(simpleFile, error)) {
        for (const auto& s : records->scheduled)
            if (s.fireTime > now) lines.push_back({s.fireTime, "app icon", s.title, s.message});
    } else if (!error.empty()) {
        out << "unreadable: " << error << "\n";
        status = 1;
    }

    if (refused) {
        out << "notification permission refused: " << lines.size() << " scheduled, none can be "
            << "delivered\n";
        // Cleared after the count above is printed, so the listing then ends with "0 pending
        // notifications".
        lines.clear();
    }
    // At equal times the channel notifications stay ahead of the simple ones, as they were added
    // first.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.fire < b.fire; });
    out << lines.size() << " pending notification" << (lines.size() == 1 ? "" : "s") << "\n";
    for (const Line& l : lines)
        out << "  " << localText(l.fire) << "  " << std::left << std::setw(14)
            << untilText(now, l.fire) << "[" << l.source << "] " << l.title << ": " << l.text
            << "\n";
    return status;
}

}  // namespace engine
