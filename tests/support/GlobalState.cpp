/*
 * Records the process-wide state of the engine and the game as named text values, compares two
 * such records, and puts the state back to its starting values between tests. A fingerprint taken
 * before a test and one taken after it go to differences, which names what the test left changed.
 * The environment needs one more step: rememberEnvironment has to run before a test alters a
 * variable, because resetAll restores only what it stored. A new global belongs in both
 * fingerprint and resetAll, or a leak of it goes unreported or stays in place.
 */
#include "support/GlobalState.h"

#include <stdlib.h>
#include <time.h>

#include <array>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/Settings.h"
#include "engine/device/Application.h"
#include "engine/device/Reachability.h"
#include "engine/device/Screen.h"
#include "engine/device/WebOpener.h"
#include "engine/input/Keyboard.h"
#include "engine/services/Services.h"
#include "engine/util/Log.h"
#include "game/ads/AdmobAdManager.h"
#include "game/ads/SingularPaidEvent.h"
#include "engine/device/AppVisibility.h"
#include "game/analytics/ConsentGate.h"
#include "game/analytics/ConsentWithdrawPopup.h"
#include "game/analytics/GAHandler.h"
#include "game/analytics/GARemoteConfig.h"
#include "game/analytics/GDPRHandler.h"
#include "game/analytics/GDPRPopup.h"
#include "game/analytics/UMPConsentManager.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundsManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/Utilities.h"
#include "game/level/GameManager_Old.h"
#include "game/level/References.h"
#include "game/level/UIManager.h"
#include "game/menus/HUD.h"
#include "game/level/FeedbackEffects.h"
#include "game/menus/MenusManager.h"
#include "game/menus/StorePopup.h"
#include "game/store/InAppStore.h"
#include "game/menus/SaveTroubleNotice.h"
#include "game/notifications/MobileNotificationManager.h"

