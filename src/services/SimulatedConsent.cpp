/*
 * Plays a consent service on a clock that moves only in poll(). Requests queue timed work; poll()
 * runs what is due, on its caller's thread or on the callback thread. An update settles the status
 * and whether a form exists, a shown form waits in Impl until one of the answer methods closes it,
 * and its callback then goes through the same queue. Impl's mutex guards the changing state and is
 * released before the game's callbacks run. The player's decision is written to a file and read
 * back at construction.
 */
#include "services/SimulatedConsent.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/util/Log.h"
#include "services/SimulatedCallbackThread.h"
#include "services/SimulatedConsentForm.h"
#include "services/SimulatedNotificationsFile.h"

namespace engine {
namespace {

using Region = SimulatedConsentOptions::Region;
using Answer = SimulatedConsent::Decision::Answer;

// These names are what the record file holds, used for both writing and reading. A new Answer
// needs a row here, and a renamed one makes decisions saved under the old name unreadable.
constexpr std::pair<const char*, Answer> kAnswerNames[] = {
    {"consent", Answer::Consent},
    {"doNotConsent", Answer::DoNotConsent},
    {"manage", Answer::Manage},
};

const char* answerName(Answer a) {
    for (const auto& [name, value] : kAnswerNames)
        if (value == a) return name;
    return "consent";
}

std::optional<Answer> answerNamed(const std::string& name) {
    for (const auto& [n, value] : kAnswerNames)
        if (name == n) return value;
    return std::nullopt;
}

// A failure armed by a test or script, used up one call at a time.
struct InjectedError {
    int count = 0;
    ConsentError error;

    // With count 2 the first two calls return the error and the third returns nothing. A count of
    // zero or less means no failure is armed.
    std::optional<ConsentError> take() {
        if (count <= 0) return std::nullopt;
        --count;
        return error;
    }
};

}  // namespace

// Matching is exact: "EEA" is known, "eea" gives nullopt, and the caller decides what that means.
std::optional<Region> SimulatedConsentOptions::regionNamed(std::string_view name) {
    if (name == "EEA") return Region::EEA;
    if (name == "other" || name == "notEEA") return Region::Other;
    return std::nullopt;
}

// Held by shared_ptr so that forms given to the game can point to it weakly and notice when the
// service is gone.
struct SimulatedConsent::Impl {
    // "at" is a time on the clock of poll(), and "order" settles which of two items due at the
    // same time goes first.
    struct Due {
        double at;
        std::uint64_t order;
        std::function<void()> work;
    };
    // The form on screen and the callback owed to whoever asked for it; empty when no form is up.
    struct Showing {
        FormKind kind;
        ConsentCompletion onDismissed;
    };

    explicit Impl(SimulatedConsentOptions o)
        : options(std::move(o)),
          file(options.dataDirectory.empty() ? std::filesystem::path()
                                             : options.dataDirectory / fileName),
          region(options.region),
          offline(options.offline) {}

    const SimulatedConsentOptions options;
    const std::filesystem::path file;

    mutable std::mutex mutex;
    double now = 0;
    std::uint64_t nextOrder = 0;
    std::vector<Due> due;

    ConsentStatus status = ConsentStatus::Unknown;
    bool formAvailable = false;
    PrivacyOptionsRequirementStatus privacy = PrivacyOptionsRequirementStatus::Unknown;
    // Begins as the configured region and is settled again by each applied update.
    Region region;
    bool offline;
    bool underAge = false;
    std::optional<Decision> decision;
    std::optional<ConsentRequestParameters> lastRequest;
    std::optional<Showing> showing;
    InjectedError updateError;
    InjectedError loadError;
    InjectedError showError;

    // The rest run with the mutex held.

    void later(double delay, std::function<void()> work) {
        // With now at 10 and a delay of 0.5 the work is due at 10.5 and runs in the first poll()
        // that reaches that time.
        due.push_back({now + delay, nextOrder++, std::move(work)});
    }

