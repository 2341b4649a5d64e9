/*
 * Tests a consent service driven by a simulated clock: requests are queued, poll() advances time,
 * and completions are delivered once their latency has passed or the player has answered a form.
 * The usual path is update, load form, show, answer, then another poll that tells the caller. The
 * fixture gives every service in a test the same directory, so a stored decision carries over from
 * one instance to the next unless it is reset or its file removed.
 */
#include "services/SimulatedConsent.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "support/TempDirectory.h"

using engine::ConsentError;
using engine::ConsentForm;
using engine::ConsentRequestParameters;
using engine::ConsentStatus;
using engine::DebugGeography;
using engine::PrivacyOptionsRequirementStatus;
using engine::SimulatedConsent;
using engine::SimulatedConsentOptions;
using Region = SimulatedConsentOptions::Region;
using FormKind = SimulatedConsent::FormKind;
using Answer = SimulatedConsent::Decision::Answer;

namespace {

// What a completion brought; completions may run on the service's thread.
struct Outcome {
    // Reached through handler() or directly from the form load callbacks. The lock is needed
    // because the worker thread may write while the test thread reads.
    void set(std::optional<ConsentError> e) {
        std::lock_guard lock(mutex);
        done = true;
        error = std::move(e);
        thread = std::this_thread::get_id();
    }
    bool finished() const {
        std::lock_guard lock(mutex);
        return done;
    }
    std::optional<int> errorCode() const {
        std::lock_guard lock(mutex);
        // Empty both before completion and after a success, so check finished() first to tell the
        // two apart.
        return error ? std::optional<int>(error->code) : std::nullopt;
    }
    engine::ConsentCompletion handler() {
        // Captures this, so the Outcome must stay alive and in place until the completion has run
        // or the service has dropped it.
        return [this](std::optional<ConsentError> e) { set(std::move(e)); };
    }

    mutable std::mutex mutex;
    bool done = false;
    std::optional<ConsentError> error;
    std::thread::id thread;
};

class SimulatedConsentTest : public ::testing::Test {
protected:
    // Every call uses the same directory, so opening a second service in one test imitates a later
    // run of the program.
    std::unique_ptr<SimulatedConsent> open(Region region = Region::EEA, bool worker = false) {
        SimulatedConsentOptions o;
        o.dataDirectory = dir.path();
        o.region = region;
        o.callbacksOnWorkerThread = worker;
        // Both latencies are shorter than the one second step of later(), so a single step is
        // enough to complete either request.
        o.updateLatencySeconds = 0.5;
        o.formLoadLatencySeconds = 0.5;
        return std::make_unique<SimulatedConsent>(o);
    }
    // Polls a second of real time past what has been polled so far.
    void later(SimulatedConsent& s) {
        t += 1.0;
        s.poll(t);
        // With a worker thread, poll() may return before the callbacks have run; waiting here lets
        // the tests check results straight away.
        s.waitForCallbacks();
    }
    void update(SimulatedConsent& s, ConsentRequestParameters p = {}) {
        Outcome o;
        s.requestConsentInfoUpdate(p, o.handler());
        later(s);
        // A fatal assertion in a helper leaves only the helper. The test is marked as failed but
        // carries on after update().
        ASSERT_TRUE(o.finished());
        ASSERT_EQ(o.errorCode(), std::nullopt);
    }
    // Returns null when loading fails and discards the error, so tests that need the error call
    // loadConsentForm() themselves. The callback writes to a local variable and therefore has to
    // run within the later() below.
    std::shared_ptr<ConsentForm> loadForm(SimulatedConsent& s) {
        std::shared_ptr<ConsentForm> form;
        s.loadConsentForm([&](std::shared_ptr<ConsentForm> f, std::optional<ConsentError>) {
            form = std::move(f);
        });
        later(s);
        return form;
    }

