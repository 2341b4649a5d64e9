/*
 * Keeps notification channels and scheduled notifications in records_ and mirrors them in one JSON
 * file. The constructor loads that file; the calls that change something lock mutex_, edit
 * records_ and end in save(), which writes at once or, with savedByFlush, marks unsaved_ for
 * flushSaves() or the destructor. Nothing is fired here: delivery is worked out from the clock, as
 * nextFire() tells whether a notification still has a time ahead. dropDelivered(), save() and
 * write() take no lock, so their callers must hold mutex_; the constructor may skip it because no
 * other thread has the object yet.
 */
#include "services/SimulatedNotifications.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/util/Log.h"
#include "services/SimulatedNotificationsFile.h"

namespace engine {
namespace {

using json = nlohmann::json;

// The nested braces become a JSON object because each inner pair starts with a string. The keys
// must stay the same as those channelFromJson() reads, or a saved channel loses fields on the next
// load.
json toJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", static_cast<int>(c.importance)},
            {"group", c.group},
            {"canBypassDoNotDisturb", c.canBypassDoNotDisturb},
            {"canShowBadge", c.canShowBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration}};
}

json toJson(const SimulatedNotifications::Scheduled& s) {
    const Notification& n = s.notification;
    json j = {{"id", s.id},
              {"channel", s.channelId},
              {"title", n.title},
              {"text", n.text},
              {"smallIcon", n.smallIcon},
              {"largeIcon", n.largeIcon},
              {"fireTime", SimulatedNotificationsFile::timeText(n.fireTime)},
              {"intentData", n.intentData},
              {"group", n.group},
              {"sortKey", n.sortKey},
              {"number", n.number},
              {"shouldAutoCancel", n.shouldAutoCancel},
              {"showTimestamp", n.showTimestamp}};
    // Left out for a one-shot notification. scheduledFromJson() goes by the key's presence, and a
    // null stored here would make its conversion throw.
    if (n.repeatInterval) j["repeatIntervalSeconds"] = n.repeatInterval->count();
    return j;
}

// Unlike json::value(), this treats an explicit null like a missing key. A value of the wrong type
// still throws, which readFile() turns into a malformed record.
template <class T>
T value(const json& j, const char* key, T fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    return it->get<T>();
}

NotificationChannel channelFromJson(const json& j) {
    NotificationChannel c;
    c.id = j.at("id").get<std::string>();
    c.name = value<std::string>(j, "name", "");
    c.description = value<std::string>(j, "description", "");
    int importance = value<int>(j, "importance", 3);
    // Checked before the cast so that the enum holds nothing outside 0 to 4. An importance of 5
    // rejects the whole file, not just this channel, since the exception ends readFile()'s loop.
    if (importance < 0 || importance > 4) throw std::out_of_range("importance");
    c.importance = static_cast<NotificationImportance>(importance);
    c.group = value<std::string>(j, "group", "");
    c.canBypassDoNotDisturb = value<bool>(j, "canBypassDoNotDisturb", false);
    c.canShowBadge = value<bool>(j, "canShowBadge", false);
    c.enableLights = value<bool>(j, "enableLights", false);
    c.enableVibration = value<bool>(j, "enableVibration", false);
    return c;
}

// The id, channel and fire time are required and throw when absent; the rest fall back, so a
// record with just those three still loads.
SimulatedNotifications::Scheduled scheduledFromJson(const json& j) {
    SimulatedNotifications::Scheduled s;
    s.id = j.at("id").get<int>();
    s.channelId = j.at("channel").get<std::string>();
    Notification& n = s.notification;
    n.title = value<std::string>(j, "title", "");
    n.text = value<std::string>(j, "text", "");
    n.smallIcon = value<std::string>(j, "smallIcon", "");
    n.largeIcon = value<std::string>(j, "largeIcon", "");
    auto fire = SimulatedNotificationsFile::parseTime(j.at("fireTime").get<std::string>());
    if (!fire) throw std::invalid_argument("fireTime");
    n.fireTime = *fire;
    if (j.contains("repeatIntervalSeconds"))
        n.repeatInterval = std::chrono::seconds(j.at("repeatIntervalSeconds").get<long long>());
    n.intentData = value<std::string>(j, "intentData", "");
    n.group = value<std::string>(j, "group", "");
    n.sortKey = value<std::string>(j, "sortKey", "");
    n.number = value<int>(j, "number", -1);
    n.shouldAutoCancel = value<bool>(j, "shouldAutoCancel", false);
    n.showTimestamp = value<bool>(j, "showTimestamp", false);
    return s;
}

}  // namespace

// The match is exact and case-sensitive: "Granted" gives nothing, and the caller decides what that
// means.
std::optional<SimulatedNotificationsOptions::Permission>
SimulatedNotificationsOptions::permissionNamed(std::string_view name) {
    if (name == "granted") return Permission::Granted;
    if (name == "grantedOnRequest") return Permission::GrantedOnRequest;
    if (name == "refused") return Permission::Refused;
    return std::nullopt;
}

