/*
 * Runs the consent step in a real engine against a simulated consent service and checks what the
 * player would see and what gets saved. start() builds the service, the engine and the wired
 * objects, and activating the consent object sets the step going. Each frame() then steps the game
 * first and polls the service second, so a completion that comes out of one poll is acted on by
 * the game in the following frame. Tests play the player by answering the pending form on the
 * service, then look at active flags, log lines, stored preferences and the gate.
 */
#include "game/analytics/GDPRHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/ScopedGlobals.h"
#include "support/TempDirectory.h"
#include "game/analytics/ConsentGate.h"
#include "game/analytics/UMPConsentManager.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/data/PreferenceStore.h"
#include "engine/services/Services.h"
#include "engine/data/Settings.h"
#include "services/SimulatedConsent.h"

using engine::ConsentError;
using engine::Object;
using engine::SimulatedConsent;
using engine::SimulatedConsentOptions;
using Region = SimulatedConsentOptions::Region;

namespace {

// The splash scene's consent step: the loading screen, two splash items, the wrapper and the
// handler on one object.
class GDPRHandlerTest : public ::testing::Test {
protected:
    // The settings have to be current before start(), because the handler takes its privacy and
    // terms addresses from them.
    void SetUp() override {
        settings = std::make_unique<engine::Settings>(
            engine::Settings::load(engine::Settings::defaultFile()));
        engine::Settings::setCurrent(settings.get());
        engine::Log::setEchoToStderr(false);
        engine::Log::setSink([this](engine::Log::Level, const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        });
    }
    // The engine goes first, while the consent service its components use is still alive. The
    // service goes last, once the globals that could point to it are reset.
    void TearDown() override {
        game.reset();
        globals_.reset();
        service.reset();
    }