    void complete(double delay, ConsentCompletion done, std::optional<ConsentError> error) {
        // An empty callback queues nothing. Otherwise even a delay of 0 waits for a later poll(),
        // so the game is not called back from inside its own call.
        if (!done) return;
        later(delay, [done = std::move(done), error = std::move(error)] { done(error); });
    }

    void load() {
        // Runs from the constructor, before another thread can reach this object, which is why no
        // lock is taken there.
        if (file.empty()) return;
        std::string error;
        auto document = SimulatedNotificationsFile::load(file, error);
        if (!document) {
            if (!error.empty())
                Log::warning(
                    "consent: " + error + "; the player will be asked again" +
                    (SimulatedNotificationsFile::moveAside(file) ? " (old file kept aside)" : ""));
            return;
        }
        auto it = document->find("decision");
        // A null decision, as persist() writes after a reset, is not a string and so counts as no
        // decision.
        if (it == document->end() || !it->is_string()) return;
        auto answer = answerNamed(it->get<std::string>());
        if (!answer) return;
        auto personalised = document->find("personalisedAds");
        // Without a usable personalisedAds flag the answer decides: "doNotConsent" gives false,
        // "consent" and "manage" give true.
        decision = Decision{*answer, personalised != document->end() && personalised->is_boolean()
                                         ? personalised->get<bool>()
                                         : *answer != Answer::DoNotConsent};
        // The service remembers its last status until it next asks its server.
        status = ConsentStatus::Obtained;
    }

    void persist() const {
        if (file.empty()) return;
        nlohmann::json document = nlohmann::json::object();
        if (decision) {
            document["decision"] = answerName(decision->answer);
            document["personalisedAds"] = decision->personalisedAds;
        } else {
            // Null is written over the earlier choice, so a reset also holds after a restart.
            document["decision"] = nullptr;
        }
        std::string error;
        // A failed save is only logged; the decision in memory stays valid for this run.
        if (!SimulatedNotificationsFile::save(file, document, error))
            Log::warning("consent: cannot remember the player's choice: " + error);
    }

    void applyUpdate(const ConsentRequestParameters& p) {
        // Starts again from the configured region, so a debug geography from an earlier request
        // does not linger.
        region = options.region;
        const auto& debug = p.debugSettings;
        const auto& ids = debug.testDeviceHashedIds;
        // The override needs both a debug geography and this device's id in the test list. Any
        // enabled geography other than EEA then counts as Other.
        if (debug.debugGeography != DebugGeography::Disabled &&
            std::find(ids.begin(), ids.end(), options.deviceHashedId) != ids.end())
            region = debug.debugGeography == DebugGeography::EEA ? Region::EEA : Region::Other;
        // Kept for personalDataConsent(), which must tell an under-age player from one outside the
        // region.
        underAge = p.tagForUnderAgeOfConsent;
        // The stored decision is left alone here, so a later update that finds the player in the
        // EEA and of age goes straight to Obtained.
        if (region == Region::Other || p.tagForUnderAgeOfConsent) {
            // Under age, nobody may be asked: only limited advertising, and nothing to show.
            status = ConsentStatus::NotRequired;
            formAvailable = false;
            privacy = PrivacyOptionsRequirementStatus::NotRequired;
            return;
        }
        // A player who has already decided is not asked again, but the form and the privacy
        // options stay available so the choice can be changed.
        status = decision ? ConsentStatus::Obtained : ConsentStatus::Required;
        formAvailable = true;
        privacy = PrivacyOptionsRequirementStatus::Required;
    }

    void showForm(FormKind kind, ConsentCompletion done) {
        // An armed show error is used up before the check for another form, so it is reported even
        // while one is on screen.
        if (auto error = showError.take()) return complete(0, std::move(done), error);
        if (showing)
            return complete(0, std::move(done),
                            ConsentError{ConsentError::invalidOperation,
                                         "another consent form is already on screen"});
        showing = Showing{kind, std::move(done)};
    }

