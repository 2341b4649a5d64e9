/*
 * Counts and records start requests, then either leaves them unanswered or posts a completion to
 * the main-thread queue, which marks the client as initialised and calls back. The queued task
 * holds the shared state weakly, so once the object is destroyed a late completion does nothing
 * and its callback is not run. activateApp() takes effect only after the initialised flag is set.
 */
#include "services/SimulatedSocial.h"

#include <mutex>
#include <utility>

#include "engine/util/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "services/JsonLinesAppender.h"

namespace engine {

struct SimulatedSocial::State {
    explicit State(const SimulatedSocialOptions& options)
        : appId(options.appId),
          appender(options.dataDirectory.empty() ? std::filesystem::path()
                                                 : options.dataDirectory / fileName),
          unansweredStarts(options.startsThatNeverComplete),
          initialised(options.initialisedAtStart) {}

    void record(const char* type) {
        nlohmann::ordered_json line;
        line["type"] = type;
        line["appId"] = appId;
        appender.append(line);
    }

    const std::string appId;
    JsonLinesAppender appender;
    std::mutex mutex;  // unansweredStarts
    int unansweredStarts;
    std::atomic<bool> initialised;
    std::atomic<int> startRequests{0};
    std::atomic<int> activations{0};
    std::atomic<bool> warnedEarlyActivation{false};
};

SimulatedSocial::SimulatedSocial(SimulatedSocialOptions options)
    : state_(std::make_shared<State>(options)) {}

SimulatedSocial::~SimulatedSocial() = default;

bool SimulatedSocial::isInitialized() const {
    return state_->initialised.load();
}

void SimulatedSocial::initialise(std::function<void()> onInitialised) {
    State& s = *state_;
    s.startRequests.fetch_add(1);
    s.record("initialise");
    bool answered = !s.appId.empty();
    {
        std::lock_guard lock(s.mutex);
        // A count of 2 leaves two starts unanswered and answers the third; a negative count is not
        // decremented, so it lasts. Starts without an app id do not use up the count.
        if (answered && s.unansweredStarts != 0) {
            answered = false;
            if (s.unansweredStarts > 0) --s.unansweredStarts;
        }
    }
    if (!answered) return;
    std::weak_ptr<State> weak = state_;
    MainThreadQueue::post([weak, onInitialised = std::move(onInitialised)] {
        auto state = weak.lock();
        if (!state) return;
        // Several starts may be answered, but exchange() lets only the first completion write the
        // record. Each callback still runs.
        if (!state->initialised.exchange(true)) state->record("initialised");
        if (onInitialised) onInitialised();
    });
}

void SimulatedSocial::activateApp() {
    State& s = *state_;
    if (!s.initialised.load()) {
        // Warns once per object, however often the early call is repeated.
        if (!s.warnedEarlyActivation.exchange(true))
            Log::warning("social: app activation before the client started is ignored");
        return;
    }
    s.activations.fetch_add(1);
    s.record("activateApp");
}

int SimulatedSocial::startRequests() const {
    return state_->startRequests.load();
}

int SimulatedSocial::activations() const {
    return state_->activations.load();
}

std::filesystem::path SimulatedSocial::recordFile() const {
    return state_->appender.file();
}

}  // namespace engine