namespace {

// The variables the data directory, the notification clock and SDL's drivers read.
constexpr std::array kEnvironment = {"HOME", "XDG_DATA_HOME", "TZ", "SDL_VIDEODRIVER",
                                     "SDL_AUDIODRIVER"};

// A static inside the function is built at the first call, so the map exists however early in the
// start of the process it is needed. An empty optional marks a variable that was not set at
// launch.
std::map<std::string, std::optional<std::string>>& launchEnvironment() {
    static std::map<std::string, std::optional<std::string>> values;
    return values;
}

// Copies the text, since the pointer from getenv may stop being valid after a later setenv or
// unsetenv. A variable set to an empty text stays distinct from one that is not set.
std::optional<std::string> environment(const char* name) {
    const char* value = getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// Turns each kind of global into text through overloads of add, so values of different types can
// be kept in one list and compared as strings. The type of the expression alone picks the
// overload, and the numeric and pointer ones end in the string version.
class Recorder {
public:
    void add(const char* name, const std::string& value) { entries.push_back({name, value}); }
    // Needed for literals: without it the language would prefer the conversion to const void* over
    // the one to std::string, and "true" or "null" would be recorded as an address.
    void add(const char* name, const char* value) { add(name, std::string(value)); }
    void add(const char* name, bool value) { add(name, value ? "true" : "false"); }
    void add(const char* name, int value) { add(name, std::to_string(value)); }
    void add(const char* name, std::size_t value) { add(name, std::to_string(value)); }
    // A stream writes six significant digits by default, so 0.5f is recorded as 0.5 and not with
    // the trailing zeros of std::to_string.
    void add(const char* name, float value) {
        std::ostringstream out;
        out << value;
        add(name, out.str());
    }
    // Takes object pointers of every class, as the language ranks this conversion above the one to
    // bool. It records the address, so another object in the same place shows up, while a change
    // inside the same object does not.
    void add(const char* name, const void* value) {
        if (!value) return add(name, "null");
        std::ostringstream out;
        out << value;
        add(name, out.str());
    }
    // Handlers cannot be compared with each other, so the count stands for them: one left
    // subscribed turns "0 handlers" into "1 handlers".
    template <class... Args>
    void add(const char* name, const engine::Multicast<Args...>& event) {
        add(name, std::to_string(event.size()) + " handlers");
    }
    // A std::function has no comparison except with null, so only whether one is set is recorded.
    template <class R, class... Args>
    void add(const char* name, const std::function<R(Args...)>& callback) {
        add(name, callback ? "set" : "empty");
    }
    // The quotes keep a variable whose text is the word unset apart from one that is not set, and
    // make an empty text visible.
    void add(const char* name, const std::optional<std::string>& value) {
        add(name, value ? "\"" + *value + "\"" : std::string("unset"));
    }

    GlobalState::Fingerprint entries;
};

}  // namespace

// The expression is the name the check reports.
#define PH_GLOBAL(expr) r.add(#expr, expr)

// Adds the same entries in the same order on each call, with no condition around any of them.
// differences relies on this, as it pairs entries by position.
GlobalState::Fingerprint GlobalState::fingerprint() {
    Recorder r;

    PH_GLOBAL(Utilities::SPINNER_AD_LOAD_WAIT);
    PH_GLOBAL(Utilities::currentSelectedLevel);
    PH_GLOBAL(Utilities::coinsOnLevelComplete);
    PH_GLOBAL(Utilities::coinsOnWelcomeBack);
    PH_GLOBAL(Utilities::currentHouseBG);
    PH_GLOBAL(Utilities::WaitBeforeLevelStart);
    PH_GLOBAL(Utilities::ShowNextButtonAfterDelay);
    PH_GLOBAL(Utilities::SkipIadAfter1st2Levels);
    PH_GLOBAL(Utilities::NewSession);
    PH_GLOBAL(Utilities::allLevelsUnlocked);
    PH_GLOBAL(Utilities::is2ndInterstitial);
    PH_GLOBAL(Utilities::ShowIadBeforeLevelCompAndFail);
    PH_GLOBAL(Utilities::showLevel1Varient);
    PH_GLOBAL(Utilities::isAppOpenAd_NoDisplay);
    PH_GLOBAL(Utilities::LevelNoVarient);
    PH_GLOBAL(Utilities::LevelNoVarient2);
    PH_GLOBAL(Utilities::RegisterFirebasePaidEvents);
    PH_GLOBAL(Utilities::adInterval);
    PH_GLOBAL(Utilities::Timer);
    PH_GLOBAL(Utilities::nextSceneToLoadPath);
    PH_GLOBAL(Utilities::OnCoinsChanged);

    PH_GLOBAL(References::Instance);
    PH_GLOBAL(MenusManager::Instance);
    PH_GLOBAL(InAppStore::Instance);
    PH_GLOBAL(InAppStore::OnStoreChanged);
    PH_GLOBAL(StorePopup::openAt);
    PH_GLOBAL(SoundsManager::Instance);
    PH_GLOBAL(GameStateManager::Instance);
    PH_GLOBAL(UMPConsentManager::Instance);
    PH_GLOBAL(GDPRHandler::Instance);
    PH_GLOBAL(AdmobAdManager::Instance);
    PH_GLOBAL(SingularPaidEvent::Instance);
    PH_GLOBAL(SaveTroubleNotice::Instance);
    PH_GLOBAL(HUD::_instance);
    PH_GLOBAL(AudioManager::_instance);
    PH_GLOBAL(GARemoteConfig::_remoteConfigInstance);
    PH_GLOBAL(GameManager_Old::_instance);
    PH_GLOBAL(UIManager::_instance);
    PH_GLOBAL(FeedbackEffects::Instance);
    PH_GLOBAL(FeedbackEffects::enabled);

    PH_GLOBAL(GameStateManager::OnGameStateChangedEvent);
    PH_GLOBAL(UMPConsentManager::consentCallback);
    PH_GLOBAL(UMPConsentManager::consentUpdatedCallback);
    PH_GLOBAL(GDPRPopup::onGDPRPopupShowEvent);
    PH_GLOBAL(GDPRPopup::onGDPRAcceptClickedEvent);
    PH_GLOBAL(GDPRPopup::onGDPRPrivacyPolicyClickedEvent);
    PH_GLOBAL(GDPRPopup::onGDPRTermsOfServiceClickedEvent);
    PH_GLOBAL(GDPRPopup::onGDPRPopupClosedEvent);
    PH_GLOBAL(ConsentWithdrawPopup::onConsentWithdrawPopupShowEvent);
    PH_GLOBAL(ConsentWithdrawPopup::onConsentWithdrawAcceptPressedEvent);
    PH_GLOBAL(ConsentWithdrawPopup::onConsentWithdrawRejectPressedEvent);
    PH_GLOBAL(ConsentWithdrawPopup::onConsentWithdrawPopupClosedEvent);
    PH_GLOBAL(GAHandler::OnGAConfigsLoaded_Event);
    PH_GLOBAL(GAHandler::once);
    PH_GLOBAL(GARemoteConfig::isRemoteConfigCalled);
    PH_GLOBAL(AdmobAdManager::mediationConsentSource);
    PH_GLOBAL(MobileNotificationManager::timeToADD);
    // The cast selects the int overload. It also becomes part of the reported name, since the
    // macro turns the whole expression into text.
    PH_GLOBAL(static_cast<int>(ConsentGate::step()));
    PH_GLOBAL(ConsentGate::OnSettled);
    PH_GLOBAL(ConsentGate::OnAnswerChanged);

    PH_GLOBAL(engine::Services::ads());
    PH_GLOBAL(engine::Services::analytics());
    PH_GLOBAL(engine::Services::appAnalytics());
    PH_GLOBAL(engine::Services::attribution());
    PH_GLOBAL(engine::Services::social());
    PH_GLOBAL(engine::Services::consent());
    PH_GLOBAL(engine::Services::notifications());
    PH_GLOBAL(engine::Services::simpleNotifications());
    PH_GLOBAL(engine::Services::billing());
    PH_GLOBAL(engine::Settings::current());
    PH_GLOBAL(engine::PreferenceStore::current());
    PH_GLOBAL(engine::MainThreadQueue::pending());
    PH_GLOBAL(engine::Engine::currentOrNull());

    PH_GLOBAL(engine::Log::hasSink());
    PH_GLOBAL(engine::Log::echoesToStderr());
    PH_GLOBAL(engine::Log::hasFile());
    PH_GLOBAL(engine::Screen::width());
    PH_GLOBAL(engine::Screen::height());
    PH_GLOBAL(engine::Reachability::offline());
    PH_GLOBAL(engine::Application::headless());
    PH_GLOBAL(engine::Application::quitRequested());
    PH_GLOBAL(engine::Application::missingData());
    // Converted here because the recorder stores text; the path itself is not kept.
    PH_GLOBAL(engine::Application::dataDirectory().string());
    PH_GLOBAL(engine::WebOpener::openerProgram());
    PH_GLOBAL(engine::AppVisibility::hidden());
    PH_GLOBAL(engine::AppVisibility::timesHidden());
    PH_GLOBAL(engine::AppVisibility::hasOwnClock());

    // These come last and carry the variable's own name, not an expression.
    for (const char* name : kEnvironment) r.add(name, environment(name));
    return r.entries;
}

#undef PH_GLOBAL

// Pairs entries by index, so both lists must come from fingerprint; the loop ends with the shorter
// one. If TZ was not set before and holds UTC afterwards, the line reads: TZ was unset, now "UTC".
// An empty result means no recorded value changed.
std::vector<std::string> GlobalState::differences(const Fingerprint& before,
                                                  const Fingerprint& after) {
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i)
        if (before[i].value != after[i].value)
            changed.push_back(before[i].name + " was " + before[i].value + ", now " +
                              after[i].value);
    return changed;
}

