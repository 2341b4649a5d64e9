/*
 * Turns the options of a PlaySession into the callbacks of a WindowOptions, then lends the
 * session's engine to the window module, which runs the frames and calls back. Adverts and the
 * consent form are reached through those callbacks, and a script moves on after each frame. They
 * hold the session and its parts by reference, so the session must outlive the run. On the
 * desktop, frame times gathered on the way are written out once the run has returned.
 */
#include "app/WindowPlay.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "app/ConsentFormInput.h"
#include "app/GameServices.h"
#include "app/GameSystems.h"
#include "app/PlaySession.h"
#include "app/RunSetup.h"
#include "app/ScriptRunner.h"
#include "app/WindowDriver.h"
#include "app/WindowModule.h"
#include "engine/core/Engine.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/util/Log.h"
#include "render/AdOverlay.h"

#if defined(__EMSCRIPTEN__)
#include "app/web/WebPage.h"
#include "app/web/WebPlay.h"
#endif

int WindowPlay::run(PlaySession& session) {
    const PlayOptions& p = session.options();
    WindowOptions wo;
    wo.screen = engine::Screen::size();
    if (p.tall) wo.height = 1170;  // half of 2340, keeping the taller shape
    wo.frames = p.frames;
    wo.seconds = p.seconds;
    connectOverlays(session, wo);
    wo.afterFirstPresent = [&systems = session.run().systems()] { systems.openSound(); };
    // The session's own work comes first, so the script sees the frame already settled by it.
    wo.afterFrame = [&session] {
        session.afterFrame();
#if defined(__EMSCRIPTEN__)
        WebPage::afterFrame(session.run().engine().time().realTime());
#endif
        advanceScript(session);
    };
#if defined(__EMSCRIPTEN__)
    WebPlay::connect(session, wo);
#else
    // Declared out here because the callback keeps a reference to it; it must live until run()
    // returns and the list is written. A frame of 0.0125 s is stored as 12.5 ms.
    std::vector<float> frameMs;
    if (!p.frameTimes.empty())
        wo.frameTimed = [&frameMs](double s) { frameMs.push_back(static_cast<float>(s * 1e3)); };
#endif
    // Without a window module nothing has been played, so the reason is printed and 1 goes back as
    // the exit status.
    std::string why;
    const WindowModule* window = WindowModule::get(why);
    if (!window) {
        std::fprintf(stderr, "prankhouse: no window: %s\n", why.c_str());
        return 1;
    }
    const int rc = window->run(session.run().engine(), wo);
#if !defined(__EMSCRIPTEN__)
    if (!p.frameTimes.empty()) writeFrameTimes(p.frameTimes, frameMs);
#endif
    return rc;
}

// One time in milliseconds per line. The stream is tested only at the end, which catches a file
// that would not open as well as a failed write. A failure is printed but leaves the exit status
// alone.
void WindowPlay::writeFrameTimes(const std::string& file, const std::vector<float>& frameMs) {
    std::ofstream out(file);
    for (float ms : frameMs) out << ms << '\n';
    if (!out) std::fprintf(stderr, "prankhouse: could not write %s\n", file.c_str());
}

// Presses go to the consent form first, then the adverts, then the game.
void WindowPlay::connectOverlays(PlaySession& session, WindowOptions& wo) {
    wo.overlay = [&session] { return session.overlay(); };
    // Copies wo.overlay, so that one must be set first. The state is asked for afresh at each
    // press, so the hit test matches the adverts of that moment.
    wo.overlayClick = [&ads = session.run().services().ads(), overlay = wo.overlay,
                       screen = wo.screen](engine::Vec2 at) {
        switch (engine::AdOverlay::hitTest(overlay(), screen, at)) {
            case engine::AdOverlay::Hit::none:
                return false;
            case engine::AdOverlay::Hit::close:
                ads.closeCurrent();
                break;
            case engine::AdOverlay::Hit::banner:
                ads.clickBanner();
                break;
            // Taken with no effect, so that a press on the advert does not reach the game beneath
            // it.
            case engine::AdOverlay::Hit::blocked:
                break;
        }
        return true;
    };
    wo.consentPress = [&session, screen = wo.screen](engine::Vec2 at) {
        return session.consentForm().press(screen, at);
    };
}

// Does nothing unless the state is "running", so a finished or failed script is not advanced
// again. A failure ends the run everywhere and leaves its reason in session.message.
void WindowPlay::advanceScript(PlaySession& session) {
    ScriptRunner* script = session.script();
    if (!script || session.scriptState != "running") return;
    auto status = script->advance(session.run().engine());
    if (status == ScriptRunner::Status::Failed) {
        session.scriptState = "failed";
        session.message = script->failure();
#if defined(__EMSCRIPTEN__)
        engine::Log::error(session.message);  // the page has no end of run to print it at
#endif
        engine::Application::quit();
    } else if (status == ScriptRunner::Status::Done) {
        session.scriptState = "done";
        // The page plays on after its script, as a player would.
#if !defined(__EMSCRIPTEN__)
        const PlayOptions& p = session.options();
        // A run with a frame or second limit goes on to that limit after its script; without one,
        // the script's end is the run's end.
        if (!p.frames && !p.seconds) engine::Application::quit();
#endif
    }
}
