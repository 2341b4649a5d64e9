/*
 * Connects a played run to the page by filling in the WebPage hooks and the window's frame timing
 * and end callbacks. The hooks are answered when the page asks: status is built from the live
 * engine, services and script each time, not kept up to date in between. Frame times are the one
 * thing gathered here, added by the window's callback and read by the status hook. The hooks refer
 * to the session and its services, which must therefore outlive them.
 */
#include "app/web/WebPlay.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "app/GameServices.h"
#include "app/GameSystems.h"
#include "app/PlaySession.h"
#include "app/RunSetup.h"
#include "app/ScriptRunner.h"
#include "app/WindowDriver.h"
#include "app/web/WebPage.h"
#include "engine/core/Engine.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "game/core/GameStateManager.h"
#include "render/ConsentFormOverlay.h"
#include "render/Letterbox.h"
#include "services/AnalyticsEventStore.h"
#include "services/SimulatedNotificationsListing.h"

namespace {

// Total and worst are in seconds; status() turns them into milliseconds.
struct FrameTimes {
    double seconds = 0, worst = 0;
    std::uint64_t frames = 0;
};

// Where the form's buttons are on the page, in CSS pixels, for a test's taps.
nlohmann::json consentButtons(const engine::ConsentFormState& form) {
    auto buttons = nlohmann::json::array();
    const auto page = WebPage::viewport();
    // Fitted anew on each call, so the positions follow a page that has been resized. Button
    // centres are in game screen pixels until toTarget() maps them through the letterbox.
    const auto box = engine::Letterbox::fit(page.first, page.second, engine::Screen::size());
    for (auto hit : engine::ConsentFormOverlay::buttons(form)) {
        auto at = box.toTarget(
            engine::ConsentFormOverlay::buttonRect(form, hit, engine::Screen::size()).center());
        buttons.push_back(
            {{"label", engine::ConsentFormOverlay::label(form, hit)}, {"x", at.x}, {"y", at.y}});
    }
    return buttons;
}

std::string status(PlaySession& session, const FrameTimes& t) {
    engine::Engine& eng = session.run().engine();
    GameServices& services = session.run().services();
    nlohmann::json j;
    j["frames"] = eng.time().frameCount();
    j["scene"] = eng.sceneName();
    // There may be no state manager yet, in which case the state is an empty string.
    auto* m = GameStateManager::Instance;
    j["state"] = m ? std::string(engine::enumName(m->GetCurrentGameState())) : "";
    j["stack"] = PlaySession::stackText();
    j["script"] = session.scriptState;
    j["scriptSteps"] = session.script() ? session.script()->stepsDone() : 0;
    j["advertShowing"] = services.ads().currentShowing().has_value();
    j["failure"] = session.message;
    j["level"] = services.prefs().getInt("Level", 0);
    j["storage"] = WebPage::storageState();
    const auto form = engine::ConsentFormOverlay::current();
    j["consentForm"] = form.has_value();
    j["consentButtons"] = form ? consentButtons(*form) : nlohmann::json::array();
    // Average over the whole run: 3 frames taking 0.06 s in all give 20 ms. With no frame timed
    // yet it is 0, which avoids a division by zero.
    j["frameMs"] = t.frames ? 1000 * t.seconds / static_cast<double>(t.frames) : 0;
    j["worstFrameMs"] = 1000 * t.worst;
    j["timedFrames"] = t.frames;
    return j.dump();
}

}  // namespace

void WebPlay::connect(PlaySession& session, WindowOptions& wo) {
    // Shared by the timing callback and the status hook, both of which live on after connect() has
    // returned.
    auto times = std::make_shared<FrameTimes>();
    wo.frameTimed = [times](double seconds) {
        times->seconds += seconds;
        times->worst = std::max(times->worst, seconds);
        ++times->frames;
    };
    GameServices& services = session.run().services();
    WebPage::Hooks hooks;
    hooks.status = [&session, times] { return status(session, *times); };
    // Goes in as a back key press, so the game handles the browser's button through its ordinary
    // input.
    hooks.back = [&systems = session.run().systems()] { systems.input().pushBackKey(); };
    hooks.flush = [&services] { services.analytics().flush(); };
    hooks.notifications = [&services] {
        std::ostringstream out;
        engine::printPendingNotifications(services.dataDir(), out);
        return out.str();
    };
    hooks.storedEvents = [&services] {
        // Events still in memory must reach the file first, since the count is read from the file
        // through a store opened just for this.
        services.analytics().flush();
        engine::AnalyticsEventStore store(services.analytics().storeFile(),
                                          engine::AnalyticsEventStore::OpenMode::CreateIfMissing);
        return static_cast<int>(store.readAll().size());
    };
    // Hands over the same folder the services save in; WebPage watches it for changes to write
    // out.
    WebPage::connect(std::move(hooks), services.dataDir());
    wo.ended = [] { WebPage::ended(); };
}
