/*
 * Steps the engine in a loop, advancing the script before each frame and testing the stop
 * conditions before stepping, so a limit already met costs no further frame.
 */
#include "app/HeadlessDriver.h"

#include "app/ScriptRunner.h"
#include "engine/device/Application.h"
#include "engine/core/Engine.h"

int HeadlessDriver::run(engine::Engine& engine, const HeadlessOptions& o, ScriptRunner* script,
                        const std::function<void()>& afterFrame, std::string& message) {
    const bool limited = o.frames || o.seconds;
    std::uint64_t frames = 0;
    for (;;) {
        if (script) {
            auto status = script->advance(engine);
            if (status == ScriptRunner::Status::Failed) {
                message = script->failure();
                return 2;
            }
            // When a limit is set, a finished script does not end the run; frames go on until the
            // limit.
            if (status == ScriptRunner::Status::Done && !limited) return 0;
        }
        if (o.frames && frames >= *o.frames) return 0;
        // The small margin keeps rounding in the summed steps from adding a frame.
        if (o.seconds && engine.time().realTime() >= *o.seconds - 1e-9) return 0;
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
    }
}
