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
    if (name == "none") {
        form.reset();
        return true;
    }
    if (name != "consent" && name != "privacy") return false;
    form = name == "consent" ? FormKind::Consent : FormKind::PrivacyOptions;
    return true;
}

std::string formText(std::optional<FormKind> form) {
    if (!form) return "none";
    return *form == FormKind::Consent ? "consent" : "privacy";
}

// An answer verb: no arguments, and a form must be up to take it.
ScriptRunner::Command answer(const char* usage, engine::SimulatedConsent& consent,
                             std::function<bool(engine::SimulatedConsent&)> act) {
    return [usage, &consent, act = std::move(act)](Context& c) {
        if (!c.step.args.empty()) return c.fail(std::string("usage: ") + usage);
        if (!act(consent))
            return c.fail("the form on screen does not take that answer (on screen: " +
                          formText(consent.pendingForm()) + ")");
        return Outcome::Next;
    };
}

}  // namespace

void addConsentScriptCommands(ScriptRunner& runner, engine::SimulatedConsent& consent) {
    runner.addCommand("wait-consent-form", [&consent](Context& c) {
        static constexpr const char* usage = "usage: wait-consent-form [consent|privacy] [TIMEOUT]";
        const auto& args = c.step.args;
        if (args.size() > 2) return c.fail(usage);
        std::optional<FormKind> want;
        double timeout = c.runner.defaultTimeout;
        std::size_t next = 0;
        if (next < args.size() && !ScriptRunner::number(args[next])) {
            if (!formNamed(args[next], want) || !want) return c.fail(usage);
            ++next;
        }
        if (next < args.size()) {
            auto t = ScriptRunner::duration(args[next]);
            if (!t) return c.fail(usage);
            timeout = *t;
            ++next;
        }
        if (next != args.size()) return c.fail(usage);
        std::optional<FormKind> showing = consent.pendingForm();
        if (showing && (!want || *showing == *want)) return Outcome::Next;
        if (c.waitedReal() > timeout)
            return c.fail(
                "timed out waiting for " +
                (want ? "the " + formText(want) + " form" : std::string("a consent form")) +
                " (on screen: " + formText(showing) + ")");
        return Outcome::Wait;
    });
    runner.addCommand("consent-accept",
                      answer("consent-accept", consent,
                             [](engine::SimulatedConsent& s) { return s.answerConsent(); }));
    runner.addCommand("consent-decline",
                      answer("consent-decline", consent,
                             [](engine::SimulatedConsent& s) { return s.answerDoNotConsent(); }));
    runner.addCommand("consent-close",
                      answer("consent-close", consent,
                             [](engine::SimulatedConsent& s) { return s.closeForm(); }));
    runner.addCommand("consent-manage", [&consent](Context& c) {
        const auto& args = c.step.args;
        if (args.size() > 1 ||
            (args.size() == 1 && args[0] != "personalised" && args[0] != "limited"))
            return c.fail("usage: consent-manage [personalised|limited]");
        if (!consent.answerManage(args.empty() || args[0] == "personalised"))
            return c.fail("no consent form on screen");
        return Outcome::Next;
    });
    runner.addCommand("assert-consent-form", [&consent](Context& c) {
        const auto& args = c.step.args;
        std::optional<FormKind> want;
        if (args.size() != 1 || !formNamed(args[0], want))
            return c.fail("usage: assert-consent-form none|consent|privacy");
        std::optional<FormKind> showing = consent.pendingForm();
        if (showing != want)
            return c.fail("expected the consent form " + args[0] +
                          ", on screen: " + formText(showing));
        return Outcome::Next;
    });
}