    TempDirectory dir;
    // Grows through the whole test and is shared by all services opened in it, so a service opened
    // late sees its first poll at a time well above zero.
    double t = 0;
};

TEST_F(SimulatedConsentTest, StatusByRegionAndByDebugGeographyOfATestDevice) {
    struct Case {
        const char* name;
        Region region;
        ConsentRequestParameters request;
        ConsentStatus status;
        bool canRequestAds;
        bool formAvailable;
        PrivacyOptionsRequirementStatus privacy;
    };
    ConsentRequestParameters eeaOnThisDevice;
    // The debug geography counts only if the device is listed. With this identifier a service in
    // the Other region behaves as in the EEA; with the empty list below the real region applies.
    eeaOnThisDevice.debugSettings = {DebugGeography::EEA, {"SIMULATED-DEVICE"}};
    ConsentRequestParameters eeaOnAnotherDevice;
    eeaOnAnotherDevice.debugSettings = {DebugGeography::EEA, {}};
    ConsentRequestParameters underAge;
    underAge.tagForUnderAgeOfConsent = true;
    const Case cases[] = {
        {"EEA",
         Region::EEA,
         {},
         ConsentStatus::Required,
         false,
         true,
         PrivacyOptionsRequirementStatus::Required},
        {"other",
         Region::Other,
         {},
         ConsentStatus::NotRequired,
         true,
         false,
         PrivacyOptionsRequirementStatus::NotRequired},
        {"debug EEA on a test device", Region::Other, eeaOnThisDevice, ConsentStatus::Required,
         false, true, PrivacyOptionsRequirementStatus::Required},
        {"debug EEA elsewhere", Region::Other, eeaOnAnotherDevice, ConsentStatus::NotRequired, true,
         false, PrivacyOptionsRequirementStatus::NotRequired},
        {"under age", Region::EEA, underAge, ConsentStatus::NotRequired, true, false,
         PrivacyOptionsRequirementStatus::NotRequired},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = open(c.region);
        // Holds for each case although the directory is shared: an update without an answer leaves
        // no status behind for the next service.
        EXPECT_EQ(s->consentStatus(), ConsentStatus::Unknown);
        EXPECT_FALSE(s->canRequestAds());
        update(*s, c.request);
        EXPECT_EQ(s->consentStatus(), c.status);
        EXPECT_EQ(s->canRequestAds(), c.canRequestAds);
        EXPECT_EQ(s->isConsentFormAvailable(), c.formAvailable);
        EXPECT_EQ(s->privacyOptionsRequirementStatus(), c.privacy);
    }
}

TEST_F(SimulatedConsentTest, CompletionsWaitForTheirLatencyAndAnAnswer) {
    auto s = open();
    Outcome updated;
    s->requestConsentInfoUpdate({}, updated.handler());
    // Tests the latency of 0.5 from both sides: 0.4 is too early and 0.5 is just enough. These
    // direct polls leave t at 0, so the later() inside loadForm() polls at 1.0, again exactly 0.5
    // further on.
    s->poll(0.4);
    EXPECT_FALSE(updated.finished());
    s->poll(0.5);
    EXPECT_TRUE(updated.finished());

    auto form = loadForm(*s);
    ASSERT_TRUE(form);
    Outcome dismissed;
    form->show(dismissed.handler());
    later(*s);
    EXPECT_EQ(s->pendingForm(), FormKind::Consent);
    EXPECT_FALSE(s->closeForm());  // no way out of the consent form but an answer
    EXPECT_FALSE(dismissed.finished());
    EXPECT_TRUE(s->answerConsent());
    EXPECT_FALSE(dismissed.finished());  // told at the next poll
    // The form leaves the screen at the moment of the answer, before its completion is delivered.
    EXPECT_EQ(s->pendingForm(), std::nullopt);
    later(*s);
    EXPECT_TRUE(dismissed.finished());
    EXPECT_EQ(s->consentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(s->canRequestAds());
    EXPECT_FALSE(s->answerConsent());  // nothing on screen any more
}

TEST_F(SimulatedConsentTest, TheChoiceIsRememberedAcrossRunsUntilReset) {
    {
        auto s = open();
        update(*s);
        Outcome dismissed;
        // The test's only reference to the form ends with this statement, yet the form stays on
        // screen and can be answered. No poll is needed between show() and the answer.
        loadForm(*s)->show(dismissed.handler());
        ASSERT_TRUE(s->answerDoNotConsent());
        later(*s);
        ASSERT_TRUE(dismissed.finished());
    }
    auto s = open();
    // Known before the service has been asked again, as the real one caches it.
    EXPECT_EQ(s->consentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(s->canRequestAds());
    EXPECT_EQ(s->decision(), (SimulatedConsent::Decision{Answer::DoNotConsent, false}));
    update(*s);
    EXPECT_EQ(s->consentStatus(), ConsentStatus::Obtained);

    // Clears the status in memory and the stored decision, which is why the service opened next
    // finds none.
    s->reset();
    EXPECT_EQ(s->consentStatus(), ConsentStatus::Unknown);
    auto fresh = open();
    EXPECT_EQ(fresh->decision(), std::nullopt);
    update(*fresh);
    EXPECT_EQ(fresh->consentStatus(), ConsentStatus::Required);
}

// "Obtained" and can-request-ads hold after a refusal too; the personal-data answer does not.
TEST_F(SimulatedConsentTest, PersonalDataConsentIsThePlayersAnswer) {
    struct Case {
        const char* name;
        Region region;
        bool underAge;
        std::optional<Answer> answer;
        bool personalised;  // for Manage
        bool consent;
    };
    const Case cases[] = {
        {"not yet asked", Region::EEA, false, std::nullopt, false, false},
        {"consent", Region::EEA, false, Answer::Consent, false, true},
        {"do not consent", Region::EEA, false, Answer::DoNotConsent, false, false},
        {"manage, limited", Region::EEA, false, Answer::Manage, false, false},
        {"manage, personalised", Region::EEA, false, Answer::Manage, true, true},
        {"not required", Region::Other, false, std::nullopt, false, true},
        {"under the age of consent", Region::Other, true, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before open(), or the answer from the previous case would be loaded. In the
        // first case there is no file, and remove() then just returns false.
        std::filesystem::remove(dir.path() / SimulatedConsent::fileName);
        auto s = open(c.region);
        EXPECT_FALSE(s->personalDataConsent()) << "nothing is known before the update";
        ConsentRequestParameters p;
        p.tagForUnderAgeOfConsent = c.underAge;
        update(*s, p);
        if (c.answer) {
            Outcome dismissed;
            loadForm(*s)->show(dismissed.handler());
            if (*c.answer == Answer::Consent) s->answerConsent();
            if (*c.answer == Answer::DoNotConsent) s->answerDoNotConsent();
            if (*c.answer == Answer::Manage) s->answerManage(c.personalised);
            later(*s);
            EXPECT_TRUE(s->canRequestAds());
        }
        EXPECT_EQ(s->personalDataConsent(), c.consent);
    }
}

TEST_F(SimulatedConsentTest, PrivacyOptionsCanBeChangedOrLeftAsTheyAre) {
    auto s = open();
    update(*s);
    loadForm(*s)->show(nullptr);
    ASSERT_TRUE(s->answerConsent());
    later(*s);

    Outcome closed;
    s->showPrivacyOptionsForm(closed.handler());
    later(*s);
    EXPECT_EQ(s->pendingForm(), FormKind::PrivacyOptions);
    // Unlike the consent form, this one may be closed without an answer, and the earlier decision
    // then stays.
    EXPECT_TRUE(s->closeForm());
    later(*s);
    EXPECT_TRUE(closed.finished());
    // The second member is true after a plain Consent as well, not only after Manage with
    // personalisation.
    EXPECT_EQ(s->decision(), (SimulatedConsent::Decision{Answer::Consent, true}));

    Outcome managed;
    s->showPrivacyOptionsForm(managed.handler());
    later(*s);
    EXPECT_TRUE(s->answerManage(false));
    later(*s);
    EXPECT_TRUE(managed.finished());
    // The new answer replaces the old one, while the status remains Obtained even though
    // personalisation is now off.
    EXPECT_EQ(s->decision(), (SimulatedConsent::Decision{Answer::Manage, false}));
    EXPECT_EQ(s->consentStatus(), ConsentStatus::Obtained);
}

TEST_F(SimulatedConsentTest, FailuresComeBackAsErrors) {
    struct Case {
        const char* name;
        // Each run has to leave the Outcome such that the one later() in the loop completes it.
        // Cases that need the fixture's helpers capture this.
        std::function<void(SimulatedConsent&, Outcome&)> run;
        int code;
    };
    const Case cases[] = {
        {"injected update error",
         [](SimulatedConsent& s, Outcome& o) {
             s.injectUpdateError(ConsentError::timeout, "slow");
             s.requestConsentInfoUpdate({}, o.handler());
         },
         ConsentError::timeout},
        {"offline update",
         [](SimulatedConsent& s, Outcome& o) {
             s.setOffline(true);
             s.requestConsentInfoUpdate({}, o.handler());
         },
         ConsentError::internetError},
        {"form load error",
         [this](SimulatedConsent& s, Outcome& o) {
             update(s);
             // Injected after the update, so that the update succeeds and the load is what fails.
             s.injectFormLoadError(ConsentError::internalError, "broken");
             s.loadConsentForm([&o](std::shared_ptr<ConsentForm> f, std::optional<ConsentError> e) {
                 EXPECT_FALSE(f);
                 o.set(std::move(e));
             });
         },
         ConsentError::internalError},
        {"form before any update",
         [](SimulatedConsent& s, Outcome& o) {
             s.loadConsentForm([&o](std::shared_ptr<ConsentForm>, std::optional<ConsentError> e) {
                 o.set(std::move(e));
             });
         },
         ConsentError::invalidOperation},
        {"form show error",
         [this](SimulatedConsent& s, Outcome& o) {
             update(s);
             auto form = loadForm(s);
             // Set after the form has loaded, so the error can only come from show().
             s.injectFormShowError(ConsentError::internalError, "cannot draw");
             form->show(o.handler());
         },
         ConsentError::internalError},
        {"a form shown twice",
         [this](SimulatedConsent& s, Outcome& o) {
             update(s);
             auto form = loadForm(s);
             form->show(nullptr);
             s.answerConsent();
             // A form object can be shown once. The first showing was answered and is off the
             // screen, so this failure comes from reusing the object, not from another form being
             // open.
             form->show(o.handler());
         },
         ConsentError::invalidOperation},
        {"privacy options where none are required",
         [](SimulatedConsent& s, Outcome& o) { s.showPrivacyOptionsForm(o.handler()); },
         ConsentError::invalidOperation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = open();
        // The case that shows a form twice stores an answer in the shared directory; without the
        // reset the next case would start from that decision.
        s->reset();
        Outcome o;
        c.run(*s, o);
        later(*s);
        ASSERT_TRUE(o.finished());
        EXPECT_EQ(o.errorCode(), c.code);
        // A failed request must not leave a form on screen.
        EXPECT_EQ(s->pendingForm(), std::nullopt);
    }
}

TEST_F(SimulatedConsentTest, LoadAndShowIfRequiredShowsOnlyWhenRequired) {
    auto s = open();
    update(*s);
    Outcome required;
    // One call covers both steps: after the load latency the form appears by itself, and the
    // completion waits for the player's answer.
    s->loadAndShowConsentFormIfRequired(required.handler());
    later(*s);
    EXPECT_EQ(s->pendingForm(), FormKind::Consent);
    s->answerConsent();
    later(*s);
    EXPECT_TRUE(required.finished());

    Outcome notRequired;
    // Consent has been obtained by now, so the completion arrives without an error and without a
    // form.
    s->loadAndShowConsentFormIfRequired(notRequired.handler());
    later(*s);
    EXPECT_TRUE(notRequired.finished());
    EXPECT_EQ(notRequired.errorCode(), std::nullopt);
    EXPECT_EQ(s->pendingForm(), std::nullopt);
}

TEST_F(SimulatedConsentTest, WorkerThreadDeliversOffTheCallersThread) {
    auto s = open(Region::EEA, true);
    // The identifier is optional, and it is dereferenced below, so the test stops here if there is
    // no worker thread.
    ASSERT_TRUE(s->callbackThreadId());
    Outcome o;
    s->requestConsentInfoUpdate({}, o.handler());
    later(*s);
    ASSERT_TRUE(o.finished());
    // Read without the lock, which works because later() has already waited for the callbacks.
    EXPECT_EQ(o.thread, *s->callbackThreadId());
    EXPECT_NE(o.thread, std::this_thread::get_id());
}

TEST_F(SimulatedConsentTest, AFormOutlivingItsServiceIsHarmless) {
    std::shared_ptr<ConsentForm> form;
    {
        auto s = open();
        update(*s);
        // Keeps the form past the end of the scope, where the service is destroyed.
        form = loadForm(*s);
    }
    Outcome o;
    form->show(o.handler());
    // With the service gone, show() does nothing visible and the completion is never called, so
    // callers must not wait for it.
    EXPECT_FALSE(o.finished());
}

}  // namespace
