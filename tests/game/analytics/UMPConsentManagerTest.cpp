/*
 * Exercises the consent manager alone against a simulated service, with completions arriving on
 * the test's thread or on a worker. A completion only leaves a value and a flag in the manager,
 * and the manager's next frame hands the value to the receivers on the main thread. start() gives
 * a fresh run, frame() steps the game and then the service, and runUntilHeard() repeats that while
 * a callback plays the player. The receivers and the withdrawal callback are static, so they
 * outlast any one manager and have to be cleaned up between runs.
 */
#include "game/analytics/UMPConsentManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/ScopedGlobals.h"
#include "support/TempDirectory.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/services/Services.h"
#include "engine/data/Settings.h"
#include "services/SimulatedConsent.h"

using engine::ConsentError;
using engine::ConsentStatus;
using engine::SimulatedConsent;
using engine::SimulatedConsentOptions;
using FormKind = SimulatedConsent::FormKind;

namespace {

// The parameter chooses the thread for the service's completions: true for a worker, false for the
// polling thread.
class UMPConsentManagerTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        engine::Log::setEchoToStderr(false);
        engine::Log::setSink([this](engine::Log::Level, const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        });
        // Added once per test and kept across start() calls, since stop() does not clear the
        // receivers. The thread id is noted with each value so a test can prove where delivery
        // happened.
        UMPConsentManager::consentCallback.add([this](int v) {
            heard.push_back(v);
            heardOn.push_back(std::this_thread::get_id());
        });
    }
    void TearDown() override {
        stop();
        globals_.reset();
    }

    // A fresh run with nothing remembered.
    void start(SimulatedConsentOptions::Region region = SimulatedConsentOptions::Region::EEA,
               bool withService = true) {
        // Ends the earlier run before its directory is replaced, because the old service was given
        // that path.
        stop();
        dir = std::make_unique<TempDirectory>();
        SimulatedConsentOptions o;
        o.dataDirectory = dir->path();
        o.region = region;
        o.callbacksOnWorkerThread = GetParam();
        o.updateLatencySeconds = 0;
        o.formLoadLatencySeconds = 0;
        service = std::make_unique<SimulatedConsent>(o);
        // Left out on request, so the manager can be tested with no consent service registered.
        if (withService) engine::Services::setConsent(service.get());
        game = std::make_unique<engine::Engine>();
        manager = game->createObject("Consent").addComponent<UMPConsentManager>();
        frame();
    }
    // The engine goes first, then the registration, then the service, so nothing is left pointing
    // to a destroyed service. Records are cleared last, which keeps anything written during
    // shutdown out of the next run.
    void stop() {
        game.reset();
        engine::Services::clear();
        service.reset();
        // Static, so a withdrawal left unanswered in one run would otherwise be waiting in the
        // next.
        UMPConsentManager::consentUpdatedCallback = nullptr;
        heard.clear();
        heardOn.clear();
        std::lock_guard lock(logMutex);
        log.clear();
    }
    // A frame and then the services, as the frame loop runs them.
    void frame() {
        game->frame(1.0f / 60);
        realTime += 1.0 / 60;
        service->poll(realTime);
        // In the worker case this holds the test until the completions have run, so their effects
        // are in place when frame() returns, whichever thread was used.
        service->waitForCallbacks();
    }
    // Frames until the receivers have heard something; `answer` plays the player.
    void runUntilHeard(const std::function<void()>& answer = [] {}) {
        // Returns at once if heard already has an entry, so it must be empty beforehand. After 30
        // frames it gives up and leaves the missing result to the caller's checks.
        for (int i = 0; i < 30 && heard.empty(); ++i) {
            if (service->pendingForm()) answer();
            frame();
        }
    }
    // Consent given through the form at start-up.
    void obtainConsent() {
        manager->GetConsent();
        runUntilHeard([this] { service->answerConsent(); });
        ASSERT_EQ(service->consentStatus(), ConsentStatus::Obtained);
        heard.clear();
    }
    // Error lines come with the log's "error: " in front.
    bool logged(const std::string& line) {
        std::lock_guard lock(logMutex);
        return std::find(log.begin(), log.end(), line) != log.end() ||
               std::find(log.begin(), log.end(), "error: " + line) != log.end();
    }
    // The manager's idle state: no stored value and neither delivery flag raised. A flag left up
    // would cause another delivery in the next frame.
    void expectNothingPending() {
        EXPECT_EQ(manager->_consentValue, -1);
        EXPECT_FALSE(manager->canInvokeCallback);
        EXPECT_FALSE(manager->canInvokeWithdrawCallback);
    }

    ScopedGlobals globals_;
    std::unique_ptr<TempDirectory> dir;
    std::unique_ptr<SimulatedConsent> service;
    std::unique_ptr<engine::Engine> game;
    UMPConsentManager* manager = nullptr;
    double realTime = 0;
    std::vector<int> heard;
    std::vector<std::thread::id> heardOn;
    std::mutex logMutex;
    std::vector<std::string> log;
};

