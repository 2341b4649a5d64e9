/*
 * Walks the consent service through its asynchronous steps and hands the game one number at the
 * end. GetConsent updates the consent information, then loads and shows a form if one is needed;
 * its result goes out through consentCallback. WihtdrawConsent reopens the choice and answers
 * through consentUpdatedCallback. Completions may run on a service thread, so they leave the
 * result with setPending, and onFrame delivers it. A failure on the first route is sent as 0, and
 * -1 means no result is waiting.
 */
#include "game/analytics/UMPConsentManager.h"

#include <string>

#include "game/analytics/ConsentGate.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/services/Services.h"
#include "engine/data/Settings.h"

using engine::ConsentError;
using engine::ConsentStatus;
using engine::Log;

namespace {

engine::ConsentService* service() {
    return engine::Services::consent();
}

ConsentStatus statusNow() {
    auto* s = service();
    // Having no service reads as Unknown, which lets callers test the status without testing the
    // service first.
    return s ? s->consentStatus() : ConsentStatus::Unknown;
}

std::string statusName() {
    return engine::consentStatusName(statusNow());
}

// The EEA debug geography applies only on the build's test devices (none by default).
engine::ConsentRequestParameters requestParameters() {
    engine::ConsentRequestParameters p;
    p.tagForUnderAgeOfConsent = false;
    p.debugSettings.debugGeography = engine::DebugGeography::EEA;
    const engine::Settings* settings = engine::Settings::current();
    if (!settings) return p;
    try {
        p.tagForUnderAgeOfConsent = settings->getBool("/consent/tagForUnderAgeOfConsent", false);
        if (settings->has("/consent/testDeviceIds")) {
            const auto& ids = settings->section("/consent/testDeviceIds");
            if (ids.is_array())
                for (const auto& id : ids)
                    if (id.is_string()) p.debugSettings.testDeviceHashedIds.push_back(id);
        }
    } catch (const engine::SettingsError& e) {
        Log::warning(std::string("GT >> consent settings ignored: ") + e.what());
        // Reading may fail halfway, with the age tag already set or some devices listed. Both go
        // back to their defaults so that half a configuration is not used.
        p.tagForUnderAgeOfConsent = false;
        p.debugSettings.testDeviceHashedIds.clear();
    }
    return p;
}

void logError(const char* where, const ConsentError& e) {
    Log::error(std::string("GT >> ") + where + " errorCode : " + std::to_string(e.code) +
               ", message : " + e.message);
}

}  // namespace

// Completions hold this, not the manager: the manager's destruction waits for a completion
// running on a service thread and leaves the later ones nothing to call.
struct UMPConsentManager::Lifeline {
    // Recursive because a completion can start the next service call while holding the lock. If
    // the service answers that call at once on the same thread, the lock is taken again.
    std::recursive_mutex mutex;
    UMPConsentManager* owner = nullptr;
};

UMPConsentManager::UMPConsentManager() : lifeline_(std::make_shared<Lifeline>()) {
    lifeline_->owner = this;
}

UMPConsentManager::~UMPConsentManager() {
    std::lock_guard lock(lifeline_->mutex);
    lifeline_->owner = nullptr;
}

// Wraps a member function for the service. The lambda shares ownership of the lifeline and holds
// its mutex for the whole call, so owner cannot be cleared by another thread midway. Once owner is
// null the call does nothing.
template <class... Args>
std::function<void(Args...)> UMPConsentManager::completion(void (UMPConsentManager::*fn)(Args...)) {
    return [life = lifeline_, fn](Args... args) {
        std::lock_guard lock(life->mutex);
        if (life->owner) (life->owner->*fn)(std::move(args)...);
    };
}

void UMPConsentManager::onCreated() {
    duplicate_ = !claimInstance(*this, SingletonScope::Run, SingletonDuplicate::Destroy);
}

void UMPConsentManager::onDestroyed() {
    releaseInstance(*this);
    // Cuts off completions when the component is destroyed, without waiting for the destructor.
    std::lock_guard lock(lifeline_->mutex);
    lifeline_->owner = nullptr;
}

