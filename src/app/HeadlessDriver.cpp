/*
 * Steps the engine until a limit, the script's end, a quit request or a failure stops the loop.
 * Each turn advances the script, then tests the reasons to stop, and only then runs a frame and
 * afterFrame. When several reasons hold at once, the first one tested decides the result.
 */
#include "app/HeadlessDriver.h"

#include "app/ScriptRunner.h"
#include "engine/device/Application.h"
#include "engine/core/Engine.h"

std::string HeadlessDriver::cutShort(const ScriptRunner& script) {
    return "the run's limit ended its script after " + std::to_string(script.stepsDone()) +
           " of " + std::to_string(script.stepCount()) + " steps";
}

int HeadlessDriver::run(engine::Engine& engine, const HeadlessOptions& o, ScriptRunner* script,
                        const std::function<void()>& afterFrame, std::string& message) {
    // Tests whether a limit was given, not its value: a limit of 0 frames ends the run before the
    // first frame.
    const bool limited = o.frames || o.seconds;
    std::uint64_t frames = 0;
    bool scriptDone = !script;
    // A limit that stops the script before its last step is no pass.
    auto limitReached = [&] {
        if (scriptDone) return 0;
        message = cutShort(*script);
        return kCutShort;
    };
    for (;;) {
        if (script && !scriptDone) {
            auto status = script->advance(engine);
            if (status == ScriptRunner::Status::Failed) {
                message = script->failure();
                return 2;
            }
            scriptDone = status == ScriptRunner::Status::Done;
            // With a limit set, a finished script lets the run continue until that limit, which
            // then returns 0.
            if (scriptDone && !limited) return 0;
        }
        if (o.frames && frames >= *o.frames) return limitReached();
        // The small margin absorbs rounding in the summed steps, which could otherwise cost one
        // extra frame.
        if (o.seconds && engine.time().realTime() >= *o.seconds - 1e-9) return limitReached();
        if (!limited && !script) return 0;
        if (engine::Application::quitRequested()) return 0;
        if (engine.time().realTime() > o.maxSeconds) {
            message = "stopped after " + std::to_string(static_cast<int>(o.maxSeconds)) +
                      " s without finishing";
            return 3;
        }
        engine.frame(kStep);
        ++frames;
        if (afterFrame) afterFrame();
        if (std::string missing = engine::Application::missingData(); !missing.empty()) {
            message = missing;
            return kMissingData;
        }
    }
}