    bool answer(std::optional<Decision> d) {
        if (!showing) return false;
        // The first consent form cannot be closed without a decision. The privacy options form
        // can, and then the earlier decision and the file stay as they were.
        if (!d && showing->kind == FormKind::Consent) return false;
        if (d) {
            decision = d;
            status = ConsentStatus::Obtained;
            privacy = PrivacyOptionsRequirementStatus::Required;
            persist();
        }
        // Moved out before the reset, which would destroy the callback along with the form.
        ConsentCompletion done = std::move(showing->onDismissed);
        showing.reset();
        complete(0, std::move(done), std::nullopt);
        return true;
    }

    std::optional<ConsentError> loadFailure() {
        // An armed error goes before the offline check: with count 1 while offline, the first load
        // reports the armed error and the next one the missing network.
        if (auto error = loadError.take()) return error;
        if (offline) return ConsentError{ConsentError::internetError, "no network connection"};
        return std::nullopt;
    }

    std::shared_ptr<ConsentForm> makeForm(const std::shared_ptr<Impl>& self) {
        // Weak, so a form the game keeps does not keep the service's state alive.
        std::weak_ptr<Impl> weak = self;
        return std::make_shared<SimulatedConsentForm>(
            [weak](bool alreadyShown, ConsentCompletion done) {
                auto impl = weak.lock();
                if (!impl) return;  // the service is gone: nothing will ever answer
                std::lock_guard lock(impl->mutex);
                // A second show() gets an error through the queue and leaves the form on screen,
                // if there is one, untouched.
                if (alreadyShown)
                    return impl->complete(0, std::move(done),
                                          ConsentError{ConsentError::invalidOperation,
                                                       "a consent form can be shown only once"});
                impl->showForm(FormKind::Consent, std::move(done));
            });
    }
};

SimulatedConsent::SimulatedConsent(SimulatedConsentOptions options)
    : impl_(std::make_shared<Impl>(std::move(options))) {
    // Comes before the thread exists, and makes a remembered decision count from the first status
    // query.
    impl_->load();
    if (impl_->options.callbacksOnWorkerThread)
        callbackThread_ = std::make_unique<SimulatedCallbackThread>();
}

SimulatedConsent::~SimulatedConsent() {
    // Joins the thread while impl_ still exists, because queued work refers to the state by plain
    // reference.
    callbackThread_.reset();
}

ConsentStatus SimulatedConsent::consentStatus() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->status;
}

bool SimulatedConsent::canRequestAds() const {
    std::lock_guard lock(impl_->mutex);
    // True right after a start with a remembered decision, before any update has been requested.
    return impl_->status == ConsentStatus::Obtained || impl_->status == ConsentStatus::NotRequired;
}

bool SimulatedConsent::isConsentFormAvailable() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->formAvailable;
}

PrivacyOptionsRequirementStatus SimulatedConsent::privacyOptionsRequirementStatus() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->privacy;
}

bool SimulatedConsent::personalDataConsent() const {
    std::lock_guard lock(impl_->mutex);
    const Impl& s = *impl_;
    // Here no question was needed, so the answer is yes unless the last applied update tagged the
    // player as under age. After "doNotConsent", by contrast, canRequestAds() is true and this is
    // false.
    if (s.status == ConsentStatus::NotRequired) return !s.underAge;
    return s.status == ConsentStatus::Obtained && s.decision && s.decision->personalisedAds;
}

