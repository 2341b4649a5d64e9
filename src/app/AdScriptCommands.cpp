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

std::optional<engine::AdFormat> formatNamed(const std::string& name) {
    for (engine::AdFormat f : {engine::AdFormat::Interstitial, engine::AdFormat::Rewarded,
                               engine::AdFormat::AppOpen, engine::AdFormat::Banner})
        if (engine::adFormatName(f) == name) return f;
    return std::nullopt;
}

std::optional<double> seconds(const std::string& s) {
    return ScriptRunner::duration(s);
}

std::string showingText(const engine::SimulatedAds& ads) {
    auto showing = ads.currentShowing();
    return showing ? std::string(engine::adFormatName(showing->format)) : "nothing";
}

}  // namespace

void addAdScriptCommands(ScriptRunner& runner, engine::SimulatedAds& ads) {
    // Asks the ad manager for a rewarded advert, as a popup's button would, and says in the
    // log when its two callbacks come back.
    runner.addCommand("show-rewarded", [](Context& c) {
        AdmobAdManager* m = AdmobAdManager::Instance;
        if (!m) return c.fail("no ad manager");
        m->ShowRewardedVideo([] { engine::Log::info("script: reward handed back"); },
                             [] { engine::Log::info("script: rewarded advert displayed"); });
        return ScriptRunner::Outcome::Next;
    });
    runner.addCommand("wait-ad-showing", [&ads](Context& c) {
        const auto& args = c.step.args;
        if (args.size() > 2) return c.fail("usage: wait-ad-showing [FORMAT] [TIMEOUT]");
        std::optional<engine::AdFormat> format;
        double timeout = c.runner.defaultTimeout;
        std::size_t next = 0;
        if (next < args.size() && !seconds(args[next])) {
            format = formatNamed(args[next]);
            if (!format)
                return c.fail("unknown advert format '" + args[next] +
                              "' (interstitial, rewarded, appOpen, banner)");
            ++next;
        }
        if (next < args.size()) {
            auto t = seconds(args[next]);
            if (!t) return c.fail("usage: wait-ad-showing [FORMAT] [TIMEOUT]");
            timeout = *t;
            ++next;
        }
        if (next != args.size()) return c.fail("usage: wait-ad-showing [FORMAT] [TIMEOUT]");
        auto showing = ads.currentShowing();
        if (showing && (!format || showing->format == *format)) return Outcome::Next;
        if (c.waitedReal() > timeout)
            return c.fail("timed out waiting for " +
                          (format ? std::string(engine::adFormatName(*format)) : "an") +
                          " advert (showing: " + showingText(ads) + ")");
        return Outcome::Wait;
    });
    runner.addCommand("ad-close", [&ads](Context& c) {
        if (!c.step.args.empty()) return c.fail("usage: ad-close");
        if (!ads.closeCurrent()) return c.fail("no advert on screen");
        return Outcome::Next;
    });
    runner.addCommand("ad-watch", [&ads](Context& c) {
        if (!c.step.args.empty()) return c.fail("usage: ad-watch");
        if (!ads.watchToEnd())
            return c.fail("no full-screen advert on screen (showing: " + showingText(ads) + ")");
        return Outcome::Next;
    });
    runner.addCommand("assert-ad-showing", [&ads](Context& c) {
        const auto& args = c.step.args;
        if (args.size() != 1 || (args[0] != "true" && args[0] != "false"))
            return c.fail("usage: assert-ad-showing true|false");
        const bool want = args[0] == "true";
        if (ads.isShowing() != want)
            return c.fail("expected an advert showing " + args[0] +
                          ", showing: " + showingText(ads));
        return Outcome::Next;
    });
}
