/*
 * Builds the script verbs that answer, await and check the simulated consent service's form, and
 * hands them to the runner. Form names are turned into an optional kind and back by one pair of
 * helpers, with an empty optional for no form. Answers pass or fail at once, while the waiting
 * verb answers Wait until the form is up or its time has run out. The argument checks guard the
 * actions, which ignore or dereference parse results without testing them.
 */
#include "app/ConsentScriptCommands.h"

#include <functional>
#include <optional>
#include <string>

#include "app/ScriptRunner.h"
#include "services/SimulatedConsent.h"

namespace {

using Outcome = ScriptRunner::Outcome;
using Context = ScriptRunner::Context;
using FormKind = engine::SimulatedConsent::FormKind;

// "none" stands for no form; false for a name that is none of the three.
bool formNamed(const std::string& name, std::optional<FormKind>& form) {
    // Resets the kind and still reports success, so a caller that needs a real form must test the
    // optional as well.
    if (name == "none") {
        form.reset();
        return true;
    }
    // An unknown name leaves form as the caller had it.
    if (name != "consent" && name != "privacy") return false;
    form = name == "consent" ? FormKind::Consent : FormKind::PrivacyOptions;
    return true;
}

// The reverse of formNamed; a new kind of form has to be added to both, or it would be reported as
// "privacy".
std::string formText(std::optional<FormKind> form) {
    if (!form) return "none";
    return *form == FormKind::Consent ? "consent" : "privacy";
}

// An answer verb: no arguments, and a form must be up to take it.
ScriptRunner::Verb answer(const char* verb, const char* help, engine::SimulatedConsent* consent,
                          std::function<bool(engine::SimulatedConsent&)> act) {
    // act is moved into the closure, which keeps it for every later run of the verb; the service
    // is held by pointer only and must outlive those runs. The form is read again after a refused
    // answer, so the message shows what is on screen then, "none" included.
    return {verb, verb, help, 0, 0, [consent, act = std::move(act)](Context& c) {
                if (!act(*consent))
                    return c.fail("the form on screen does not take that answer (on screen: " +
                                  formText(consent->pendingForm()) + ")");
                return Outcome::Next;
            }};
}

constexpr const char* kWaitUsage = "usage: wait-consent-form [consent|privacy] [TIMEOUT]";

ScriptRunner::Verb waitFormVerb(engine::SimulatedConsent* consent) {
    return {"wait-consent-form", "wait-consent-form [consent|privacy] [TIMEOUT]",
            "until a consent form (of that kind) is on screen", 0, 2,
            [consent](Context& c) {
                const auto& args = c.step.args;
                std::optional<FormKind> want;
                double timeout = c.runner.defaultTimeout;
                std::size_t next = 0;
                // A first word that is no number names the form, and the next word is the timeout.
                // "privacy 10" waits for the privacy options with a timeout of 10; "10" alone
                // waits for either form. The result of formNamed is ignored because the check
                // below has to have accepted the name.
                if (next < args.size() && !ScriptRunner::number(args[next]))
                    formNamed(args[next++], want);
                if (next < args.size()) timeout = *ScriptRunner::duration(args[next]);
                // Read once, so the decision and the failure message speak of the same form.
                std::optional<FormKind> showing = consent->pendingForm();
                // Tested before the timeout, so a form that comes up at the last moment still
                // counts.
                if (showing && (!want || *showing == *want)) return Outcome::Next;
                if (c.waitedReal() > timeout)
                    return c.fail("timed out waiting for " +
                                  (want ? "the " + formText(want) + " form"
                                        : std::string("a consent form")) +
                                  " (on screen: " + formText(showing) + ")");
                return Outcome::Wait;
            },
            [](const std::vector<std::string>& args) -> std::string {
                std::optional<FormKind> want;
                std::size_t next = 0;
                if (next < args.size() && !ScriptRunner::number(args[next])) {
                    // "none" is a valid name to formNamed but leaves want empty, which the action
                    // would take as "any form". It is refused here so that it cannot mean its
                    // opposite.
                    if (!formNamed(args[next], want) || !want) return kWaitUsage;
                    ++next;
                }
                if (next < args.size()) {
                    if (!ScriptRunner::duration(args[next++])) return kWaitUsage;
                }
                // A word still unread is one too many: "10 20" takes 10 as the timeout, stops at 1
                // of 2 and gets the usage text.
                return next == args.size() ? "" : kWaitUsage;
            }};
}

}  // namespace

void addConsentScriptCommands(ScriptRunner& runner, engine::SimulatedConsent* consent) {
    using S = engine::SimulatedConsent;
    const std::vector<ScriptRunner::Verb> table = {
        waitFormVerb(consent),
        answer("consent-accept", "\"Consent\"", consent,
               [](S& s) { return s.answerConsent(); }),
        answer("consent-decline", "\"Do not consent\"", consent,
               [](S& s) { return s.answerDoNotConsent(); }),
        answer("consent-close", "leave the privacy options unchanged", consent,
               [](S& s) { return s.closeForm(); }),
        {"consent-manage", "consent-manage [personalised|limited]",
         "\"Manage options\", then confirm, with or without personalised ads (default: "
         "without, as the switch starts off)",
         0, 1,
         [consent](Context& c) {
             const auto& args = c.step.args;
             // No argument and "limited" both pass false; only "personalised" passes true.
             if (!consent->answerManage(!args.empty() && args[0] == "personalised"))
                 return c.fail("no consent form on screen");
             return Outcome::Next;
         },
         [](const std::vector<std::string>& a) -> std::string {
             return a.empty() || a[0] == "personalised" || a[0] == "limited"
                        ? ""
                        : "usage: consent-manage [personalised|limited]";
         }},
        {"assert-consent-form", "assert-consent-form none|consent|privacy", "", 1, 1,
         [consent](Context& c) {
             std::optional<FormKind> want;
             // "none" leaves want empty, and two empty optionals compare equal, so the assertion
             // then passes only while no form is up.
             formNamed(c.step.args[0], want);
             std::optional<FormKind> showing = consent->pendingForm();
             if (showing != want)
                 return c.fail("expected the consent form " + c.step.args[0] +
                               ", on screen: " + formText(showing));
             return Outcome::Next;
         },
         [](const std::vector<std::string>& a) -> std::string {
             std::optional<FormKind> want;
             // Unlike the waiting verb, this one accepts "none", so the name alone decides and the
             // parsed kind is dropped.
             return formNamed(a[0], want) ? "" : "usage: assert-consent-form none|consent|privacy";
         }},
    };
    for (const auto& v : table) runner.addVerb(v);
}