// One way through start-up. arrange runs before the request and can plant an error, and answer
// runs whenever a form is pending.
struct StartCase {
    const char* name;
    SimulatedConsentOptions::Region region;
    std::function<void(SimulatedConsent&)> arrange;
    std::function<void(SimulatedConsent&)> answer;
    int delivered;
    const char* logLine;
};

// Flows that finish deliver 3, a refusal included, and flows that fail at the update, the form
// load or the form show deliver 0. The receivers therefore learn that the step ended, not what the
// player chose.
TEST_P(UMPConsentManagerTest, StartUpDeliversOneResultOnTheMainThread) {
    using R = SimulatedConsentOptions::Region;
    auto nothing = [](SimulatedConsent&) {};
    const StartCase cases[] = {
        {"not required", R::Other, nothing, nothing, 3,
         "GT >> OnConsentInfoUpdated, status: NotRequired"},
        {"update error", R::EEA,
         [](SimulatedConsent& s) { s.injectUpdateError(ConsentError::internetError, "offline"); },
         nothing, 0, "GT >> OnConsentInfoUpdated, error: offline"},
        {"consent given", R::EEA, nothing, [](SimulatedConsent& s) { s.answerConsent(); }, 3,
         "GT >> OnFormDismissed"},
        {"consent refused", R::EEA, nothing, [](SimulatedConsent& s) { s.answerDoNotConsent(); }, 3,
         "GT >> OnFormDismissed"},
        {"form load error", R::EEA,
         [](SimulatedConsent& s) { s.injectFormLoadError(ConsentError::internalError, "broken"); },
         nothing, 0, "GT >> OnLoadFormCallback errorCode : 1, message : broken"},
        {"form show error", R::EEA,
         [](SimulatedConsent& s) { s.injectFormShowError(ConsentError::timeout, "too slow"); },
         nothing, 0, "GT >> OnFormDismissed errorCode : 4, message : too slow"},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.region);
        // Planted after start(), which creates a new service each time, and before GetConsent(),
        // which sends the request.
        c.arrange(*service);
        manager->GetConsent();
        runUntilHeard([&] { c.answer(*service); });
        EXPECT_EQ(heard, std::vector<int>{c.delivered});
        EXPECT_EQ(heardOn, std::vector<std::thread::id>{std::this_thread::get_id()});
        EXPECT_TRUE(logged(c.logLine));
        expectNothingPending();
        // One more frame would repeat the delivery if the flag had not been lowered.
        frame();
        EXPECT_EQ(heard.size(), 1u);  // delivered once
    }
}

// No completion can come without a service, so the manager itself must supply the 0 that lets the
// game go on.
TEST_P(UMPConsentManagerTest, WithoutAServiceTheGameStillProceeds) {
    start(SimulatedConsentOptions::Region::EEA, false);
    manager->GetConsent();
    frame();
    EXPECT_EQ(heard, std::vector<int>{0});
}

