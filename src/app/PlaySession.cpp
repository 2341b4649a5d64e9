/*
 * Carries one run from options to exit status. play decides between window and headless, prepare
 * builds the run, checks the script and loads the first scene, drive hands control to one of three
 * loops, and finish turns the result into output and a status. The headless and random loops are
 * given afterFrame as a callback, while the window loop gets the session itself. shot_,
 * shotFailed_, scriptState and message collect what happened during the frames, and drive and
 * finish read them afterwards.
 */
#include "app/PlaySession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "app/AdScriptCommands.h"
#include "app/ConsentFormInput.h"
#include "app/GameServices.h"
#include "app/GameSystems.h"
#include "app/RunSetup.h"
#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"
#include "app/ConsentScriptCommands.h"
#include "app/StoreScriptCommands.h"
#include "app/HeadlessDriver.h"
#include "app/HouseScriptCommands.h"
#include "app/PointerScriptCommands.h"
#include "app/ScreenCover.h"
#include "app/WindowModule.h"
#include "app/WindowPlay.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "game/core/GameStateManager.h"
#include "render/AdOverlay.h"
#include "render/ConsentFormOverlay.h"
#include "services/AnalyticsEventStore.h"

namespace fs = std::filesystem;

namespace {

constexpr double kDefaultHeadlessSeconds = 5.0;

// A variable that is set but empty counts as no display, so the run falls back to headless.
bool displayAvailable() {
#if defined(__EMSCRIPTEN__)
    return true;  // the page's canvas
#endif
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

std::string PlaySession::stackText() {
    auto* m = GameStateManager::Instance;
    if (!m) return "(none)";
    std::string s;
    for (GameState g : m->states) s += (s.empty() ? "" : ", ") + std::string(engine::enumName(g));
    return "[" + s + "]";
}

// options_ is a reference, so the caller's options must outlive the session; play keeps its
// session on its own stack, within the life of p.
PlaySession::PlaySession(const PlayOptions& options, bool windowed)
    : options_(options), windowed_(windowed) {}

// Defaulted here and not in the header because the unique_ptr members need complete types to
// delete what they own.
PlaySession::~PlaySession() = default;

int PlaySession::play(GameOptions game, const PlayOptions& p) {
    // Random play goes without a window even when a display exists.
    const bool windowed = !p.headless && p.randomPlay.inputs == 0 && displayAvailable();
    game.headless = !windowed;
    engine::Screen::setSize(1080, p.tall ? 2340 : 1920);
    PlaySession session(p, windowed);
    std::string error;
    if (!session.prepare(game, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Both sources capture the local session by reference, so they are installed only once prepare
    // has succeeded and cleared again before session goes out of scope; a source left behind would
    // refer to a dead object.
    engine::AdOverlay::setSource([&session] { return session.overlay(); });
    session.consentForm_ = std::make_unique<ConsentFormInput>(
        session.run().services().consent(), session.run().services().settings().productName());
    engine::ConsentFormOverlay::setSource([&session] { return session.consentForm().state(); });
    int rc = session.drive();
    engine::AdOverlay::setSource({});
    engine::ConsentFormOverlay::setSource({});
    return session.finish(rc);
}

// The run, its script and its first scene; false, with what to print, when one is unusable.
bool PlaySession::prepare(GameOptions game, std::string& error) {
    run_ = RunSetup::start(game, windowed_, error);
    if (!run_) {
        error = "prankhouse: " + error;
        return false;
    }
    cover_ = std::make_unique<ScreenCover>(run_->engine(), run_->systems().input(),
                                           run_->services().ads(), run_->services().consent());
    // The script comes before the scene, so a bad verb ends the run without loading the first
    // scene.
    if (!prepareScript(error)) return false;
    std::vector<engine::DataError> errors;
    if (!run_->loadFirstScene(options_.scene, options_.level, errors)) {
        for (auto& e : errors) std::fprintf(stderr, "%s\n", e.toString().c_str());
        error = "prankhouse: the scene " + options_.scene + " could not be loaded";
        return false;
    }
    return true;
}

bool PlaySession::prepareScript(std::string& error) {
    if (options_.script.empty()) return true;
    auto script = ScriptRunner::fromFile(options_.script, error);
    if (!script) {
        error = "prankhouse: " + error;
        return false;
    }
    script_ = std::make_unique<ScriptRunner>(std::move(*script));
    scriptState = "running";
    watchDesignEvents();
    // The callbacks hold references into run_, which is declared before script_ and so destroyed
    // after it.
    GameSystems& systems = run_->systems();
    script_->backKey = [&systems] { systems.input().pushBackKey(); };
    addPointerScriptCommands(*script_, &systems.input());
    addAdScriptCommands(*script_, &run_->services().ads());
    addHouseScriptCommands(*script_);
    addConsentScriptCommands(*script_, &run_->services().consent());
    addStoreScriptCommands(*script_, &run_->services().billing());
    // Every unknown verb and malformed line, before the run starts.
    return script_->check(error);
}

// Reads the store again only when a commit has changed it since the last look.
void PlaySession::watchDesignEvents() {
    // seen and stamp live in the closure and persist between calls, which is why the lambda is
    // mutable. An identifier once seen is answered from the set without another look at the files.
    script_->designEventLogged = [&services = run_->services(), seen = std::set<std::string>(),
                                  stamp = std::string()](const std::string& id) mutable {
        services.analytics().flush();
        if (seen.contains(id)) return true;
        fs::path file = services.analytics().storeFile();
        std::string now;
        // SQLite's write-ahead log can take a commit while the main file stays unchanged, so both
        // files go into the stamp. A file that cannot be examined contributes size 0 and does not
        // throw.
        for (fs::path f : {file, fs::path(file.string() + "-wal")}) {
            std::error_code ec;
            auto size = fs::file_size(f, ec);
            auto time = fs::last_write_time(f, ec);
            now += std::to_string(ec ? 0 : size) + "@" +
                   std::to_string(static_cast<long long>(time.time_since_epoch().count())) + ";";
        }
        if (now == stamp) return false;
        // Recorded before the read: a commit that lands in between changes the next stamp and
        // causes one more read, where recording afterwards could miss it. now is never empty, so
        // the cleared stamp below forces another read.
        stamp = now;
        try {
            engine::AnalyticsEventStore store(
                file, engine::AnalyticsEventStore::OpenMode::CreateIfMissing);
            for (auto& e : store.readAll())
                if (e.kind == "design") seen.insert(e.identifier);
        } catch (const engine::AnalyticsEventStoreError&) {
            stamp.clear();  // a full disk, say: not there yet, read again next frame
        }
        return seen.contains(id);
    };
}

void PlaySession::afterFrame() {
    run_->afterFrame();
    engine::Engine& eng = run_->engine();
    // The small tolerance lets a frame count when summed steps fall just short of the requested
    // time. shot_ is set before the attempt, so a failed picture is reported once and not tried
    // again each frame.
    if (options_.screenshot.empty() || shot_ ||
        eng.time().realTime() < options_.screenshotAt - 1e-9)
        return;
    shot_ = true;
    std::string why;
    const WindowModule* window = WindowModule::get(why);
    if (!window || !window->screenshot(eng, options_.screenshot, engine::Screen::width(),
                                       engine::Screen::height())) {
        std::fprintf(stderr, "prankhouse: could not write %s%s%s\n", options_.screenshot.c_str(),
                     why.empty() ? "" : ": ", why.c_str());
        shotFailed_ = true;
    }
}

engine::AdOverlayState PlaySession::overlay() {
    engine::AdOverlayState s;
    auto& ads = run_->services().ads();
    if (auto ad = ads.currentShowing())
        s.fullScreen = {std::string(engine::adFormatName(ad->format)), ad->adapterClassName,
                        ad->lengthSeconds - ad->secondsShown, ad->rewardEarned, ad->watchedToEnd};
    // Banner sizes are in density-independent units across the screen's width.
    const engine::Vec2 screen = engine::Screen::size();
    // A banner of 320 by 50 on a screen 1080 pixels wide comes out 50 * 1080 / 320 = 168.75 pixels
    // high. Without a width there is no ratio, and the height is passed on unscaled.
    for (const auto& b : ads.banners())
        s.banners.push_back({b.visible, b.hasCreative,
                             b.size.width > 0 ? static_cast<float>(b.size.height) * screen.x /
                                                    static_cast<float>(b.size.width)
                                              : static_cast<float>(b.size.height)});
    return s;
}

int PlaySession::drive() {
    if (windowed_) {
        int rc = WindowPlay::run(*this);
        // A message outranks the window's own status. A script still running after a run with a
        // limit is reported as cut short; without a limit the window's status stands.
        if (!message.empty()) return 2;
        if (scriptState == "running" && (options_.frames || options_.seconds)) {
            message = HeadlessDriver::cutShort(*script_);
            return HeadlessDriver::kCutShort;
        }
        return rc;
    }
    return options_.randomPlay.inputs > 0 ? driveRandom() : driveHeadless();
}

int PlaySession::driveRandom() {
    const RandomPlayOptions& o = options_.randomPlay;
    RunSetup& r = *run_;
    auto report = RandomPlay::run(
        r.engine(), r.systems(), r.services().ads(), r.services().consent(),
        [this] { afterFrame(); }, o);
    std::string scenes;
    for (const auto& s : report.scenes) scenes += (scenes.empty() ? "" : ", ") + s;
    std::printf(
        "random play: seed %llu, %llu inputs, %llu frames, scenes %s, %zu violations\n",
        static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(report.inputs),
        static_cast<unsigned long long>(report.frames), scenes.c_str(), report.violations.size());
    for (const auto& v : report.violations) std::printf("violation: %s\n", v.c_str());
    return report.violations.empty() ? 0 : 5;
}

// With a script and no limit, both limits stay unset when the driver is called. For a screenshot
// at 3.0 s the default is one step longer, so that afterFrame still gets a frame at or past that
// time.
int PlaySession::driveHeadless() {
    HeadlessOptions ho;
    ho.frames = options_.frames;
    ho.seconds = options_.seconds;
    // Without a limit or a script the run lasts five seconds, or until its screenshot.
    if (!ho.frames && !ho.seconds && !script_)
        ho.seconds = options_.screenshot.empty() ? kDefaultHeadlessSeconds
                                                 : options_.screenshotAt + HeadlessDriver::kStep;
    return HeadlessDriver::run(
        run_->engine(), ho, script(), [this] { afterFrame(); }, message);
}

// The run's end: the screenshot's promise kept, the stores committed, and the summary.
int PlaySession::finish(int rc) {
    engine::Engine& eng = run_->engine();
    // Only a run that otherwise succeeded is turned into a failure here, so an earlier status
    // survives. A picture that could not be written was already reported in afterFrame; only one
    // never attempted needs a message.
    if (!options_.screenshot.empty() && rc == 0 && (shotFailed_ || !shot_)) {
        if (!shot_)
            std::fprintf(stderr,
                         "prankhouse: the run ended at %.2f s, before --screenshot-at %.2f\n",
                         eng.time().realTime(), options_.screenshotAt);
        rc = 1;
    }
    run_->services().analytics().flush();
    if (!message.empty()) std::fprintf(stderr, "prankhouse: %s\n", message.c_str());
    std::printf("ran %llu frames (%.2f s of game time) on scene %s%s\n",
                static_cast<unsigned long long>(eng.time().frameCount()), eng.time().time(),
                eng.sceneName().c_str(), windowed_ ? " in a window" : "");
    std::printf("objects: %zu, components: %zu, state stack: %s\n", eng.objectCount(),
                eng.componentCount(), stackText().c_str());
    if (script_)
        std::printf("script: %zu of %zu steps done%s\n", script_->stepsDone(), script_->stepCount(),
                    rc == 0                           ? ""
                    : rc == HeadlessDriver::kCutShort ? " (cut short)"
                                                      : " (failed)");
    std::printf("data directory: %s\n", run_->services().dataDir().string().c_str());
    return rc;
}