// The class declares options_ before file_ and granted_, and members are initialised in that
// order, so both can read options_ after the argument was moved into it.
SimulatedNotifications::SimulatedNotifications(SimulatedNotificationsOptions options)
    : options_(std::move(options)),
      file_(options_.dataDirectory.empty() ? std::filesystem::path()
                                           : options_.dataDirectory / fileName),
      granted_(options_.permission == SimulatedNotificationsOptions::Permission::Granted) {
    if (file_.empty()) return;
    std::string error;
    if (auto records = readFile(file_, error)) {
        records_ = std::move(*records);
        // A one-shot notification whose time passed between runs goes here. The file still lists
        // it until the next save.
        dropDelivered();
        // A remembered answer counts unless the options already grant the permission: Granted wins
        // over a stored "refused", while a stored "granted" wins over Refused.
        if (records_.permissionGranted && !granted_) granted_ = *records_.permissionGranted;
    } else if (!error.empty()) {
        // A missing file leaves error empty and passes silently, as on a first run. The move
        // happens inside the message expression, so taking out the warning would take out the move
        // too.
        Log::warning(
            "notifications: " + error + "; starting with nothing scheduled" +
            (SimulatedNotificationsFile::moveAside(file_) ? " (old file kept aside)" : ""));
    }
}

// Just the post-notifications permission is simulated; any other name counts as held.
bool SimulatedNotifications::hasPermission(const std::string& permission) const {
    if (permission != postNotificationsPermission) return true;
    std::lock_guard lock(mutex_);
    return granted_;
}

void SimulatedNotifications::requestPermission(const std::string& permission) {
    if (permission != postNotificationsPermission) return;
    std::lock_guard lock(mutex_);
    // Counted before the early return, so a request that is already answered counts as well.
    ++permissionRequests_;
    // Already answered: the system does not ask again.
    if (records_.permissionGranted) return;
    // Granted stays true, GrantedOnRequest turns true and Refused stays false unless an earlier
    // run stored a yes. The outcome is stored as the answer, so later requests return early.
    granted_ = granted_ ||
               options_.permission == SimulatedNotificationsOptions::Permission::GrantedOnRequest;
    records_.permissionGranted = granted_;
    save();
}

bool SimulatedNotifications::permissionRefused() const {
    std::lock_guard lock(mutex_);
    // An empty optional does not equal false, so a player who was never asked has not refused. The
    // test of granted_ covers a stored refusal that the Granted option overrides.
    return !granted_ && records_.permissionGranted == false;
}

// Channels and nextId stay, so a cancelled notification's id is not handed out again.
void SimulatedNotifications::cancelAllNotifications() {
    std::lock_guard lock(mutex_);
    records_.scheduled.clear();
    save();
}

void SimulatedNotifications::registerNotificationChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) {
        Log::warning("notifications: a channel without an id is not registered");
        return;
    }
    std::lock_guard lock(mutex_);
    auto& list = records_.channels;
    // Registering a known id replaces that channel in place, so its position is kept and no second
    // entry is added.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.id == channel.id; });
    if (it != list.end()) {
        *it = channel;
    } else {
        list.push_back(channel);
    }
    save();
}

// Returns the new id, or -1 when the notification is dropped. A one-shot whose fire time has
// already passed still gets an id, but dropDelivered() removes it before the save.
int SimulatedNotifications::sendNotification(const Notification& notification,
                                             const std::string& channelId) {
    std::lock_guard lock(mutex_);
    auto& list = records_.channels;
    if (std::none_of(list.begin(), list.end(), [&](auto& c) { return c.id == channelId; })) {
        // The device drops what is sent on a channel it does not know.
        Log::warning("notifications: no channel \"" + channelId + "\", notification dropped");
        return -1;
    }
    if (notification.repeatInterval && notification.repeatInterval->count() <= 0) {
        Log::warning("notifications: a repeat interval must be positive, notification dropped");
        return -1;
    }
    // Taken after both checks, so a dropped notification uses up no id.
    const int id = records_.nextId++;
    records_.scheduled.push_back(Scheduled{id, channelId, notification});
    dropDelivered();
    save();
    return id;
}

