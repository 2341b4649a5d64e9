/*
 * Keeps one-shot reminders in records_ and mirrors them in a JSON file of their own. A reminder's
 * delay becomes an absolute fire time when it is sent, so it stays due at the same moment after a
 * restart. The constructor loads the file; sendWithAppIcon() and cancel() lock mutex_, edit the
 * list and have save() rewrite the whole file before they return. dropDelivered() and save() take
 * no lock themselves and rely on the caller's.
 */
#include "services/SimulatedSimpleNotifications.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/util/Log.h"
#include "services/SimulatedNotificationsFile.h"

namespace engine {
namespace {

using json = nlohmann::json;

// The order must follow the values of NotificationIcon, since the index is cast to and from it.
// The file stores these names, so renaming one makes files that hold the old name unreadable.
constexpr std::array<const char*, 6> kIconNames{"bell",  "clock",   "event",
                                                "heart", "message", "star"};

NotificationIcon iconFromName(const std::string& name) {
    for (std::size_t i = 0; i < kIconNames.size(); ++i)
        if (name == kIconNames[i]) return static_cast<NotificationIcon>(i);
    // readFile() catches this, so one unknown icon name rejects the whole file.
    throw std::invalid_argument("smallIcon");
}

}  // namespace

SimulatedSimpleNotifications::SimulatedSimpleNotifications(
    SimulatedSimpleNotificationsOptions options)
    : options_(std::move(options)),
      file_(options_.dataDirectory.empty() ? std::filesystem::path()
                                           : options_.dataDirectory / fileName) {
    if (file_.empty()) return;
    std::string error;
    if (auto records = readFile(file_, error)) {
        records_ = std::move(*records);
        dropDelivered();
    } else if (!error.empty()) {
        // A missing file leaves error empty and gives no warning. The unreadable file is moved
        // while the message is being built, so the call has to stay even if the text changes.
        Log::warning(
            "notifications: " + error + "; starting with nothing scheduled" +
            (SimulatedNotificationsFile::moveAside(file_) ? " (old file kept aside)" : ""));
    }
}

int SimulatedSimpleNotifications::sendWithAppIcon(std::chrono::seconds delay,
                                                  const std::string& title,
                                                  const std::string& message, Color smallIconColor,
                                                  NotificationIcon smallIcon) {
    // A negative delay counts as zero. Such a reminder is due at once: it gets an id, but
    // dropDelivered() takes it out again as soon as the clock reads its fire time or later.
    if (delay.count() < 0) delay = std::chrono::seconds(0);
    std::lock_guard lock(mutex_);
    const int id = records_.nextId++;
    records_.scheduled.push_back(
        Scheduled{id, now() + delay, title, message, smallIconColor, smallIcon});
    dropDelivered();
    save();
    return id;
}

void SimulatedSimpleNotifications::cancel(int id) {
    std::lock_guard lock(mutex_);
    // An id that matches nothing, such as one already dropped, returns without rewriting the file.
    if (std::erase_if(records_.scheduled, [id](const Scheduled& s) { return s.id == id; }) == 0)
        return;
    save();
}

WallTime SimulatedSimpleNotifications::now() const {
    return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

std::vector<SimulatedSimpleNotifications::Scheduled> SimulatedSimpleNotifications::pending() const {
    const WallTime t = now();
    std::vector<Scheduled> out;
    {
        std::lock_guard lock(mutex_);
        for (const Scheduled& s : records_.scheduled)
            if (s.fireTime > t) out.push_back(s);
    }
    std::stable_sort(out.begin(), out.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.fireTime < b.fireTime;
    });
    return out;
}

std::filesystem::path SimulatedSimpleNotifications::recordFile() const {
    return file_;
}

const char* SimulatedSimpleNotifications::iconName(NotificationIcon icon) {
    auto i = static_cast<std::size_t>(icon);
    // An icon value outside the table is named "bell", so save() never writes a name that
    // iconFromName() would refuse.
    return i < kIconNames.size() ? kIconNames[i] : "bell";
}

// One bad record discards the whole file. The fields after the fire time may be missing and then
// get defaults, but an explicit null throws, because json::value() falls back just for an absent
// key.
std::optional<SimulatedSimpleNotifications::Records> SimulatedSimpleNotifications::readFile(
    const std::filesystem::path& file, std::string& error) {
    auto document = SimulatedNotificationsFile::load(file, error);
    if (!document) return std::nullopt;
    try {
        Records r;
        r.nextId = document->value("nextId", 1);
        for (const json& j : document->value("scheduled", json::array())) {
            Scheduled s;
            s.id = j.at("id").get<int>();
            auto fire = SimulatedNotificationsFile::parseTime(j.at("fireTime").get<std::string>());
            if (!fire) throw std::invalid_argument("fireTime");
            s.fireTime = *fire;
            s.title = j.value("title", "");
            s.message = j.value("message", "");
            auto color = Color::parse(j.value("smallIconColor", "#ffffffff"));
            if (!color) throw std::invalid_argument("smallIconColor");
            s.smallIconColor = *color;
            s.smallIcon = iconFromName(j.value("smallIcon", "bell"));
            // Puts nextId above each stored id, so a new reminder cannot share one with a loaded
            // reminder that cancel() would then remove as well.
            r.nextId = std::max(r.nextId, s.id + 1);
            r.scheduled.push_back(std::move(s));
        }
        return r;
    } catch (const std::exception& e) {
        error = file.string() + ": malformed record (" + e.what() + ")";
        return std::nullopt;
    }
}

void SimulatedSimpleNotifications::dropDelivered() {
    const WallTime t = now();
    std::erase_if(records_.scheduled, [t](const Scheduled& s) { return s.fireTime <= t; });
}

void SimulatedSimpleNotifications::save() {
    if (file_.empty()) return;
    // Each entry also gets the constant large icon, which readFile() does not read back.
    json scheduled = json::array();
    for (const Scheduled& s : records_.scheduled)
        scheduled.push_back({{"id", s.id},
                             {"fireTime", SimulatedNotificationsFile::timeText(s.fireTime)},
                             {"title", s.title},
                             {"message", s.message},
                             {"smallIconColor", s.smallIconColor.toHex()},
                             {"smallIcon", iconName(s.smallIcon)},
                             {"largeIcon", applicationIcon}});
    json document = {{"nextId", records_.nextId}, {"scheduled", scheduled}};
    std::string error;
    // The game cancels and schedules its reminders again on every start, so a power cut
    // costs nothing a start does not rebuild; syncs here stalled the first frames of a run
    // (two for each of some ten calls).
    if (!SimulatedNotificationsFile::save(file_, document, error,
                                          SimulatedNotificationsFile::Durability::ProcessKill))
        Log::warning("notifications: cannot save the schedule: " + error);
}

}  // namespace engine