    // Builds a complete run for one region. The old engine is destroyed before the service it used
    // is replaced. This appends to items without clearing it, so a test that calls start() more
    // than once must clear the list itself, or it keeps pointers into the destroyed engine.
    void start(Region region = Region::EEA) {
        game.reset();
        SimulatedConsentOptions o;
        o.dataDirectory = dir.path();
        o.region = region;
        // With no latency the service can complete a step at the next poll, so tests count frames
        // instead of waiting.
        o.updateLatencySeconds = 0;
        o.formLoadLatencySeconds = 0;
        service = std::make_unique<SimulatedConsent>(o);
        engine::Services::setConsent(service.get());

        game = std::make_unique<engine::Engine>();
        loading = &game->createObject("Loading");
        loading->setActive(false);
        for (const char* name : {"Logo", "PlayButton"}) {
            items.push_back(&game->createObject(name));
            items.back()->setActive(false);
        }
        Object& consent = game->createObject("Consent");
        // The object stays inactive while its components are wired and is activated last, so the
        // step begins with the manager, loading screen and splash items already in place.
        consent.setActive(false);
        ump = consent.addComponent<UMPConsentManager>();
        ump->loadingScreen = loading;
        handler = consent.addComponent<GDPRHandler>();
        handler->umpManager = ump;
        for (Object* item : items) handler->splashItems.emplace_back(item);
        consent.setActive(true);
    }
    // Advances the game and then the service. realTime is the service's clock. It adds up the same
    // steps the game receives and is not set back by start(), so one long frame moves both by the
    // same amount.
    void frame(float dt = 1.0f / 60) {
        game->frame(dt);
        realTime += dt;
        service->poll(realTime);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // True for an empty list as well, so it says something only after start() has filled items.
    bool itemsShown() const {
        return std::all_of(items.begin(), items.end(), [](Object* o) { return o->activeSelf(); });
    }
    // Matches a whole line, not a part of one. The lock is shared with the log sink, which may be
    // appending from another thread.
    bool logged(const std::string& line) {
        std::lock_guard lock(logMutex);
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    ScopedGlobals globals_;
    TempDirectory dir;
    std::unique_ptr<engine::Settings> settings;
    std::unique_ptr<SimulatedConsent> service;
    std::unique_ptr<engine::Engine> game;
    Object* loading = nullptr;
    std::vector<Object*> items;
    UMPConsentManager* ump = nullptr;
    GDPRHandler* handler = nullptr;
    double realTime = 0;
    std::mutex logMutex;
    std::vector<std::string> log;
};

// Both endings that need no form, one a success and one an error, must lead into the game the same
// way. The result is noted after the first frame and takes effect in the second, so the checks
// between them catch a handler that reveals too early.
TEST_F(GDPRHandlerTest, LoadingScreenStaysUpUntilTheResultThenTheItemsAppearOnce) {
    struct Case {
        const char* name;
        Region region;
        bool updateError;
    };
    const Case cases[] = {{"not required", Region::Other, false},
                          {"update error", Region::EEA, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items.clear();
        start(c.region);
        // The error is set before the first frame because that is when the request goes out.
        if (c.updateError) service->injectUpdateError(ConsentError::internetError, "offline");
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_FALSE(itemsShown());
        frame();  // the request goes out and its completion comes back after the frame
        EXPECT_TRUE(ump->canInvokeCallback);
        EXPECT_TRUE(loading->activeSelf());
        EXPECT_FALSE(itemsShown());
        frame();
        EXPECT_FALSE(loading->activeSelf());
        EXPECT_TRUE(itemsShown());
        // The handler empties its list on revealing, which leaves a later result nothing to show.
        EXPECT_TRUE(handler->splashItems.empty());
    }
}

// One item is hidden by hand as a probe. A second result is then fed straight to the manager and
// delivered by the next frame; if the handler still held the items, the probe would turn active
// again.
TEST_F(GDPRHandlerTest, ASecondDeliveryRevealsNothing) {
    start(Region::Other);
    frames(2);
    ASSERT_TRUE(itemsShown());
    items[0]->setActive(false);
    ump->OnConsentInfoUpdated(ConsentError{ConsentError::internalError, "again"});
    frame();
    EXPECT_FALSE(items[0]->activeSelf());
}

// Where consent was not required there is nothing to revoke, so the answer comes inside the call
// itself. No frame runs between the call and the checks.
TEST_F(GDPRHandlerTest, WithdrawalWithoutConsentHidesTheLoadingScreenAtOnce) {
    start(Region::Other);
    frames(2);
    handler->ShowConsentWithdrawPopup();
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(logged("GT >> consent not provided, no need to revoke."));
}

TEST_F(GDPRHandlerTest, WithdrawalLoadingScreenGoesAfterFourSecondsIfNoAnswerComes) {
    start();
    // Answers the start-up form when it appears. The limit of ten frames turns a result that never
    // comes into a failed assertion instead of an endless loop.
    for (int i = 0; i < 10 && !itemsShown(); ++i) {
        if (service->pendingForm()) service->answerConsent();
        frame();
    }
    ASSERT_TRUE(itemsShown());
    handler->WithdrawConsent();
    frames(5);
    ASSERT_EQ(service->pendingForm(), SimulatedConsent::FormKind::PrivacyOptions);
    EXPECT_TRUE(loading->activeSelf());
    // The five frames above took about 0.08 s, so this step reaches about 3.58 s, still short of
    // four. The next one reaches about 4.08 s and takes the screen down with the form still
    // unanswered.
    frame(3.5f);
    EXPECT_TRUE(loading->activeSelf());
    frame(0.5f);
    EXPECT_FALSE(loading->activeSelf());

    // A late answer still arrives and leaves the screen down.
    service->answerDoNotConsent();
    frames(3);
    EXPECT_FALSE(loading->activeSelf());
    // The late answer must also leave no withdrawal callback behind, or a later result could reach
    // a receiver that is done.
    EXPECT_FALSE(UMPConsentManager::consentUpdatedCallback);
}

// Whatever number is given is stored unchanged, but only 1 counts as accepted: 2 reads back as 2
// and still means no. An empty store also means no. The -1 default tells a value never written
// from a stored 0.
TEST_F(GDPRHandlerTest, TheSavedDecisionIsOneForAccepted) {
    engine::PreferenceStore store(dir / "prefs.sqlite");
    engine::PreferenceStore::setCurrent(&store);
    EXPECT_FALSE(GDPRHandler::CheckGDPRStatus());
    for (auto [value, accepted] : {std::pair{1, true}, {0, false}, {2, false}}) {
        GDPRHandler::SetGDPRStatus(value);
        EXPECT_EQ(store.getInt("GDPR", -1), value);
        EXPECT_EQ(GDPRHandler::CheckGDPRStatus(), accepted) << value;
    }
}

// The back key waits for consent on record: a settled answer records it, an
// error or a form still open does not.
// "GDPR" says what the player answered; that the step is over (the back key's gate) is a
// separate fact, true for a refusal too.
TEST_F(GDPRHandlerTest, TheRecordIsThePlayersAnswerAndTheStepIsDoneEitherWay) {
    enum class Answer { None, Consent, DoNotConsent, ManageLimited, ManagePersonalised };
    struct Case {
        const char* name;
        Region region;
        bool updateError;
        Answer answer;
        int gdpr;  // as stored; -1: never written
        bool stepDone;
        std::optional<bool> gateOpen;  // empty: still waiting
    };
    const Case cases[] = {
        {"not required", Region::Other, false, Answer::None, -1, true, true},
        {"update error", Region::EEA, true, Answer::None, -1, false, false},
        {"form still open", Region::EEA, false, Answer::None, -1, false, std::nullopt},
        {"consent", Region::EEA, false, Answer::Consent, 1, true, true},
        {"do not consent", Region::EEA, false, Answer::DoNotConsent, 0, true, true},
        {"manage, limited", Region::EEA, false, Answer::ManageLimited, 0, true, true},
        {"manage, personalised", Region::EEA, false, Answer::ManagePersonalised, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the store, so the store is destroyed first and the directory holding its
        // database after it.
        TempDirectory prefs;
        engine::PreferenceStore store(prefs / "prefs.sqlite");
        engine::PreferenceStore::setCurrent(&store);
        items.clear();
        game.reset();
        // The cases share one service directory. A decision left there by an earlier case would be
        // remembered and no form would appear, so it is removed before the next start().
        std::filesystem::remove(dir.path() / SimulatedConsent::fileName);
        start(c.region);
        if (c.updateError) service->injectUpdateError(ConsentError::internetError, "offline");
        // Enough frames for the update, the form load and the form to follow one another, since
        // each needs a poll and a frame.
        frames(5);
        if (c.answer != Answer::None) {
            ASSERT_TRUE(service->pendingForm());
            EXPECT_EQ(ConsentGate::mayStart(), std::nullopt);
            if (c.answer == Answer::Consent) service->answerConsent();
            if (c.answer == Answer::DoNotConsent) service->answerDoNotConsent();
            if (c.answer == Answer::ManageLimited) service->answerManage(false);
            if (c.answer == Answer::ManagePersonalised) service->answerManage(true);
            frames(5);
        }
        EXPECT_EQ(GDPRHandler::CheckGDPRStatus(), c.gdpr == 1);
        EXPECT_EQ(store.getInt("GDPR", -1), c.gdpr);
        EXPECT_EQ(GDPRHandler::IsConsentStepDone(), c.stepDone);
        EXPECT_EQ(ConsentGate::mayStart(), c.gateOpen);
        game.reset();
        EXPECT_EQ(ConsentGate::step(), ConsentGate::Step::NotStarted) << "a new run asks again";
        // The store ends with this pass of the loop, so it must stop being the current one first.
        engine::PreferenceStore::setCurrent(nullptr);
    }
}

// A stored 1 with no separate step flag is enough to count the step as done. The service has no
// decision on file, so the new start shows the form again, and the refusal replaces the 1 with 0
// without reopening the step.
TEST_F(GDPRHandlerTest, ASaveFromBeforeTheStepFlagStillFinishesTheStep) {
    TempDirectory prefs;
    engine::PreferenceStore store(prefs / "prefs.sqlite");
    engine::PreferenceStore::setCurrent(&store);
    store.setInt("GDPR", 1);
    EXPECT_TRUE(GDPRHandler::IsConsentStepDone());
    // The next start rewrites the old value truthfully: this player had refused.
    start(Region::EEA);
    frames(5);
    service->answerDoNotConsent();
    frames(5);
    EXPECT_EQ(store.getInt("GDPR", -1), 0);
    EXPECT_TRUE(GDPRHandler::IsConsentStepDone());
    engine::PreferenceStore::setCurrent(nullptr);
}

TEST_F(GDPRHandlerTest, TheFirstHandlerStaysAndASecondDestroysItself) {
    start(Region::Other);
    EXPECT_EQ(handler->PrivacyPolicyUrl, settings->privacyPolicyUrl());
    EXPECT_EQ(handler->TermsOfServiceUrl, settings->termsOfServiceUrl());
    EXPECT_EQ(GDPRHandler::Instance, handler);
    // The reference turns false once its object is destroyed, which a plain pointer could not
    // show.
    engine::Ref<Object> second(&game->createObject("Again"));
    second->addComponent<GDPRHandler>()->umpManager = ump;
    frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(GDPRHandler::Instance, handler);
    // A receiver left behind by the second handler would make this two, and each result would then
    // be handled twice.
    EXPECT_EQ(UMPConsentManager::consentCallback.size(), 1u);
}

}  // namespace

namespace {

// The consent prefab as the splash scene uses it: its instance names the splash items.
TEST_F(GDPRHandlerTest, TheConsentPrefabRevealsTheItemsItsSceneNames) {
    namespace fs = std::filesystem;
    fs::create_directories(dir / "data/Prefabs/Services");
    fs::create_directories(dir / "data/Scenes");
    fs::copy_file(fs::path(PH_SOURCE_DATA_DIR) / "Prefabs/Services/Consent.json",
                  dir / "data/Prefabs/Services/Consent.json");
    // The scene's component entry adds only the splash items to what the template provides. A path
    // such as Canvas/Logo names a child through its parent, and both items start inactive so that
    // their appearance proves the reveal.
    std::ofstream(dir / "data/Scenes/Start.json") << R"({ "name": "Start", "objects": [
        { "name": "Consent", "template": "Prefabs/Services/Consent",
          "components": [ { "type": "GDPRHandler", "splashItems": [ "Canvas/Logo", "Bar" ] } ] },
        { "name": "Canvas", "children": [ { "name": "Logo", "active": false } ] },
        { "name": "Bar", "active": false } ] })";

    SimulatedConsentOptions o;
    o.region = Region::Other;
    o.updateLatencySeconds = 0;
    service = std::make_unique<SimulatedConsent>(o);
    engine::Services::setConsent(service.get());
    game = std::make_unique<engine::Engine>(dir / "data");
    ASSERT_TRUE(game->loadSceneNow("Scenes/Start"));
    Object* screen = game->find("Consent/LoadingScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->activeSelf());
    frames(3);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(game->find("Canvas/Logo")->activeSelf());
    EXPECT_TRUE(game->find("Bar")->activeSelf());
    ASSERT_NE(GDPRHandler::Instance, nullptr);
    // The manager reference comes from the prefab, so this shows that it resolved to the live
    // manager.
    EXPECT_EQ(GDPRHandler::Instance->umpManager.get(), UMPConsentManager::Instance);
}

}  // namespace
