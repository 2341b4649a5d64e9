/*
 * Turns each analytics call into an AnalyticsEvent, checks it against the identifier rules, and
 * queues it in memory until the main thread commits the queue to an on-disk event store. The log
 * methods build the event and its list of problems, and enqueue then stamps it with id, session
 * and time; events logged before initialise are dropped. poll drives everything that depends on
 * time: the clock the timers read, the single delivery of remote configuration, and the periodic
 * flush. mutex_ guards the queue, timers, declared lists and remote values, while the store, the
 * listeners and the retry flags have no lock and belong to the main thread.
 */
#include "services/SimulatedAnalytics.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/util/Log.h"
#include "engine/util/RegularFile.h"
#include "services/AnalyticsEventStore.h"
#include "services/AnalyticsIdentifierRules.h"

namespace engine {
namespace {

using Service = AnalyticsService;

// The switch has no default, so a value cast from an int outside the enumerators falls through to
// nullptr. valueText relies on that nullptr to recognise unknown values; the other overloads of
// name follow the same contract.
const char* name(Service::ProgressionStatus status) {
    switch (status) {
        case Service::ProgressionStatus::Start:
            return "Start";
        case Service::ProgressionStatus::Complete:
            return "Complete";
        case Service::ProgressionStatus::Fail:
            return "Fail";
    }
    return nullptr;
}

const char* name(Service::ResourceFlow flow) {
    switch (flow) {
        case Service::ResourceFlow::Source:
            return "Source";
        case Service::ResourceFlow::Sink:
            return "Sink";
    }
    return nullptr;
}

const char* name(Service::AdAction action) {
    switch (action) {
        case Service::AdAction::Clicked:
            return "Clicked";
        case Service::AdAction::Show:
            return "Show";
        case Service::AdAction::FailedShow:
            return "FailedShow";
        case Service::AdAction::RewardReceived:
            return "RewardReceived";
        case Service::AdAction::Request:
            return "Request";
        case Service::AdAction::Loaded:
            return "Loaded";
    }
    return nullptr;
}

const char* name(Service::AdType type) {
    switch (type) {
        case Service::AdType::Video:
            return "Video";
        case Service::AdType::RewardedVideo:
            return "RewardedVideo";
        case Service::AdType::Playable:
            return "Playable";
        case Service::AdType::Interstitial:
            return "Interstitial";
        case Service::AdType::OfferWall:
            return "OfferWall";
        case Service::AdType::Banner:
            return "Banner";
    }
    return nullptr;
}

const char* name(Service::AdError error) {
    switch (error) {
        case Service::AdError::Undefined:
            return "Undefined";
        case Service::AdError::Unknown:
            return "Unknown";
        case Service::AdError::Offline:
            return "Offline";
        case Service::AdError::NoFill:
            return "NoFill";
        case Service::AdError::InternalError:
            return "InternalError";
        case Service::AdError::InvalidRequest:
            return "InvalidRequest";
        case Service::AdError::UnableToPrecache:
            return "UnableToPrecache";
    }
    return nullptr;
}

// The game hands over plain ints, so a value outside the set is kept as its number and flagged.
template <typename Enum>
std::string valueText(Enum value, const char* what, std::vector<std::string>& problems) {
    // The overload of name is picked by the enum type. For example, a status cast from 7 yields
    // the text "7" and adds the problem "status 7 unknown", so the event keeps the raw value
    // instead of losing it.
    if (const char* text = name(value)) return text;
    auto number = std::to_string(static_cast<int>(value));
    problems.push_back(std::string(what) + " " + number + " unknown");
    return number;
}

// The rule functions return an empty string when the identifier passes, so only a non-empty result
// becomes a problem, prefixed with the part of the event it concerns.
void check(std::vector<std::string>& problems, const char* what, std::string problem) {
    if (!problem.empty()) problems.push_back(std::string(what) + ": " + problem);
}

// Empty parts are skipped together with their colon: "Start", "world1", "", "level3" gives
// "Start:world1:level3". The result therefore does not show which part was empty; the event's
// separate fields do.
std::string joinPath(std::initializer_list<std::string_view> parts) {
    std::string path;
    for (auto part : parts) {
        if (part.empty()) continue;
        if (!path.empty()) path += ':';
        path += part;
    }
    return path;
}

// Wall-clock seconds since the Unix epoch, with a fraction. This clock can jump when the system
// time is changed, so it only stamps events; timers measure with now_ from poll instead.
double clientTimeNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

// The generator is seeded from the system's random source, so session and event ids differ from
// one run to the next.
SimulatedAnalytics::SimulatedAnalytics(SimulatedAnalyticsOptions options)
    : options_(std::move(options)), random_(std::random_device{}()) {}

// The last attempt to write. When flush fails it puts the events back in the queue, so whatever is
// still there afterwards has no further chance and is counted as lost.
SimulatedAnalytics::~SimulatedAnalytics() {
    flush();
    std::lock_guard lock(mutex_);
    if (!queue_.empty()) {
        Log::error("analytics: " + std::to_string(queue_.size()) +
                   " events could not be stored and are lost");
    }
}

// Uses random_, which mutex_ guards, but takes no lock itself: initialise and enqueue already hold
// the mutex when they call it, and locking a std::mutex twice on one thread is undefined
// behaviour.
std::string SimulatedAnalytics::newId() {
    // Random (version 4) UUID text.
    std::uint64_t high = random_();
    std::uint64_t low = random_();
    // Bits 12 to 15 of the high half become 4, the version digit: a low group of abcd turns into
    // 4bcd.
    high = (high & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;
    // The top two bits of the low half become binary 10, the variant, so the fourth group starts
    // with 8, 9, a or b: ffff turns into bfff.
    low = (low & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;
    // 32 hexadecimal digits, 4 hyphens and the terminating null make 37 characters.
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx",
                  static_cast<unsigned>(high >> 32), static_cast<unsigned>((high >> 16) & 0xffff),
                  static_cast<unsigned>(high & 0xffff), static_cast<unsigned>(low >> 48),
                  static_cast<unsigned long long>(low & 0xffffffffffffULL));
    return text;
}

// Replaces the whole list. Resource events are checked against the list as it stands when they are
// logged; events already queued are not checked again.
void SimulatedAnalytics::configureResourceCurrencies(std::vector<std::string> currencies) {
    std::lock_guard lock(mutex_);
    currencies_ = std::move(currencies);
}

void SimulatedAnalytics::configureResourceItemTypes(std::vector<std::string> itemTypes) {
    std::lock_guard lock(mutex_);
    itemTypes_ = std::move(itemTypes);
}

// May be called again to start a new session. The store and the remote configuration carry over:
// an open store is kept, and the configuration is requested only the first time.
void SimulatedAnalytics::initialise() {
    // The previous session's events belong to it; write them before the id changes.
    flush();
    std::string session;
    {
        // The id and the flag change under one lock, so a thread that finds initialised_ set in
        // enqueue also finds a session id. The flush above has to come before this lock because it
        // takes mutex_ itself.
        std::lock_guard lock(mutex_);
        sessionId_ = newId();
        session = sessionId_;
        initialised_ = true;
    }
    std::string error;
    // Opening here brings a store problem to light before the first event. Failure is not fatal,
    // since flush tries to open again. Success is not reported, because only a completed write
    // ends a failure streak.
    if (!openStore(error)) reportStore(false, error);
    Log::info("analytics: session " + session + " started");
    if (!remoteConfigRequested_) {
        remoteConfigRequested_ = true;
        if (options_.offline) Log::info("analytics: offline, remote configuration will not arrive");
    }
}

namespace {

// A store that can never be read again: kept aside for recovery, not retried forever.
bool damaged(const std::filesystem::path& file, const std::string& error) {
    // Decides from the file kind and the wording of the error. Any other failure, such as a locked
    // file or a full disk, may pass, so the file then stays in place and a later call tries again.
    return RegularFile::kind(file) == RegularFile::Kind::Other ||
           error.find("not a database") != std::string::npos ||
           error.find("malformed") != std::string::npos;
}

}  // namespace

// Returns true with store_ set, or false with the reason in error. The first pass tries the file
// as it is; if that shows damage, the file is moved aside and the second pass creates a new store.
// Once open, the store stays open for the life of this object.
bool SimulatedAnalytics::openStore(std::string& error) {
    if (store_) return true;
    const auto file = AnalyticsEventStore::fileIn(options_.dataDirectory);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // Thrown inside the try so that a non-regular file at this path takes the same route
            // through the catch and the damage test as a failed open.
            if (RegularFile::kind(file) == RegularFile::Kind::Other)
                throw AnalyticsEventStoreError(file.string() + " is not a regular file");
            store_ = std::make_unique<AnalyticsEventStore>(
                file, AnalyticsEventStore::OpenMode::CreateIfMissing);
            return true;
        } catch (const AnalyticsEventStoreError& e) {
            error = e.what();
        }
        // Gives up after the second pass, when the error does not mean damage, or when a file was
        // already moved aside earlier. The last condition limits recovery to one attempt per
        // object, so a disk that keeps failing does not move file after file.
        if (attempt > 0 || movedStoreAside_ || !damaged(file, error)) return false;
        movedStoreAside_ = true;
        std::string moved;
        // The database's side files move with it, because a leftover write-ahead log must not lie
        // beside a new database of the same name. Either may be absent, so the rename error is
        // ignored.
        for (const char* suffix : {"-wal", "-shm"}) {
            std::filesystem::path part = file.string() + suffix;
            std::filesystem::path aside = file.string() + ".unreadable" + suffix;
            std::error_code ec;
            std::filesystem::rename(part, aside, ec);
        }
        // A regular file is renamed, replacing an earlier ".unreadable" one. If it cannot be
        // moved, the function stops here, since a second open would meet the same damaged file.
        // Anything that is not a regular file is left to clearWay.
        if (RegularFile::kind(file) == RegularFile::Kind::Regular) {
            std::filesystem::path aside = file.string() + ".unreadable";
            std::error_code ec;
            std::filesystem::rename(file, aside, ec);
            if (ec) return false;
            moved = aside.string();
        } else if (!RegularFile::clearWay(file, moved)) {
            return false;
        }
        Log::warning("analytics: the event store was unreadable (" + error + "); moved to " +
                     moved + ", starting a new one");
    }
    return false;
}

void SimulatedAnalytics::reportStore(bool usable, const std::string& error) {
    // Once per failure streak: a broken disk would otherwise fill the log every frame.
    if (!usable && !storeFailing_) {
        Log::error("analytics: events not stored, kept for the next frame: " + error);
    }
    // Only changes of state are logged: fail, fail, success, success gives one error and then one
    // info line. The flag also makes poll retry without waiting for the commit interval.
    if (usable && storeFailing_) Log::info("analytics: event store usable again");
    storeFailing_ = !usable;
}

// Drops from the front, where the oldest events are: 10003 queued events lose the first 3. It
// returns the count instead of logging it, so callers can report after releasing mutex_.
std::size_t SimulatedAnalytics::trimQueue() {
    std::size_t dropped = 0;
    while (queue_.size() > maxQueuedEvents) {
        queue_.pop_front();
        ++dropped;
    }
    return dropped;
}

void SimulatedAnalytics::reportDropped(std::size_t dropped) {
    if (dropped == 0) return;
    Log::error("analytics: event queue full, " + std::to_string(dropped) +
               " oldest events dropped");
}

// Ids count up from 1 and are not reused, so a stale id cannot remove someone else's listener.
// Adding a listener after the configuration has arrived does not call it; isRemoteConfigReady
// tells the caller that case.
SimulatedAnalytics::ListenerId SimulatedAnalytics::addRemoteConfigListener(Listener listener) {
    ListenerId id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void SimulatedAnalytics::removeRemoteConfigListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// The common end of every log method, callable from any thread. Problems do not stop an event: a
// flagged one is queued like the others and also warned about.
void SimulatedAnalytics::enqueue(AnalyticsEvent event) {
    std::size_t dropped = 0;
    bool accepted = false;
    {
        // Stamping and queueing share one lock, so events from several threads stand in the queue
        // in the order they were stamped, and each carries the session current at that moment.
        std::lock_guard lock(mutex_);
        if (initialised_) {
            accepted = true;
            event.eventId = newId();
            event.sessionId = sessionId_;
            event.clientTime = clientTimeNow();
            // Copied rather than moved, because the warning below still reads the kind, identifier
            // and problems after the lock is released.
            queue_.push_back(event);
            dropped = trimQueue();
        }
    }
    if (!accepted) {
        Log::warning("analytics: " + event.kind + " event " + inQuotes(event.identifier) +
                     " before initialise, dropped");
        return;
    }
    if (event.flagged()) {
        std::string line = "analytics: " + event.kind + " event " + inQuotes(event.identifier) +
                           " would be refused by the server:";
        for (const auto& problem : event.problems) line += " " + problem + ";";
        // Each problem was added with a semicolon after it; this removes the last one, so "a; b;"
        // ends as "a; b".
        line.pop_back();
        Log::warning(line);
    }
    reportDropped(dropped);
}

void SimulatedAnalytics::logDesignEvent(std::string_view eventId) {
    AnalyticsEvent event;
    event.kind = "design";
    event.identifier = eventId;
    event.fields = {{"event_id", std::string(eventId)}};
    check(event.problems, "event id", AnalyticsIdentifierRules::checkDesignEventId(eventId));
    enqueue(std::move(event));
}

void SimulatedAnalytics::logProgressionEvent(ProgressionStatus status, std::string_view first,
                                             std::string_view second, std::string_view third,
                                             int score) {
    AnalyticsEvent event;
    event.kind = "progression";
    // Runs before the identifier is joined because both the identifier and the fields use its
    // text, which is the bare number for an unknown status.
    std::string statusText = valueText(status, "status", event.problems);
    event.identifier = joinPath({statusText, first, second, third});
    event.fields = {{"status", statusText},
                    {"progression01", std::string(first)},
                    {"progression02", std::string(second)},
                    {"progression03", std::string(third)},
                    {"score", score}};
    check(event.problems, "names",
          AnalyticsIdentifierRules::checkProgressionNames(first, second, third));
    enqueue(std::move(event));
}

void SimulatedAnalytics::logResourceEvent(ResourceFlow flow, std::string_view currency,
                                          float amount, std::string_view itemType,
                                          std::string_view itemId) {
    AnalyticsEvent event;
    event.kind = "resource";
    std::string flowText = valueText(flow, "flow", event.problems);
    event.identifier = joinPath({flowText, currency, itemType, itemId});
    event.fields = {{"flow", flowText},
                    {"currency", std::string(currency)},
                    {"amount", amount},
                    {"item_type", std::string(itemType)},
                    {"item_id", std::string(itemId)}};
    std::vector<std::string> declared, declaredItemTypes;
    {
        // The declared lists are copied so that the checks run without the lock, and so that the
        // mutex is free again when enqueue takes it.
        std::lock_guard lock(mutex_);
        declared = currencies_;
        declaredItemTypes = itemTypes_;
    }
    check(event.problems, "currency",
          AnalyticsIdentifierRules::checkResourceCurrency(currency, declared));
    // Catches NaN and both infinities. The event is flagged but still queued; the sign and size of
    // a finite amount are not checked here.
    if (!std::isfinite(amount)) event.problems.push_back("amount: not a finite number");
    check(event.problems, "item type",
          AnalyticsIdentifierRules::checkResourceItemType(itemType, declaredItemTypes));
    check(event.problems, "item id", AnalyticsIdentifierRules::checkName(itemId));
    enqueue(std::move(event));
}

void SimulatedAnalytics::logAdEvent(AdAction action, AdType type, std::string_view network,
                                    std::string_view placement) {
    AnalyticsEvent event;
    event.kind = "ad";
    std::string actionText = valueText(action, "action", event.problems);
    std::string typeText = valueText(type, "type", event.problems);
    // Joined by hand instead of with joinPath, so an empty placement stays visible as a trailing
    // colon, as in "Show:Video:".
    event.identifier = actionText + ":" + typeText + ":" + std::string(placement);
    event.fields = {{"action", actionText},
                    {"type", typeText},
                    {"network", std::string(network)},
                    {"placement", std::string(placement)}};
    check(event.problems, "placement", AnalyticsIdentifierRules::checkAdPlacement(placement));
    enqueue(std::move(event));
}

void SimulatedAnalytics::logAdEventWithError(AdAction action, AdType type, std::string_view network,
                                             std::string_view placement, AdError error) {
    AnalyticsEvent event;
    event.kind = "ad";
    std::string actionText = valueText(action, "action", event.problems);
    std::string typeText = valueText(type, "type", event.problems);
    std::string errorText = valueText(error, "error", event.problems);
    // The error comes last, after the placement: "FailedShow:Interstitial:menu:NoFill". An empty
    // placement leaves two colons in a row, so the error stays in fourth position.
    event.identifier = actionText + ":" + typeText + ":" + std::string(placement) + ":" + errorText;
    event.fields = {{"action", actionText},
                    {"type", typeText},
                    {"network", std::string(network)},
                    {"placement", std::string(placement)},
                    {"error", errorText}};
    check(event.problems, "placement", AnalyticsIdentifierRules::checkAdPlacement(placement));
    enqueue(std::move(event));
}

void SimulatedAnalytics::logBusinessEvent(std::string_view currency, int amount,
                                          std::string_view itemType, std::string_view itemId,
                                          std::string_view cartType, std::string_view receipt,
                                          std::string_view signature) {
    AnalyticsEvent event;
    event.kind = "business";
    // Only currency, item type and item id form the identifier. The amount, cart type, receipt and
    // signature are kept in the fields alone, and of these only the cart type is checked.
    event.identifier = joinPath({currency, itemType, itemId});
    event.fields = {{"currency", std::string(currency)},  {"amount", amount},
                    {"item_type", std::string(itemType)}, {"item_id", std::string(itemId)},
                    {"cart_type", std::string(cartType)}, {"receipt", std::string(receipt)},
                    {"signature", std::string(signature)}};
    check(event.problems, "currency", AnalyticsIdentifierRules::checkBusinessCurrency(currency));
    check(event.problems, "item type", AnalyticsIdentifierRules::checkName(itemType));
    check(event.problems, "item id", AnalyticsIdentifierRules::checkName(itemId));
    check(event.problems, "cart type", AnalyticsIdentifierRules::checkCartType(cartType));
    enqueue(std::move(event));
}

void SimulatedAnalytics::startTimer(std::string_view name) {
    std::lock_guard lock(mutex_);
    // Starting a name that already exists restarts it from zero, even when it was paused. Time is
    // that of the latest poll, so a timer started and stopped between two polls measures 0.
    timers_[std::string(name)] = Timer{now_, 0.0, false};
}

void SimulatedAnalytics::pauseTimer(std::string_view name) {
    std::unique_lock lock(mutex_);
    auto it = timers_.find(std::string(name));
    if (it == timers_.end()) {
        // Released first so that the warning is written without holding up threads that log
        // events.
        lock.unlock();
        Log::warning("analytics: pause of unknown timer " + inQuotes(name));
        return;
    }
    // Pausing twice must not add the same stretch again, since startedAt is left unchanged by a
    // pause.
    if (it->second.paused) return;
    it->second.accumulated += now_ - it->second.startedAt;
    it->second.paused = true;
}

void SimulatedAnalytics::resumeTimer(std::string_view name) {
    std::unique_lock lock(mutex_);
    auto it = timers_.find(std::string(name));
    if (it == timers_.end()) {
        lock.unlock();
        Log::warning("analytics: resume of unknown timer " + inQuotes(name));
        return;
    }
    // Resuming a running timer does nothing; resetting startedAt here would discard the time since
    // its last start.
    if (!it->second.paused) return;
    it->second.startedAt = now_;
    it->second.paused = false;
}

std::optional<std::int64_t> SimulatedAnalytics::stopTimer(std::string_view name) {
    std::unique_lock lock(mutex_);
    auto it = timers_.find(std::string(name));
    if (it == timers_.end()) {
        lock.unlock();
        Log::warning("analytics: stop of unknown timer " + inQuotes(name));
        return std::nullopt;
    }
    const Timer& timer = it->second;
    // Finished stretches plus the running one, if any. Started at 10.0, paused at 12.5, resumed at
    // 20.0 and stopped at 21.25 gives 2.5 + 1.25 = 3.75 seconds, returned as 3750 milliseconds.
    // This must be computed before the erase, because timer refers to the map entry.
    double seconds = timer.accumulated + (timer.paused ? 0.0 : now_ - timer.startedAt);
    timers_.erase(it);
    return static_cast<std::int64_t>(std::llround(seconds * 1000.0));
}

std::string SimulatedAnalytics::getRemoteValue(std::string_view key,
                                               std::string_view defaultValue) {
    std::lock_guard lock(mutex_);
    // The map's transparent comparison allows the lookup without building a std::string. The value
    // is returned as a copy, because a delivery on the main thread may replace the map once the
    // lock is released.
    auto it = remoteValues_.find(key);
    return it == remoteValues_.end() ? std::string(defaultValue) : it->second;
}

void SimulatedAnalytics::poll(double realTimeSeconds) {
    {
        // Set before the listeners run, so timers they start or stop use this poll's time.
        std::lock_guard lock(mutex_);
        now_ = realTimeSeconds;
    }
    if (remoteConfigRequested_ && !remoteConfigDelivered_ && !options_.offline) {
        // Counted from the first frame end after initialise, so it never arrives early.
        if (!requestedAt_) requestedAt_ = realTimeSeconds;
        // With the default delay of 1.5 and a first poll at 20.0, delivery happens at the first
        // poll at or after 21.5.
        if (realTimeSeconds - *requestedAt_ >= options_.remoteConfigDelaySeconds) {
            deliverRemoteConfig();
        }
    }
    // After the listeners, so what they log goes with this commit. A commit that fails keeps
    // its events and is tried again at the next poll.
    if (!lastCommitAt_) lastCommitAt_ = realTimeSeconds;
    // The first poll only starts the interval: at 10.0 nothing is written, and the first commit
    // comes at 11.0 or later. While the store is failing the interval is skipped and every poll
    // retries.
    if (realTimeSeconds - *lastCommitAt_ < commitIntervalSeconds && !storeFailing_) return;
    lastCommitAt_ = realTimeSeconds;
    flush();
}

SimulatedAnalytics::RemoteValues SimulatedAnalytics::remoteConfigValues(const std::string& text,
                                                                       const std::string& source) {
    RemoteValues values;
    // The false argument turns parse exceptions off; malformed text gives a discarded value, which
    // is not an object and so ends in the same warning as an array or a number.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::warning("analytics: remote configuration " + source +
                     " is not a JSON object of key to text; the server knows no keys");
        return values;
    }
    // Values are not converted: {"speed": "2", "lives": 3} keeps speed and leaves out lives with a
    // warning. One bad key does not affect the rest.
    for (const auto& [key, value] : json.items()) {
        if (value.is_string())
            values[key] = value.get<std::string>();
        else
            Log::warning("analytics: remote configuration key " + inQuotes(key) +
                         " is not text, ignored");
    }
    return values;
}

