#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "game/core/Singleton.h"
#include "engine/util/Multicast.h"
#include "engine/core/Component.h"
#include "engine/services/ConsentService.h"
#include "engine/core/Ref.h"

namespace engine {
class Object;
}

// The game's side of the consent service. The service may complete on a thread of its own, so
// its completions only record one pending result (or start the next service call); the result
// reaches the game from the per-frame step, on the main thread.
class UMPConsentManager : public engine::Component, public Singleton<UMPConsentManager> {
public:
    using ConsentCallback = std::function<void(int consentValue)>;

    // Receivers of the consent result, called in the order they subscribed.
    // A receiver may subscribe or unsubscribe while the result is handed out.
    using ConsentCallbackList = engine::Multicast<int>;

    static inline ConsentCallbackList consentCallback;
    // One-shot receiver of a withdrawal result.
    static inline ConsentCallback consentUpdatedCallback;

    engine::Ref<engine::Object> loadingScreen;
    std::atomic<bool> canInvokeCallback{false};
    std::atomic<bool> canInvokeWithdrawCallback{false};
    // -1 while nothing is pending.
    std::atomic<int> _consentValue{-1};

    UMPConsentManager();
    ~UMPConsentManager() override;

    void onCreated() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onDestroyed() override;

    void GetConsent();
    void WihtdrawConsent(ConsentCallback _consentUpdatedCallback);
    void LoadConsentForm();

    // Service completions; any thread.
    void OnConsentInfoUpdated(std::optional<engine::ConsentError> error);
    void OnLoadFormCallback(std::shared_ptr<engine::ConsentForm> form,
                            std::optional<engine::ConsentError> error);
    void OnFormDismissed(std::optional<engine::ConsentError> error);
    void OnWithdrawFormDismissed(std::optional<engine::ConsentError> error);
    void OnPrivacyFormDismissed(std::optional<engine::ConsentError> error);

    // The last form loaded.
    std::shared_ptr<engine::ConsentForm> consentForm() const;

private:
    struct Lifeline;

    void setPending(int value, std::atomic<bool>& flag);
    // A completion that does nothing once this manager is gone, and never runs while it goes.
    template <class... Args>
    std::function<void(Args...)> completion(void (UMPConsentManager::*fn)(Args...));

    std::shared_ptr<Lifeline> lifeline_;
    mutable std::mutex mutex_;  // the pending result and the form
    std::shared_ptr<engine::ConsentForm> _consentForm;
    bool duplicate_ = false;
};