void SimulatedConsent::requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                                ConsentCompletion onUpdated) {
    Impl& s = *impl_;
    std::lock_guard lock(s.mutex);
    // Noted before any of the exits below, so lastRequest() also shows requests that fail or never
    // complete.
    s.lastRequest = parameters;
    // The callback is dropped without being called, which lets a caller's own timeout be tried
    // out.
    if (s.options.updateNeverCompletes) return;
    if (auto error = s.updateError.take())
        return s.complete(s.options.updateLatencySeconds, std::move(onUpdated), error);
    // Success or failure is settled now, not when the latency has passed: going offline after this
    // call does not fail the update.
    if (s.offline)
        return s.complete(s.options.updateLatencySeconds, std::move(onUpdated),
                          ConsentError{ConsentError::internetError, "no network connection"});
    s.later(s.options.updateLatencySeconds, [&s, parameters, done = std::move(onUpdated)] {
        {
            std::lock_guard inner(s.mutex);
            s.applyUpdate(parameters);
        }
        // Called after the inner lock has ended, since the callback may ask this service for the
        // new status and would otherwise block on the mutex.
        if (done) done(std::nullopt);
    });
}

void SimulatedConsent::loadConsentForm(FormLoadCompletion onLoaded) {
    Impl& s = *impl_;
    std::lock_guard lock(s.mutex);
    s.later(s.options.formLoadLatencySeconds,
            [&s, self = std::weak_ptr<Impl>(impl_), done = std::move(onLoaded)] {
                std::shared_ptr<ConsentForm> form;
                std::optional<ConsentError> error;
                {
                    std::lock_guard inner(s.mutex);
                    // Unlike an update, a load is judged when it falls due, so a connection lost
                    // or a reset made in the meantime counts.
                    error = s.loadFailure();
                    if (!error && !s.formAvailable)
                        error = ConsentError{ConsentError::invalidOperation,
                                             "no consent form is available"};
                    if (!error) form = s.makeForm(self.lock());
                }
                if (done) done(std::move(form), std::move(error));
            });
}

void SimulatedConsent::loadAndShowConsentFormIfRequired(ConsentCompletion onDismissed) {
    Impl& s = *impl_;
    std::lock_guard lock(s.mutex);
    // An Unknown status also ends here, without an error and without a form; an update has to have
    // found that consent is Required first.
    if (s.status != ConsentStatus::Required) return s.complete(0, std::move(onDismissed), {});
    // Mutable, because the callback is moved out of the lambda into the shown form.
    s.later(s.options.formLoadLatencySeconds, [&s, done = std::move(onDismissed)]() mutable {
        std::optional<ConsentError> error;
        {
            std::lock_guard inner(s.mutex);
            error = s.loadFailure();
            // On success the callback is not run here: it stays with the form until an answer
            // closes it.
            if (!error) return s.showForm(FormKind::Consent, std::move(done));
        }
        if (done) done(error);
    });
}

void SimulatedConsent::showPrivacyOptionsForm(ConsentCompletion onDismissed) {
    Impl& s = *impl_;
    std::lock_guard lock(s.mutex);
    // The requirement is Unknown until an update has been applied, so a decision remembered from
    // the last run is not enough to open this form.
    if (s.privacy != PrivacyOptionsRequirementStatus::Required)
        return s.complete(0, std::move(onDismissed),
                          ConsentError{ConsentError::invalidOperation,
                                       "privacy options are not required for this player"});
    s.later(s.options.formLoadLatencySeconds, [&s, done = std::move(onDismissed)]() mutable {
        std::optional<ConsentError> error;
        {
            std::lock_guard inner(s.mutex);
            error = s.loadFailure();
            if (!error) return s.showForm(FormKind::PrivacyOptions, std::move(done));
        }
        if (done) done(error);
    });
}

void SimulatedConsent::reset() {
    std::lock_guard lock(impl_->mutex);
    // Takes the player back to before the first update: ads may not be requested until a new one
    // settles the status. Region and the under-age tag keep their values until then.
    impl_->decision.reset();
    impl_->status = ConsentStatus::Unknown;
    impl_->formAvailable = false;
    impl_->privacy = PrivacyOptionsRequirementStatus::Unknown;
    impl_->persist();
}