void UMPConsentManager::onFirstFrame() {
    if (duplicate_) return;
    Log::info("GT >> ConsentStatus" + statusName() + "_consentValue" +
              std::to_string(_consentValue.load()));
}

void UMPConsentManager::onFrame() {
    if (duplicate_) return;
    int value = -1;
    bool deliver = false;
    {
        // Flag and value are taken together, and the value goes back to -1 so it is delivered
        // once. The lock ends before the callback runs, so a handler that starts a new request
        // does not find mutex_ held.
        std::lock_guard lock(mutex_);
        if (canInvokeCallback.exchange(false)) {
            value = _consentValue.exchange(-1);
            deliver = value != -1;
        }
    }
    if (deliver) {
        // Listeners come first: GDPRHandler saves the answer and settles the gate here, before the
        // gate is told that the answer changed.
        consentCallback.notify(value);
        ConsentGate::answerChanged();
    }

    deliver = false;
    {
        std::lock_guard lock(mutex_);
        if (canInvokeWithdrawCallback.exchange(false)) {
            value = _consentValue.exchange(-1);
            deliver = value != -1;
        }
    }
    // With nobody waiting the result is dropped.
    if (deliver && consentUpdatedCallback) {
        // Moved out and cleared before the call, so a callback that starts another withdrawal can
        // store its own without having it wiped afterwards.
        ConsentCallback callback = std::move(consentUpdatedCallback);
        consentUpdatedCallback = nullptr;
        callback(value);
    }
    if (deliver) ConsentGate::answerChanged();
}

// Stores a result for the next onFrame. The flag chooses the receiver: canInvokeCallback for
// consentCallback, canInvokeWithdrawCallback for consentUpdatedCallback. One lock covers both
// writes, so onFrame cannot pair a new flag with an old value. A second result before that frame
// replaces the first.
void UMPConsentManager::setPending(int value, std::atomic<bool>& flag) {
    std::lock_guard lock(mutex_);
    _consentValue = value;
    flag = true;
}

void UMPConsentManager::GetConsent() {
    Log::info("GT >> GetConsent");
    auto* s = service();
    if (!s) {
        // Without a consent service the game still has to get past the splash.
        Log::error("GT >> OnConsentInfoUpdated, error: no consent service");
        setPending(0, canInvokeCallback);
        return;
    }
    engine::ConsentRequestParameters parameters = requestParameters();
    s->requestConsentInfoUpdate(parameters, completion(&UMPConsentManager::OnConsentInfoUpdated));
}

void UMPConsentManager::OnConsentInfoUpdated(std::optional<ConsentError> error) {
    auto* s = service();
    if (error || !s) {
        Log::error("GT >> OnConsentInfoUpdated, error: " +
                   (error ? error->message : std::string("no consent service")));
        setPending(0, canInvokeCallback);
        return;
    }
    const ConsentStatus status = s->consentStatus();
    Log::info(std::string("GT >> OnConsentInfoUpdated, status: ") +
              engine::consentStatusName(status));
    // No form is needed here. When ads may be requested, NotRequired is reported with Obtained's
    // number; otherwise the status goes out as it is.
    if (status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained) {
        setPending(s->canRequestAds() ? static_cast<int>(ConsentStatus::Obtained)
                                      : static_cast<int>(status),
                   canInvokeCallback);
        return;
    }
    if (s->isConsentFormAvailable()) {
        LoadConsentForm();
        return;
    }
    // An answer is still needed but there is no form to ask with, so the step ends as a failure
    // and the splash can go on.
    setPending(0, canInvokeCallback);
}

void UMPConsentManager::LoadConsentForm() {
    Log::info("GT >> LoadConsentForm");
    auto* s = service();
    if (!s) {
        setPending(0, canInvokeCallback);
        return;
    }
    s->loadConsentForm(completion(&UMPConsentManager::OnLoadFormCallback));
}

