#pragma once

#include <string>
#include <vector>

#include "game/core/Singleton.h"
#include "engine/util/Subscription.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UMPConsentManager;

namespace engine {
class Object;
}

// The splash scene's consent step: keeps the loading screen up while consent is resolved,
// then reveals the splash items, once. Also the settings popup's way to revisit the choice.
class GDPRHandler : public engine::Component, public Singleton<GDPRHandler> {
public:
    // From the settings of the build.
    std::string TermsOfServiceUrl;
    std::string PrivacyPolicyUrl;


    // The consent prefab leaves this empty; the splash scene fills it on its instance, with
    // paths from the scene's roots:
    //   { "name": "Consent", "template": "Prefabs/Services/Consent",
    //     "components": [ { "type": "GDPRHandler", "splashItems": [ "SplashCanvas" ] } ] }
    std::vector<engine::Ref<engine::Object>> splashItems;
    engine::Ref<UMPConsentManager> umpManager;

    GDPRHandler();

    void onCreated() override;
    void onBecameActive() override;
    void onBecameInactive() override;
    void onFirstFrame() override;
    void onDestroyed() override;

    // The consent result, whatever its value.
    void GetConsent(int i);
    void ConsentBtn();
    void ShowSplashItems();
    void ShowConsentWithdrawPopup();
    void WithdrawConsent();
    void LoadingScreenDisable(int i);
    void DisableLoadingWithDelay();
    void ShowGDPRPopup();

    // The saved decision: "GDPR" is 1 only while the player has consented.
    static bool CheckGDPRStatus();
    static void SetGDPRStatus(int val);
    // The consent step has been finished, whatever the answer; the back key waits for it.
    static bool IsConsentStepDone();
    // Saves what the consent service now holds: the player's answer, and that the step is
    // finished.
    static void RecordConsentAnswer();

private:
    void setLoadingScreen(bool active);

    engine::Subscription consentSubscription_;
    bool duplicate_ = false;
};