void SimulatedConsent::poll(double realTimeSeconds) {
    // Due work is moved out under the lock and run after it, because the work takes the mutex
    // itself. Anything it queues waits for the next poll().
    std::vector<Impl::Due> ready;
    {
        std::lock_guard lock(impl_->mutex);
        // The clock never runs backwards: after 12, a call with 11 leaves it at 12.
        impl_->now = std::max(impl_->now, realTimeSeconds);
        auto& due = impl_->due;
        // Puts the work that is not yet due in front, so the due tail can be moved out and erased
        // in one piece.
        auto split = std::stable_partition(
            due.begin(), due.end(), [t = impl_->now](const Impl::Due& d) { return d.at > t; });
        ready.assign(std::make_move_iterator(split), std::make_move_iterator(due.end()));
        due.erase(split, due.end());
    }
    // Earliest first, and in the order of posting for equal times: items 5 and 3, both due at 1.0,
    // run as 3, then 5.
    std::sort(ready.begin(), ready.end(), [](const Impl::Due& a, const Impl::Due& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    for (Impl::Due& d : ready) {
        if (callbackThread_) {
            callbackThread_->post(std::move(d.work));
        } else {
            d.work();
        }
    }
}

void SimulatedConsent::waitForCallbacks() {
    // Covers work that poll() has already handed over, not work still waiting for its time.
    // Without a callback thread there is nothing to wait for.
    if (callbackThread_) callbackThread_->waitUntilIdle();
}

std::optional<std::thread::id> SimulatedConsent::callbackThreadId() const {
    // No id means callbacks run on whichever thread calls poll().
    if (!callbackThread_) return std::nullopt;
    return callbackThread_->id();
}

std::optional<SimulatedConsent::FormKind> SimulatedConsent::pendingForm() const {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->showing) return std::nullopt;
    return impl_->showing->kind;
}

bool SimulatedConsent::answerConsent() {
    std::lock_guard lock(impl_->mutex);
    // False when no form is on screen, as for the other answers; otherwise the decision is saved
    // at once and the form's callback follows in a later poll().
    return impl_->answer(Decision{Decision::Answer::Consent, true});
}

bool SimulatedConsent::answerDoNotConsent() {
    std::lock_guard lock(impl_->mutex);
    return impl_->answer(Decision{Decision::Answer::DoNotConsent, false});
}

bool SimulatedConsent::answerManage(bool personalisedAds) {
    std::lock_guard lock(impl_->mutex);
    return impl_->answer(Decision{Decision::Answer::Manage, personalisedAds});
}

bool SimulatedConsent::closeForm() {
    std::lock_guard lock(impl_->mutex);
    // Succeeds for a privacy options form alone.
    return impl_->answer(std::nullopt);
}

void SimulatedConsent::injectUpdateError(int code, std::string message, int count) {
    std::lock_guard lock(impl_->mutex);
    // Replaces an error armed earlier along with its remaining count. It is used up when an update
    // is requested, not when it completes.
    impl_->updateError = {count, ConsentError{code, std::move(message)}};
}

void SimulatedConsent::injectFormLoadError(int code, std::string message, int count) {
    std::lock_guard lock(impl_->mutex);
    impl_->loadError = {count, ConsentError{code, std::move(message)}};
}

void SimulatedConsent::injectFormShowError(int code, std::string message, int count) {
    std::lock_guard lock(impl_->mutex);
    // Used up when a form is about to go on screen, after its load has succeeded.
    impl_->showError = {count, ConsentError{code, std::move(message)}};
}

void SimulatedConsent::setOffline(bool offline) {
    std::lock_guard lock(impl_->mutex);
    impl_->offline = offline;
}

std::optional<SimulatedConsent::Decision> SimulatedConsent::decision() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->decision;
}

SimulatedConsentOptions::Region SimulatedConsent::effectiveRegion() const {
    std::lock_guard lock(impl_->mutex);
    // The region the last applied update settled on, debug geography included; before that, the
    // configured one.
    return impl_->region;
}

std::optional<ConsentRequestParameters> SimulatedConsent::lastRequest() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lastRequest;
}

std::filesystem::path SimulatedConsent::recordFile() const {
    // Needs no lock, as the path is const from construction on.
    return impl_->file;
}

}  // namespace engine
