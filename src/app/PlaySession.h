#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/PlayOptions.h"
#include "render/AdOverlayState.h"

struct GameOptions;
class ConsentFormInput;
class RunSetup;
class ScreenCover;
class ScriptRunner;

// One played run: set up, its script checked, the first scene loaded, then driven by the
// window, the random player or the headless loop, and summed up on stdout at the end.
class PlaySession {
public:
    // The process's exit status (see --help).
    static int play(GameOptions game, const PlayOptions& options);

    // The state stack, bottom first: "[MAIN_MENU, GAMEPLAY]", or "(none)".
    static std::string stackText();

    // For the drivers.
    const PlayOptions& options() const { return options_; }
    RunSetup& run() { return *run_; }
    ScriptRunner* script() { return script_.get(); }
    ConsentFormInput& consentForm() { return *consentForm_; }
    // Once a frame, after the frame: the services and the screenshot when its moment came.
    void afterFrame();
    // What the simulated adverts put on screen, for the window and for screenshots.
    engine::AdOverlayState overlay();
    // "none", "running", "failed" or "done".
    std::string scriptState = "none";
    // Why the run failed (a script step, the safety limit); empty when it did not.
    std::string message;

private:
    PlaySession(const PlayOptions& options, bool windowed);
    ~PlaySession();
    bool prepare(GameOptions game, std::string& error);
    bool prepareScript(std::string& error);
    void watchDesignEvents();
    int drive();
    int driveRandom();
    int driveHeadless();
    int finish(int rc);

    const PlayOptions& options_;
    const bool windowed_;
    std::unique_ptr<RunSetup> run_;
    std::unique_ptr<ScreenCover> cover_;  // after run_: gone before the engine it watches
    std::unique_ptr<ScriptRunner> script_;
    std::unique_ptr<ConsentFormInput> consentForm_;
    bool shot_ = false, shotFailed_ = false;
};