// A second call overwrites the stored values, so calling it after a test has changed a variable
// would make the changed value the one to restore.
void GlobalState::rememberEnvironment() {
    for (const char* name : kEnvironment) launchEnvironment()[name] = environment(name);
}

// Sets each global to its starting value, whatever it holds now, so it can run after a test that
// stopped halfway. The starting value is not always zero or false: echo to stderr and feedback
// effects start on, and timeToADD starts at 1.
void GlobalState::resetAll() {
    engine::MainThreadQueue::clear();
    engine::Keyboard::clear();
    engine::Services::clear();
    engine::Settings::setCurrent(nullptr);
    engine::PreferenceStore::setCurrent(nullptr);
    engine::Log::setSink(nullptr);
    engine::Log::setEchoToStderr(true);
    engine::Log::closeFile();
    engine::Screen::setSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    engine::Reachability::setOffline(false);
    engine::Application::setHeadless(false);
    engine::Application::clearQuitRequest();
    engine::Application::clearMissingData();
    engine::Application::setDataDirectory({});
    engine::WebOpener::setOpenerProgram("xdg-open");

    Utilities::resetToDefaults();
    // The handlers are dropped as well as the values, because a handler left by one test could be
    // called in the next, after the objects it captured are gone.
    Utilities::OnCoinsChanged.clear();

    // Only the pointers are cleared, here and for the instances below. Nothing is deleted, so each
    // object must be freed by its owner.
    References::Instance = nullptr;
    MenusManager::Instance = nullptr;
    InAppStore::Instance = nullptr;
    InAppStore::OnStoreChanged.clear();
    StorePopup::openAt.clear();
    SoundsManager::Instance = nullptr;
    GameStateManager::Instance = nullptr;
    UMPConsentManager::Instance = nullptr;
    GDPRHandler::Instance = nullptr;
    AdmobAdManager::Instance = nullptr;
    SingularPaidEvent::Instance = nullptr;
    SaveTroubleNotice::Instance = nullptr;
    HUD::_instance = nullptr;
    AudioManager::_instance = nullptr;
    GARemoteConfig::_remoteConfigInstance = nullptr;
    GameManager_Old::_instance = nullptr;
    UIManager::_instance = nullptr;
    FeedbackEffects::Instance = nullptr;
    FeedbackEffects::enabled = true;

    GameStateManager::OnGameStateChangedEvent.clear();
    UMPConsentManager::consentCallback.clear();
    // This one is a single callback and not a list of handlers, so it is emptied by assignment.
    UMPConsentManager::consentUpdatedCallback = nullptr;
    GDPRPopup::onGDPRPopupShowEvent.clear();
    GDPRPopup::onGDPRAcceptClickedEvent.clear();
    GDPRPopup::onGDPRPrivacyPolicyClickedEvent.clear();
    GDPRPopup::onGDPRTermsOfServiceClickedEvent.clear();
    GDPRPopup::onGDPRPopupClosedEvent.clear();
    ConsentWithdrawPopup::onConsentWithdrawPopupShowEvent.clear();
    ConsentWithdrawPopup::onConsentWithdrawAcceptPressedEvent.clear();
    ConsentWithdrawPopup::onConsentWithdrawRejectPressedEvent.clear();
    ConsentWithdrawPopup::onConsentWithdrawPopupClosedEvent.clear();
    GAHandler::OnGAConfigsLoaded_Event.clear();
    GAHandler::once = false;
    GARemoteConfig::isRemoteConfigCalled = false;
    AdmobAdManager::mediationConsentSource = nullptr;
    MobileNotificationManager::timeToADD = 1;
    ConsentGate::reset();
    engine::AppVisibility::reset();

    // Goes through the remembered variables only; before the first rememberEnvironment the map is
    // empty and the environment stays as it is. A variable missing at launch is removed, not set
    // to an empty text, which its readers could treat differently. No other thread may be reading
    // the environment meanwhile.
    for (const auto& [name, value] : launchEnvironment()) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    // The C library keeps the zone it last read from TZ, so it has to be told to read it again,
    // and only after the loop has restored the variable. Otherwise local times could still follow
    // the zone a test had chosen.
    tzset();
}
