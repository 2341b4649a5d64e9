#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The service's consent status numbers; the game passes them on as plain ints.
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

enum class PrivacyOptionsRequirementStatus { Unknown = 0, NotRequired = 1, Required = 2 };

// Where a test device pretends to be.
enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    // The debug geography applies only on these devices.
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

struct ConsentError {
    // The service's codes.
    static constexpr int internalError = 1;
    static constexpr int internetError = 2;
    static constexpr int invalidOperation = 3;
    static constexpr int timeout = 4;

    int code = internalError;
    std::string message;
};

using ConsentCompletion = std::function<void(std::optional<ConsentError> error)>;

// A consent form loaded from the service; it can be shown once.
class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    // Completes when the player has dismissed the form (or it could not be shown).
    virtual void show(ConsentCompletion onDismissed) = 0;
};

// The user-messaging consent service.
//
// Every operation may be called from any thread, completions included. Completions arrive
// later, never inside the call that asked for them, either on the main thread or on a thread
// of the service; code that touches game state from them moves to the main loop first.
class ConsentService {
public:
    using FormLoadCompletion =
        std::function<void(std::shared_ptr<ConsentForm> form, std::optional<ConsentError> error)>;

    virtual ~ConsentService() = default;

    // As last updated (or remembered from an earlier run).
    virtual ConsentStatus consentStatus() const = 0;
    virtual bool canRequestAds() const = 0;
    virtual bool isConsentFormAvailable() const = 0;
    virtual PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus() const = 0;
    // Whether personal data may be used for advertising: the player consented to it where
    // consent is required, or consent is not required at all. False while nothing is known,
    // after a refusal and for a user tagged under the age of consent.
    virtual bool personalDataConsent() const = 0;

    virtual void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          ConsentCompletion onUpdated) = 0;
    virtual void loadConsentForm(FormLoadCompletion onLoaded) = 0;
    // Loads and shows the consent form when the status is Required, else completes at once.
    virtual void loadAndShowConsentFormIfRequired(ConsentCompletion onDismissed) = 0;
    // Lets the player change an earlier choice.
    virtual void showPrivacyOptionsForm(ConsentCompletion onDismissed) = 0;

    // Forgets the player's choice; the status is Unknown until the next update.
    virtual void reset() = 0;
};

// "Unknown", "NotRequired", "Required" or "Obtained".
inline const char* consentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
        case ConsentStatus::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace engine