void SimulatedAnalytics::deliverRemoteConfig() {
    // Set first and kept even if reading fails, so the file is tried once and a listener that
    // calls poll cannot start a second delivery.
    remoteConfigDelivered_ = true;
    RemoteValues values;
    const auto& file = options_.remoteConfigFile;
    if (!file.empty()) {
        std::string readError;
        if (auto text = RegularFile::read(file, 4u << 20, readError))
            values = remoteConfigValues(*text, file.string());
        else
            Log::warning("analytics: remote configuration " + readError +
                         "; the server knows no keys");
    }
    std::size_t count = values.size();
    {
        std::lock_guard lock(mutex_);
        remoteValues_ = std::move(values);
    }
    // Raised only after the values are in place, so a thread that sees it set already reads the
    // new configuration. An unreadable or absent file also counts as an answer, with no keys.
    remoteConfigReady_.store(true);
    Log::info("analytics: remote configuration arrived with " + std::to_string(count) + " keys");
    // A listener may add or remove listeners; those changes apply from the next delivery.
    auto listeners = listeners_;
    // Called without mutex_ held, so a listener may read remote values or log events, both of
    // which take that lock.
    for (auto& [id, listener] : listeners) {
        if (listener) listener();
    }
}

// Moves the queue out under the lock and writes with the lock released, so threads that log are
// not held up by the disk. An empty queue returns before the store is touched and leaves the
// failure state as it was.
std::vector<std::string> SimulatedAnalytics::flush() {
    std::vector<AnalyticsEvent> batch;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return {};
        batch.assign(std::make_move_iterator(queue_.begin()),
                     std::make_move_iterator(queue_.end()));
        queue_.clear();
    }
    std::string error;
    // The order matters: store_ may be null until openStore has succeeded.
    bool stored = openStore(error) && store_->append(batch, &error);
    reportStore(stored, error);
    if (!stored) {
        std::size_t dropped = 0;
        {
            std::lock_guard lock(mutex_);
            // Back in front of anything logged meanwhile, so the order holds.
            queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin()),
                          std::make_move_iterator(batch.end()));
            dropped = trimQueue();
        }
        reportDropped(dropped);
        return {};
    }
    std::vector<std::string> ids;
    ids.reserve(batch.size());
    // Ids come back in the order the events were logged. They can be moved out because the batch
    // is not used again.
    for (auto& event : batch) ids.push_back(std::move(event.eventId));
    return ids;
}

std::string SimulatedAnalytics::sessionId() const {
    std::lock_guard lock(mutex_);
    return sessionId_;
}

std::size_t SimulatedAnalytics::queuedEvents() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

// Computed from the options alone, so it is valid before the store is opened and does not mean
// that the file exists.
std::filesystem::path SimulatedAnalytics::storeFile() const {
    return AnalyticsEventStore::fileIn(options_.dataDirectory);
}

}  // namespace engine
