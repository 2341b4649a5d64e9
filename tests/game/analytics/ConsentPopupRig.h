/*
 * Builds a game in a temporary directory for the popup tests and turns what the popups do into
 * lists that can be compared. SetUp makes the preference store and the settings current before the
 * engine exists, then adds the consent handler and hangs a recorder on the hooks of both popups. A
 * raised hook appends its short name to hooks and a log line goes to log, so a test reads the
 * order of events from them. A popup opened with open has had one frame, which is when the tests
 * expect its shown hook.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/ScopedGlobals.h"
#include "support/TempDirectory.h"
#include "game/analytics/ConsentWithdrawPopup.h"
#include "game/analytics/GDPRHandler.h"
#include "game/analytics/GDPRPopup.h"
#include "game/analytics/UMPConsentManager.h"
#include "engine/device/Application.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/util/Multicast.h"
#include "engine/core/Object.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/Settings.h"

// The game's data with a consent handler (no consent service) and two hidden splash items; the
// popups' hooks and the debug log are recorded.
class ConsentPopupRig : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<engine::PreferenceStore>(dir / "prefs.sqlite");
        engine::PreferenceStore::setCurrent(store.get());
        settings = std::make_unique<engine::Settings>(
            engine::Settings::load(engine::Settings::defaultFile()));
        engine::Settings::setCurrent(settings.get());
        // Addresses are logged, not opened.
        engine::Application::setHeadless(true);
        engine::Log::setEchoToStderr(false);
        engine::Log::setSink(
            [this](engine::Log::Level, const std::string& line) { log.push_back(line); });
        game = std::make_unique<engine::Engine>(PH_SOURCE_DATA_DIR);
        for (const char* name : {"Logo", "Bar"}) {
            items.push_back(&game->createObject(name));
            items.back()->setActive(false);
        }
        handler = game->createObject("Consent").addComponent<GDPRHandler>();
        // The items were hidden when they were created, so itemsShown turns true only after
        // something has activated both of them.
        for (engine::Object* item : items) handler->splashItems.emplace_back(item);
        record(GDPRPopup::onGDPRPopupShowEvent, "gdpr shown");
        record(GDPRPopup::onGDPRAcceptClickedEvent, "gdpr accepted");
        record(GDPRPopup::onGDPRPrivacyPolicyClickedEvent, "privacy");
        record(GDPRPopup::onGDPRTermsOfServiceClickedEvent, "terms");
        record(GDPRPopup::onGDPRPopupClosedEvent, "gdpr closed");
        record(ConsentWithdrawPopup::onConsentWithdrawPopupShowEvent, "withdraw shown");
        record(ConsentWithdrawPopup::onConsentWithdrawAcceptPressedEvent, "withdraw yes");
        record(ConsentWithdrawPopup::onConsentWithdrawRejectPressedEvent, "withdraw no");
        record(ConsentWithdrawPopup::onConsentWithdrawPopupClosedEvent, "withdraw closed");
        // Runs the handler's first frame here, so that a test's own frames start from a settled
        // scene.
        game->frame(1.0f / 60);
    }
    void TearDown() override {
        // The engine goes first, so its objects are destroyed while the store and the settings,
        // which are members, still exist.
        game.reset();
        globals_.reset();
    }
    void record(engine::Multicast<>& hook, std::string name) {
        // The name is captured by value because the hook runs long after record has returned.
        hook.add([this, name] { hooks.push_back(name); });
    }

    // A popup template, live and past its first frame.
    engine::Object* open(const char* templatePath) {
        engine::Object* popup = game->instantiate(templatePath);
        // A missing template fails the test here but still returns the pointer, so a caller that
        // needs the popup asserts on it.
        EXPECT_TRUE(popup) << templatePath;
        game->frame(1.0f / 60);
        return popup;
    }
    bool logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    bool itemsShown() const {
        return std::all_of(items.begin(), items.end(),
                           [](engine::Object* o) { return o->activeSelf(); });
    }

    ScopedGlobals globals_;
    TempDirectory dir;
    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<engine::Settings> settings;
    std::unique_ptr<engine::Engine> game;
    // Plain pointers to objects that live in the engine; they dangle once game is reset.
    std::vector<engine::Object*> items;
    GDPRHandler* handler = nullptr;
    std::vector<std::string> hooks;
    std::vector<std::string> log;
};