TEST_P(UMPConsentManagerTest, TheResultWaitsForTheNextFrame) {
    start(SimulatedConsentOptions::Region::Other);
    manager->GetConsent();
    // Polls the service without a game frame, which stops the flow halfway: the value 3 is stored
    // and flagged but not yet handed over. On a worker thread this is what keeps the receivers off
    // that thread.
    realTime += 1;
    service->poll(realTime);
    service->waitForCallbacks();
    EXPECT_TRUE(manager->canInvokeCallback);
    EXPECT_EQ(manager->_consentValue, 3);
    EXPECT_TRUE(heard.empty());
    game->frame(1.0f / 60);
    EXPECT_EQ(heard, std::vector<int>{3});
}

// start() makes no consent request, so the status is still unknown. The callback gets -1 inside
// the call and is not kept for later.
TEST_P(UMPConsentManagerTest, WithdrawalWhenNotObtainedAnswersAtOnce) {
    start();
    std::vector<int> withdrawn;
    manager->WihtdrawConsent([&](int v) { withdrawn.push_back(v); });
    EXPECT_EQ(withdrawn, std::vector<int>{-1});
    EXPECT_TRUE(logged("GT >> WihtdrawConsent, status : Unknown"));
    EXPECT_TRUE(logged("GT >> consent not provided, no need to revoke."));
    EXPECT_FALSE(UMPConsentManager::consentUpdatedCallback);
}

TEST_P(UMPConsentManagerTest, WithdrawalGoesThroughThePrivacyOptionsForm) {
    start();
    obtainConsent();
    std::vector<int> withdrawn;
    manager->WihtdrawConsent([&](int v) { withdrawn.push_back(v); });
    for (int i = 0; i < 30 && withdrawn.empty(); ++i) {
        // Only the privacy options form is answered, so the test cannot succeed by way of the
        // start-up form.
        if (service->pendingForm() == FormKind::PrivacyOptions) service->answerDoNotConsent();
        frame();
    }
    EXPECT_EQ(withdrawn, std::vector<int>{static_cast<int>(ConsentStatus::Obtained)});
    EXPECT_TRUE(logged("GT >> IsConsentFormAvailable : no"));
    // The new refusal lives in the service's decision. The callback's value is the consent status,
    // which stays obtained even after a refusal.
    EXPECT_EQ(service->decision()->answer, SimulatedConsent::Decision::Answer::DoNotConsent);
    EXPECT_FALSE(UMPConsentManager::consentUpdatedCallback);  // one-shot
    EXPECT_TRUE(heard.empty());                               // not a start-up result
    expectNothingPending();
}

// A failed form is logged and leaves nothing waiting, but the caller is not told. Whoever asks for
// a withdrawal needs an ending of its own for this case.
TEST_P(UMPConsentManagerTest, APrivacyFormErrorDeliversNothing) {
    start();
    obtainConsent();
    service->injectFormShowError(ConsentError::internalError, "gone");
    bool called = false;
    manager->WihtdrawConsent([&](int) { called = true; });
    // There is no event to wait for, so a fixed ten frames give a wrong delivery time to show up.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(called);
    EXPECT_TRUE(logged("GT >> OnPrivacyFormDismissed errorCode : 1, message : gone"));
    expectNothingPending();
}

// Raises a start-up result and a withdrawal result by hand with no receiver for either. The frame
// must not call an empty callback, and must still reset both so they do not reach someone who
// registers later.
TEST_P(UMPConsentManagerTest, AResultWithNobodyWaitingIsDroppedAndReset) {
    start();
    UMPConsentManager::consentCallback.clear();
    manager->OnConsentInfoUpdated(ConsentError{ConsentError::internalError, "x"});
    manager->OnPrivacyFormDismissed(std::nullopt);
    EXPECT_TRUE(manager->canInvokeWithdrawCallback);
    frame();
    expectNothingPending();
    EXPECT_FALSE(UMPConsentManager::consentUpdatedCallback);
}