// dropDelivered() calls this with mutex_ held, so a clock passed in the options must not call back
// into a method that locks it.
WallTime SimulatedNotifications::now() const {
    return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

std::vector<SimulatedNotifications::Scheduled> SimulatedNotifications::pending() const {
    const WallTime t = now();
    // Each copy is paired with its next fire time, because a repeating notification's own fireTime
    // is its first one and would sort it too early. The copies are sorted after the lock is
    // released.
    std::vector<std::pair<WallTime, Scheduled>> due;
    {
        std::lock_guard lock(mutex_);
        for (const Scheduled& s : records_.scheduled)
            if (auto fire = nextFire(s.notification, t)) due.emplace_back(*fire, s);
    }
    // Stable, so notifications due at the same moment keep the order in which they were scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Scheduled> out;
    out.reserve(due.size());
    for (auto& [fire, s] : due) out.push_back(std::move(s));
    return out;
}

std::vector<NotificationChannel> SimulatedNotifications::channels() const {
    std::lock_guard lock(mutex_);
    return records_.channels;
}

std::optional<NotificationChannel> SimulatedNotifications::channel(const std::string& id) const {
    std::lock_guard lock(mutex_);
    for (const auto& c : records_.channels)
        if (c.id == id) return c;
    return std::nullopt;
}

int SimulatedNotifications::permissionRequests() const {
    std::lock_guard lock(mutex_);
    return permissionRequests_;
}

std::filesystem::path SimulatedNotifications::recordFile() const {
    return file_;
}

// The result is strictly later than `after`; a one-shot due exactly then is done.
std::optional<WallTime> SimulatedNotifications::nextFire(const Notification& n, WallTime after) {
    if (n.fireTime > after) return n.fireTime;
    if (!n.repeatInterval || n.repeatInterval->count() <= 0) return std::nullopt;
    const auto interval = std::chrono::duration_cast<WallTime::duration>(*n.repeatInterval);
    // Whole periods gone by, plus one. With a fire time of 100 s, an interval of 60 s and `after`
    // at 230 s, 130 / 60 gives 2, so 3 periods lead to 280 s. At exactly 220 s the result is 280 s
    // too.
    const auto periods = (after - n.fireTime) / interval + 1;
    return n.fireTime + periods * interval;
}

// All or nothing: one bad record discards the records read before it. Past notifications are kept
// here; the constructor drops them.
std::optional<SimulatedNotifications::Records> SimulatedNotifications::readFile(
    const std::filesystem::path& file, std::string& error) {
    auto document = SimulatedNotificationsFile::load(file, error);
    if (!document) return std::nullopt;
    try {
        Records r;
        r.nextId = value<int>(*document, "nextId", 1);
        // Any text but "granted" reads as a refusal; a missing or non-text value means the player
        // has not been asked.
        if (auto p = document->find("permission"); p != document->end() && p->is_string())
            r.permissionGranted = p->get<std::string>() == "granted";
        for (const json& c : document->value("channels", json::array()))
            r.channels.push_back(channelFromJson(c));
        for (const json& s : document->value("scheduled", json::array())) {
            r.scheduled.push_back(scheduledFromJson(s));
            // Keeps new ids clear of stored ones even if nextId is missing or too low: a nextId of
            // 3 beside a notification with id 7 becomes 8.
            r.nextId = std::max(r.nextId, r.scheduled.back().id + 1);
        }
        return r;
    } catch (const std::exception& e) {
        error = file.string() + ": malformed record (" + e.what() + ")";
        return std::nullopt;
    }
}

void SimulatedNotifications::dropDelivered() {
    const WallTime t = now();
    // A notification with a positive repeat interval always has a next time, so it stays until it
    // is cancelled.
    std::erase_if(records_.scheduled,
                  [t](const Scheduled& s) { return !nextFire(s.notification, t); });
}

SimulatedNotifications::~SimulatedNotifications() {
    flushSaves();
}

void SimulatedNotifications::flushSaves() {
    std::lock_guard lock(mutex_);
    if (unsaved_) write();
}

void SimulatedNotifications::save() {
    if (file_.empty()) return;
    // A start schedules a week of reminders in one frame: one file write, not ten.
    if (options_.savedByFlush) {
        unsaved_ = true;
        return;
    }
    write();
}

void SimulatedNotifications::write() {
    // Cleared whatever the outcome: after a failed save, which is logged, the next write comes
    // with the next change.
    unsaved_ = false;
    // Starts as an array so that an empty list is written as [] and not as null.
    json channels = json::array();
    for (const auto& c : records_.channels) channels.push_back(toJson(c));
    json scheduled = json::array();
    for (const auto& s : records_.scheduled) scheduled.push_back(toJson(s));
    json document = {{"nextId", records_.nextId}, {"channels", channels}, {"scheduled", scheduled}};
    // Without an answer the key is left out, which readFile() reads as not yet asked.
    if (records_.permissionGranted)
        document["permission"] = *records_.permissionGranted ? "granted" : "refused";
    std::string error;
    // The game cancels and schedules its reminders again on every start, so a power cut
    // costs nothing a start does not rebuild; syncs here stalled the first frames of a run
    // (two for each of some ten calls).
    if (!SimulatedNotificationsFile::save(file_, document, error,
                                          SimulatedNotificationsFile::Durability::ProcessKill))
        Log::warning("notifications: cannot save the schedule: " + error);
}

}  // namespace engine
