/*
 * Builds the script verbs that call up, dismiss, watch and check a simulated advert, and hands
 * them to the runner. A verb pairs its argument limits and help text with an action and, where
 * words need checking, an argument check that returns an empty text for good arguments. An action
 * passes with Next, fails with a message, or answers Wait to be asked again later. Actions
 * dereference parsed values without testing them, so they rely on the check having accepted the
 * same words: the two must change together.
 */
#include "app/AdScriptCommands.h"

#include "game/ads/AdmobAdManager.h"
#include "engine/util/Log.h"

#include <charconv>
#include <optional>
#include <string>

#include "app/ScriptRunner.h"
#include "engine/services/AdTypes.h"
#include "services/SimulatedAds.h"

namespace {

using Outcome = ScriptRunner::Outcome;
using Context = ScriptRunner::Context;

// Matches the exact spelling adFormatName gives, so a word in another case or a format left out of
// this list yields nullopt.
std::optional<engine::AdFormat> formatNamed(const std::string& name) {
    for (engine::AdFormat f : {engine::AdFormat::Interstitial, engine::AdFormat::Rewarded,
                               engine::AdFormat::AppOpen, engine::AdFormat::Banner})
        if (engine::adFormatName(f) == name) return f;
    return std::nullopt;
}

// Checks and actions both parse times through here, so they agree on which words are timeouts and
// which are format names.
std::optional<double> seconds(const std::string& s) {
    return ScriptRunner::duration(s);
}

// Used in failure messages only; an empty showing has to be tested before its format is read.
std::string showingText(const engine::SimulatedAds& ads) {
    auto showing = ads.currentShowing();
    return showing ? std::string(engine::adFormatName(showing->format)) : "nothing";
}

// What the player does with the advert on screen, and the check of it.
std::vector<ScriptRunner::Verb> choiceVerbs(engine::SimulatedAds* ads) {
    // The lambdas copy the pointer and not the adverts, so the adverts must live as long as the
    // runner can still run these verbs.
    return {
        {"ad-close", "ad-close", "close the advert on screen", 0, 0,
         [ads](Context& c) {
             if (!ads->closeCurrent()) return c.fail("no advert on screen");
             return Outcome::Next;
         }},
        {"ad-watch", "ad-watch", "watch the advert on screen to its end", 0, 0,
         [ads](Context& c) {
             // Naming what is on screen lets the script's author tell an advert of the wrong
             // format from no advert.
             if (!ads->watchToEnd())
                 return c.fail("no full-screen advert on screen (showing: " + showingText(*ads) +
                               ")");
             return Outcome::Next;
         }},
        {"assert-ad-showing", "assert-ad-showing true|false", "", 1, 1,
         [ads](Context& c) {
             // Any word but "true" would count as false here; the check below refuses the other
             // words.
             const bool want = c.step.args[0] == "true";
             if (ads->isShowing() != want)
                 return c.fail("expected an advert showing " + c.step.args[0] +
                               ", showing: " + showingText(*ads));
             return Outcome::Next;
         },
         [](const std::vector<std::string>& a) -> std::string {
             return a[0] == "true" || a[0] == "false" ? "" : "usage: assert-ad-showing true|false";
         }},
    };
}

}  // namespace

void addAdScriptCommands(ScriptRunner& runner, engine::SimulatedAds* ads) {
    const std::vector<ScriptRunner::Verb> table = {
        // Asks the ad manager for a rewarded advert, as a popup's button would, and says in
        // the log when its two callbacks come back.
        {"show-rewarded", "show-rewarded", "ask the ad manager for a rewarded advert", 0, 0,
         [](Context& c) {
             // Looked up when the step runs, not when the verb is registered, so the manager may
             // be created in between.
             AdmobAdManager* m = AdmobAdManager::Instance;
             if (!m) return c.fail("no ad manager");
             // The step passes as soon as the request is made. The callbacks capture nothing, so
             // they may come back after it has ended; a script that needs the advert on screen
             // follows this with wait-ad-showing.
             m->ShowRewardedVideo([] { engine::Log::info("script: reward handed back"); },
                                  [] { engine::Log::info("script: rewarded advert displayed"); });
             return Outcome::Next;
         }},
        {"wait-ad-showing", "wait-ad-showing [FORMAT] [TIMEOUT]",
         "until an advert (interstitial, rewarded, appOpen, banner) is on screen", 0, 2,
         [ads](Context& c) {
             const auto& args = c.step.args;
             std::optional<engine::AdFormat> format;
             double timeout = c.runner.defaultTimeout;
             std::size_t next = 0;
             // A first word that is no time is the format, and the word after it the timeout.
             // "rewarded 5" gives Rewarded and 5; "5" alone leaves the format empty and sets the
             // timeout to 5.
             if (next < args.size() && !seconds(args[next])) format = formatNamed(args[next++]);
             if (next < args.size()) timeout = *seconds(args[next]);
             auto showing = ads->currentShowing();
             // Without a format any advert will do. This comes before the timeout test, so an
             // advert that appears just as time runs out still passes.
             if (showing && (!format || showing->format == *format)) return Outcome::Next;
             if (c.waitedReal() > timeout)
                 return c.fail("timed out waiting for " +
                               (format ? std::string(engine::adFormatName(*format)) : "an") +
                               " advert (showing: " + showingText(*ads) + ")");
             return Outcome::Wait;
         },
         [](const std::vector<std::string>& args) -> std::string {
             std::size_t next = 0;
             // Walks the words just as the action does; an unknown format must stop here, or the
             // action would take it for no format and accept any advert.
             if (next < args.size() && !seconds(args[next])) {
                 if (!formatNamed(args[next]))
                     return "unknown advert format '" + args[next] +
                            "' (interstitial, rewarded, appOpen, banner)";
                 ++next;
             }
             // The increment steps past the timeout, so the last line can spot a leftover word: "5
             // 6" ends with next at 1 of 2 and is refused.
             if (next < args.size() && !seconds(args[next++]))
                 return "usage: wait-ad-showing [FORMAT] [TIMEOUT]";
             return next == args.size() ? "" : "usage: wait-ad-showing [FORMAT] [TIMEOUT]";
         }},
        // A player does not tap the game through an advert that may or may not have come.
        {"wait-ad-gone", "wait-ad-gone [TIMEOUT]",
         "until no advert is on screen", 0, 1,
         [ads](Context& c) {
             const double timeout =
                 c.step.args.empty() ? c.runner.defaultTimeout : *seconds(c.step.args[0]);
             if (!ads->isShowing()) return Outcome::Next;
             if (c.waitedReal() > timeout)
                 return c.fail("timed out waiting for the " + showingText(*ads) +
                               " advert to end");
             return Outcome::Wait;
         },
         [](const std::vector<std::string>& a) -> std::string {
             // The action dereferences this same parse, so a word that is no time must not get
             // past here.
             return a.empty() || seconds(a[0]) ? "" : "usage: wait-ad-gone [TIMEOUT]";
         }},
    };
    for (const auto& v : table) runner.addVerb(v);
    for (const auto& v : choiceVerbs(ads)) runner.addVerb(v);
}