void UMPConsentManager::OnLoadFormCallback(std::shared_ptr<engine::ConsentForm> form,
                                           std::optional<ConsentError> error) {
    Log::info("GT >> OnLoadFormCallback");
    auto* s = service();
    // A missing form or service is turned into an error, so the branch below handles it and the
    // later code can use both pointers.
    if (!error && (!form || !s))
        error = ConsentError{ConsentError::internalError, "no consent form"};
    if (error) {
        logError("OnLoadFormCallback", *error);
        setPending(0, canInvokeCallback);
        return;
    }
    {
        // consentForm() reads this pointer under the same mutex, possibly from another thread.
        std::lock_guard lock(mutex_);
        _consentForm = form;
    }
    const ConsentStatus status = s->consentStatus();
    if (status == ConsentStatus::Required) {
        form->show(completion(&UMPConsentManager::OnFormDismissed));
        return;
    }
    // Withdrawal comes through here: OnWithdrawFormDismissed may load the form again while the
    // status is still Obtained. The privacy options are then shown, and their result goes to the
    // withdrawal callback.
    if (status == ConsentStatus::Obtained) {
        s->showPrivacyOptionsForm(completion(&UMPConsentManager::OnPrivacyFormDismissed));
        return;
    }
    setPending(static_cast<int>(status), canInvokeCallback);
}

void UMPConsentManager::OnFormDismissed(std::optional<ConsentError> error) {
    Log::info("GT >> OnFormDismissed");
    if (error) {
        logError("OnFormDismissed", *error);
        setPending(0, canInvokeCallback);
        return;
    }
    // The status is read again after the form closes, because the player's choice may have changed
    // it.
    setPending(static_cast<int>(statusNow()), canInvokeCallback);
}

void UMPConsentManager::OnPrivacyFormDismissed(std::optional<ConsentError> error) {
    Log::info("GT >> OnPrivacyFormDismissed");
    if (error) {
        logError("OnPrivacyFormDismissed", *error);
        // Nothing is set pending after an error, so no callback follows; the delay in
        // GDPRHandler::WithdrawConsent hides the loading screen.
        return;
    }
    setPending(static_cast<int>(statusNow()), canInvokeWithdrawCallback);
}

// Only an Obtained status opens a form, with the callback kept for onFrame. Any other status calls
// back before this function returns.
void UMPConsentManager::WihtdrawConsent(ConsentCallback _consentUpdatedCallback) {
    const ConsentStatus status = statusNow();
    Log::info(std::string("GT >> WihtdrawConsent, status : ") + engine::consentStatusName(status));
    if (status == ConsentStatus::Obtained) {
        consentUpdatedCallback = std::move(_consentUpdatedCallback);
        // service() is not null here, since statusNow gives Unknown without one.
        service()->loadAndShowConsentFormIfRequired(
            completion(&UMPConsentManager::OnWithdrawFormDismissed));
        return;
    }
    Log::info("GT >> consent not provided, no need to revoke.");
    // Passes whatever value is stored, which is -1 once onFrame has taken the last result.
    // GDPRHandler ignores the number.
    if (_consentUpdatedCallback) _consentUpdatedCallback(_consentValue.load());
}

// Closing this form does not finish the withdrawal. While the status stays Obtained, both branches
// lead to the privacy options form, and OnPrivacyFormDismissed reports the result.
void UMPConsentManager::OnWithdrawFormDismissed(std::optional<ConsentError> error) {
    Log::info("GT >> OnWithdrawFormDismissed");
    if (error) {
        logError("OnWithdrawFormDismissed", *error);
        return;
    }
    auto* s = service();
    if (!s) return;
    if (s->isConsentFormAvailable()) {
        Log::info("GT >> IsConsentFormAvailable : no");
        LoadConsentForm();
        return;
    }
    s->showPrivacyOptionsForm(completion(&UMPConsentManager::OnPrivacyFormDismissed));
}

// Returns a shared pointer, so the caller's form stays alive even if a later load replaces the
// stored one.
std::shared_ptr<engine::ConsentForm> UMPConsentManager::consentForm() const {
    std::lock_guard lock(mutex_);
    return _consentForm;
}

PH_COMPONENT(UMPConsentManager) {
    t.field("loadingScreen", &UMPConsentManager::loadingScreen);
    t.op("GetConsent", &UMPConsentManager::GetConsent);
    t.op("LoadConsentForm", &UMPConsentManager::LoadConsentForm);
}