// The manager is destroyed while its request is still open, and only then does the poll complete
// it. The completion must notice that its manager is gone: no value is delivered and not even the
// log line is written.
TEST_P(UMPConsentManagerTest, ACompletionAfterTheManagerIsGoneDoesNothing) {
    start(SimulatedConsentOptions::Region::Other);
    manager->GetConsent();
    game->destroy(manager->object());
    game->frame(1.0f / 60);
    EXPECT_EQ(UMPConsentManager::Instance, nullptr);
    realTime += 1;
    service->poll(realTime);
    service->waitForCallbacks();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(logged("GT >> OnConsentInfoUpdated, status: NotRequired"));
}

// The frame lets the second object's destruction take effect. The instance must still be the first
// manager, so the second may not take the place over or clear it on its way out.
TEST_P(UMPConsentManagerTest, TheFirstManagerStaysAndASecondDestroysItself) {
    start();
    EXPECT_TRUE(logged("GT >> ConsentStatusUnknown_consentValue-1"));
    EXPECT_EQ(UMPConsentManager::Instance, manager);
    engine::Ref<engine::Object> second(&game->createObject("Again"));
    second->addComponent<UMPConsentManager>();
    frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(UMPConsentManager::Instance, manager);
}

}  // namespace

namespace {

// Checks which settings reach the consent request, including the defaults used when no settings
// are current. The debug geography is the same in every case and does not come from these fields.
TEST_P(UMPConsentManagerTest, TheRequestTakesTheBuildsConsentSettings) {
    struct Case {
        const char* name;
        nlohmann::json consent;  // the settings' "consent" section; null: no settings at all
        std::vector<std::string> devices;
        bool underAge;
    };
    const Case cases[] = {
        {"no settings", nullptr, {}, false},
        {"the shipped defaults",
         {{"testDeviceIds", nlohmann::json::array()}, {"tagForUnderAgeOfConsent", false}},
         {},
         false},
        {"a test device, under age",
         {{"testDeviceIds", {"SIMULATED-DEVICE"}}, {"tagForUnderAgeOfConsent", true}},
         {"SIMULATED-DEVICE"},
         true},
    };
    // A mistake in these fields stops the settings at load, before any request.
    for (nlohmann::json bad : {nlohmann::json{{"testDeviceIds", "SIMULATED-DEVICE"}},
                               nlohmann::json{{"tagForUnderAgeOfConsent", "yes"}}}) {
        nlohmann::json doc = engine::Settings::load(engine::Settings::defaultFile()).raw();
        // Merges into a valid document, so the single bad field is the only reason for loading to
        // fail.
        doc["consent"].update(bad);
        EXPECT_THROW(engine::Settings::fromJson(doc, "test"), engine::SettingsError) << bad;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<engine::Settings> settings;
        if (!c.consent.is_null()) {
            nlohmann::json doc = engine::Settings::load(engine::Settings::defaultFile()).raw();
            doc["consent"].update(c.consent);
            settings = engine::Settings::fromJson(doc, "test");
            engine::Settings::setCurrent(&*settings);
        }
        start();
        // The request is on record as soon as this returns, so no frame is needed before reading
        // it.
        manager->GetConsent();
        auto request = service->lastRequest();
        // Cleared before the assertion, which can leave the test early, and before the settings
        // end with this pass of the loop.
        engine::Settings::setCurrent(nullptr);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->debugSettings.debugGeography, engine::DebugGeography::EEA);
        EXPECT_EQ(request->debugSettings.testDeviceHashedIds, c.devices);
        EXPECT_EQ(request->tagForUnderAgeOfConsent, c.underAge);
    }
}

}  // namespace

namespace {
// Runs each parameterised test twice, with the thread named in the test's suffix so a failure
// shows which kind of delivery broke.
INSTANTIATE_TEST_SUITE_P(Delivery, UMPConsentManagerTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "WorkerThread" : "MainThread";
                         });
}  // namespace
