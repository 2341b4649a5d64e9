/*
 * Builds three tables of script verbs that buy, wear and restore things, steer the simulated
 * store's answers, and assert what is owned or worn, then hands them to a ScriptRunner. Each entry
 * pairs a run function with, where it takes arguments, a check that returns an error text or an
 * empty string. The run functions dereference catalog, duration and outcome lookups without
 * testing them, so a line must have passed its check before it runs. Purchases return at once
 * without waiting for the answer, and wait-store is the one verb here that holds the script over
 * several frames.
 */
#include "app/StoreScriptCommands.h"

#include <string>

#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/draw/Drawable.h"
#include "game/menus/StyleShopPopup.h"
#include "game/store/InAppStore.h"
#include "game/store/StyleCatalog.h"
#include "services/SimulatedBilling.h"

namespace {

using Outcome = ScriptRunner::Outcome;
using Context = ScriptRunner::Context;

// Skips popups that are live but inactive or disabled, and gives null when none is left, so
// callers must test the result before driving the shop.
StyleShopPopup* openShop(engine::Engine& engine) {
    for (StyleShopPopup* p : engine.liveComponents<StyleShopPopup>())
        if (p->isActiveAndEnabled()) return p;
    return nullptr;
}

// Shared by buy and assert-owned. It reads a[0] without a size test, so the argument count has to
// be settled before this is called.
std::string knownId(const std::vector<std::string>& a) {
    return StyleCatalog::find(a[0]) || InAppStore::offer(a[0])
               ? ""
               : "unknown style or store offer '" + a[0] + "'";
}

// What the figure is drawn in differs from the style, slot by slot; empty when it wears it.
std::string wearingDifference(const engine::Drawable& figure, const Style& s) {
    // Pairs each slot name on the figure with the colour text the style gives it. An empty text
    // means that the style leaves the slot in its own colour.
    const std::pair<std::string_view, const char*> slots[] = {
        {engine::Drawable::kWornHair, s.hair},     {engine::Drawable::kWornTop, s.top},
        {engine::Drawable::kWornBottom, s.bottom}, {engine::Drawable::kWornShoes, s.shoes},
        {engine::Drawable::kWornAccent, s.accent},
    };
    // Zero alpha marks a slot with no worn colour. The same value is the fallback passed to
    // materialColor and the wanted value for an empty style slot, so two unset sides compare
    // equal.
    const engine::Color own{0, 0, 0, 0};
    for (const auto& [slot, hex] : slots) {
        // A non-empty slot text must be one that Color::parse accepts, because the result is
        // dereferenced straight away.
        const engine::Color want = *hex ? *engine::Color::parse(hex) : own;
        const engine::Color got = figure.materialColor(slot, own);
        if (!(got == want))
            return std::string(slot) + " is " + (got.a > 0 ? got.toHex() : "its own") +
                   ", not " + (*hex ? hex : "its own");
    }
    // Reached only when the five slots match; otherwise the first differing slot, in table order,
    // is the one reported.
    return {};
}

// Buying and wearing, as the player does through the store and the shop.
std::vector<ScriptRunner::Verb> purchaseVerbs() {
    return {
        {"buy", "buy ID", "a store offer, or a style through the open shop", 1, 1,
         [](Context& c) {
             const std::string& id = c.step.args[0];
             // Store offers are tried first, so an id known to both the store and the style
             // catalog is bought as an offer and needs no open shop.
             if (InAppStore::offer(id)) {
                 if (!InAppStore::Instance) return c.fail("no store");
                 InAppStore::Instance->Buy(id);
                 return Outcome::Next;
             }
             StyleShopPopup* shop = openShop(c.engine);
             if (!shop) return c.fail("the style shop is not open");
             // Act takes no id and works on the popup's selection, so Select has to come first.
             shop->Select(id);
             shop->Act();
             return Outcome::Next;
         },
         knownId},
        {"equip", "equip STYLE", "wear a style owned already, through the open shop", 1, 1,
         [](Context& c) {
             const std::string& id = c.step.args[0];
             StyleShopPopup* shop = openShop(c.engine);
             if (!shop) return c.fail("the style shop is not open");
             // buy makes the same Select and Act calls for a style, so ownership is tested first
             // to keep equip from pressing the button on a style that is not owned.
             if (!StyleCatalog::owned(*StyleCatalog::find(id))) return c.fail(id + " is not owned");
             shop->Select(id);
             shop->Act();
             return Outcome::Next;
         },
         [](const std::vector<std::string>& a) -> std::string {
             return StyleCatalog::find(a[0]) ? "" : "unknown style '" + a[0] + "'";
         }},
        {"restore", "restore", "the store's \"Restore purchases\"", 0, 0,
         [](Context& c) {
             if (!InAppStore::Instance) return c.fail("no store");
             InAppStore::Instance->Restore();
             return Outcome::Next;
         }},
    };
}

// How the simulated store answers, and waiting for it.
std::vector<ScriptRunner::Verb> storeAnswerVerbs(engine::SimulatedBilling* billing) {
    // The lambdas copy the billing pointer, not the object. It may be null while verbs are only
    // listed, but it must point to a live object whenever store-next or store-clear-pending runs.
    return {
        {"store-next", "store-next purchased|cancelled|failed|pending",
         "how the store answers the next purchase", 1, 1,
         [billing](Context& c) {
             billing->setNextOutcome(*engine::SimulatedBillingOptions::outcomeNamed(c.step.args[0]));
             return Outcome::Next;
         },
         [](const std::vector<std::string>& a) -> std::string {
             return engine::SimulatedBillingOptions::outcomeNamed(a[0])
                        ? ""
                        : "usage: store-next purchased|cancelled|failed|pending";
         }},
        {"store-clear-pending", "store-clear-pending", "every pending payment clears now", 0, 0,
         [billing](Context&) {
             billing->completePending();
             return Outcome::Next;
         }},
        {"wait-store", "wait-store [TIMEOUT]", "until the store has answered everything asked",
         0, 1,
         [](Context& c) {
             // The argument is parsed again on each frame the step waits; without one, the
             // runner's defaultTimeout applies.
             const double timeout = c.step.args.empty()
                                        ? c.runner.defaultTimeout
                                        : *ScriptRunner::duration(c.step.args[0]);
             // A tap just before lands its click on the next frame.
             if (c.engine.time().frameCount() - c.startFrame < 2) return Outcome::Wait;
             // First reached when the frame count is 2 past startFrame, since differences of 0 and
             // 1 have already returned Wait. A missing store counts as having nothing left to
             // answer.
             if (!InAppStore::Instance || !InAppStore::Instance->busy()) return Outcome::Next;
             // Tested after busy(), so a store that has finished passes even on a frame beyond the
             // limit. With a timeout of 0 the step still gets its two opening frames.
             if (c.waitedReal() > timeout) return c.fail("timed out waiting for the store");
             return Outcome::Wait;
         },
         [](const std::vector<std::string>& a) -> std::string {
             return a.empty() || ScriptRunner::duration(a[0]) ? "" : "usage: wait-store [TIMEOUT]";
         }},
    };
}

std::vector<ScriptRunner::Verb> ownershipChecks() {
    return {
        {"assert-wearing", "assert-wearing PATH STYLE",
         "the figure at PATH is drawn in a child's style", 2, 2,
         [](Context& c) {
             // A missing object and an object without a Drawable end in the same failure message.
             engine::Object* o = c.engine.find(c.step.args[0]);
             auto* figure = o ? o->getComponent<engine::Drawable>() : nullptr;
             if (!figure) return c.fail("no figure at " + c.step.args[0]);
             const std::string diff = wearingDifference(*figure, *StyleCatalog::find(c.step.args[1]));
             if (!diff.empty()) return c.fail(c.step.args[0] + ": " + diff);
             return Outcome::Next;
         },
         [](const std::vector<std::string>& a) -> std::string {
             const Style* s = StyleCatalog::find(a[1]);
             // House styles are in the catalog too, but are refused here, so the slot comparison
             // only meets styles made for a child.
             return s && s->wearer != StyleWearerKind::House
                        ? ""
                        : "unknown style of Milo or Pia '" + a[1] + "'";
         }},
        {"assert-owned", "assert-owned ID true|false", "", 2, 2,
         [](Context& c) {
             const std::string& id = c.step.args[0];
             const Style* s = StyleCatalog::find(id);
             // An id that is no style is looked up as a store offer. With no store it counts as
             // not owned, so "assert-owned ID false" then passes.
             const bool owned = s ? StyleCatalog::owned(*s)
                                  : InAppStore::Instance && InAppStore::Instance->owns(id);
             // The check lets only "true" and "false" through, so anything other than "true" means
             // false here. For an owned id, "false" fails with "ID is owned".
             if (owned != (c.step.args[1] == "true"))
                 return c.fail(id + (owned ? " is owned" : " is not owned"));
             return Outcome::Next;
         },
         [](const std::vector<std::string>& a) -> std::string {
             if (a[1] != "true" && a[1] != "false") return "usage: assert-owned ID true|false";
             return knownId(a);
         }},
    };
}

}  // namespace

void addStoreScriptCommands(ScriptRunner& runner, engine::SimulatedBilling* billing) {
    // Verbs are added table by table, and that order is the one verbs() keeps. The tables are
    // temporaries, so each verb is copied into the runner.
    for (const auto& table : {purchaseVerbs(), storeAnswerVerbs(billing), ownershipChecks()})
        for (const auto& v : table) runner.addVerb(v);
}
