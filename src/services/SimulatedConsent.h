#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/services/ConsentService.h"

namespace engine {

class SimulatedCallbackThread;

struct SimulatedConsentOptions {
    enum class Region {
        // Consent is required until the player has answered the form.
        EEA,
        // Consent is not required; no form.
        Other
    };

    // The choice is remembered in consent.json here; empty keeps it for this run only.
    std::filesystem::path dataDirectory;
    Region region = Region::EEA;
    // A request's debug geography applies only when its test devices list this id.
    std::string deviceHashedId = "SIMULATED-DEVICE";
    // Deliver completions from a thread of the service, as real SDKs do.
    bool callbacksOnWorkerThread = false;
    bool offline = false;
    // Consent-information updates never complete.
    bool updateNeverCompletes = false;
    double updateLatencySeconds = 0.3;
    double formLoadLatencySeconds = 0.3;

    // "EEA", or "other" (also "notEEA"); nothing for any other name.
    static std::optional<Region> regionNamed(std::string_view name);
};

// The consent service of the simulation. Its forms are drawn by a frontend and answered by the
// player, a script or a test through pendingForm() and the answer calls.
//
// The frame loop calls poll once per frame on the main thread; latencies count poll's real
// time. Completions run inside poll, or with callbacksOnWorkerThread on a thread of the
// service; an answer to a form completes at the next poll.
class SimulatedConsent final : public ConsentService {
public:
    static constexpr const char* fileName = "consent.json";

    enum class FormKind { Consent, PrivacyOptions };

    struct Decision {
        enum class Answer { Consent, DoNotConsent, Manage };
        Answer answer = Answer::Consent;
        bool personalisedAds = false;

        bool operator==(const Decision&) const = default;
    };

    explicit SimulatedConsent(SimulatedConsentOptions options = {});
    // Never from one of its own completions.
    ~SimulatedConsent() override;

    SimulatedConsent(const SimulatedConsent&) = delete;
    SimulatedConsent& operator=(const SimulatedConsent&) = delete;

    ConsentStatus consentStatus() const override;
    bool canRequestAds() const override;
    bool isConsentFormAvailable() const override;
    PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const override;
    bool personalDataConsent() const override;
    void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                  ConsentCompletion onUpdated) override;
    void loadConsentForm(FormLoadCompletion onLoaded) override;
    void loadAndShowConsentFormIfRequired(ConsentCompletion onDismissed) override;
    void showPrivacyOptionsForm(ConsentCompletion onDismissed) override;
    void reset() override;

    // Main thread, once per frame, with real seconds since start.
    void poll(double realTimeSeconds);
    // With callbacks on the worker thread: blocks until it has run everything poll gave it.
    void waitForCallbacks();
    std::optional<std::thread::id> callbackThreadId() const;

    // The form on screen, if any.
    std::optional<FormKind> pendingForm() const;
    // The player's answers; false when no form is on screen. The form's completion follows at
    // the next poll.
    bool answerConsent();
    bool answerDoNotConsent();
    // Through the form's "manage options" page: consents to some purposes, with or without
    // personalised advertising among them.
    bool answerManage(bool personalisedAds);
    // Leaves the privacy options form without changing anything; the consent form itself has
    // no way out but an answer, so this is false there.
    bool closeForm();

    // The next `count` calls of that kind fail with this error.
    void injectUpdateError(int code, std::string message, int count = 1);
    void injectFormLoadError(int code, std::string message, int count = 1);
    void injectFormShowError(int code, std::string message, int count = 1);
    void setOffline(bool offline);

    std::optional<Decision> decision() const;
    // The region the last update decided on (the debug geography of a test device wins).
    SimulatedConsentOptions::Region effectiveRegion() const;
    std::optional<ConsentRequestParameters> lastRequest() const;
    std::filesystem::path recordFile() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
    std::unique_ptr<SimulatedCallbackThread> callbackThread_;  // last: stops first
};

}  // namespace engine
