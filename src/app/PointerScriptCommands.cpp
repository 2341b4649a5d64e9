/*
 * Adds script verbs that put a finger on the screen or save a picture of it. A pointer verb with a
 * target resolves it through where, which takes pixels as given or finds an object and converts
 * its position with the screenPointOf overloads, then pushes an event to the input. Objects are
 * looked up when the step runs, not when the script is checked, so they may appear during the run.
 * Lookup failures travel back as text in error and end in c.fail.
 */
#include "app/PointerScriptCommands.h"

#include <charconv>
#include <optional>

#include "app/ScriptRunner.h"
#include "app/WindowModule.h"
#include "engine/draw/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/device/Screen.h"

namespace {

// Screen pixels and sizes: beyond a million is no screen, and too much for a float.
std::optional<float> number(const std::string& s) {
    auto v = ScriptRunner::number(s);
    if (!v || std::abs(*v) > 1e6) return std::nullopt;
    return static_cast<float>(*v);
}

// Where a target is on screen: "X Y" in pixels, or an object's centre.
std::optional<engine::Vec2> where(ScriptRunner::Context& c, std::size_t from, std::string& error) {
    // from is the index of the target's first word: with from 0, one word is a path and two are X
    // Y. Two words that are not both numbers fall through to the size test and get the same
    // message as a wrong count.
    const auto& a = c.step.args;
    if (a.size() >= from + 2)
        if (auto x = number(a[from]), y = number(a[from + 1]); x && y) return engine::Vec2{*x, *y};
    if (a.size() != from + 1) {
        error = "expected an object path or X Y screen pixels";
        return std::nullopt;
    }
    engine::Object* o = c.engine.find(a[from]);
    if (!o) {
        error = "no object '" + a[from] + "'";
        return std::nullopt;
    }
    if (!o->activeInHierarchy()) {
        error = "'" + a[from] + "' is not active";
        return std::nullopt;
    }
    return screenPointOf(c.engine, *o, error);
}

}  // namespace

std::optional<engine::Vec2> screenPointOf(engine::Engine& engine, const engine::Object& o,
                                          std::string& error) {
    // An object with a rectangle is measured in canvas units, so its centre is scaled to pixels:
    // (200, 100) at scale 1.5 becomes (300, 150). Without a canvas the scale is 1. An object with
    // no frame goes through the main camera by its world position.
    engine::Vec2 screen = engine::Screen::size();
    if (auto frame = engine::RectTransform::frameOf(o, screen)) {
        const engine::Canvas* canvas = o.getComponentInParent<engine::Canvas>();
        float scale = canvas ? canvas->scaleFor(screen) : 1.0f;
        return frame->center() * scale;
    }
    return screenPointOf(engine, o.transform().position(), error);
}

std::optional<engine::Vec2> screenPointOf(engine::Engine& engine, engine::Vec3 world,
                                          std::string& error) {
    engine::Camera* cam = engine::Camera::main(engine);
    if (!cam) {
        error = "no main camera to find a world point on screen";
        return std::nullopt;
    }
    return cam->worldToScreen(world);
}

namespace {

// An object path, or X Y screen pixels.
std::string checkTarget(const std::vector<std::string>& a) {
    // One word is taken as a path and passes even if it is a number; only a pair can be judged
    // here.
    if (a.size() == 2 && !(number(a[0]) && number(a[1])))
        return "expected an object path or X Y screen pixels";
    return "";
}

ScriptRunner::Verb screenshotVerb() {
    using Outcome = ScriptRunner::Outcome;
    using Context = ScriptRunner::Context;
    return {"screenshot", "screenshot FILE [WIDTH HEIGHT]", "a PNG through the software renderer",
            1, 3,
            [](Context& c) {
                const auto& a = c.step.args;
                int w = engine::Screen::width(), h = engine::Screen::height();
                if (a.size() == 3) {
                    // Dereferenced without a test: this relies on the check function below having
                    // accepted both sizes. Fractions are cut off, so 100.9 becomes 100.
                    w = static_cast<int>(*number(a[1]));
                    h = static_cast<int>(*number(a[2]));
                }
                std::string error;
                const WindowModule* window = WindowModule::get(error);
                if (!window) return c.fail("could not write " + a[0] + ": " + error);
                if (!window->screenshot(c.engine, a[0], w, h))
                    return c.fail("could not write " + a[0]);
                return Outcome::Next;
            },
            [](const std::vector<std::string>& a) -> std::string {
                // The argument range of 1 to 3 lets two through, but a width without a height is
                // no size, so it is refused here.
                if (a.size() == 2) return "usage: screenshot FILE [WIDTH HEIGHT]";
                if (a.size() == 3) {
                    auto w = number(a[1]), h = number(a[2]);
                    // Past this the picture alone would take gigabytes.
                    constexpr float kMaxSide = 8192;
                    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide)
                        return "bad size (1 to 8192 pixels a side)";
                }
                return "";
            }};
}

}  // namespace

// The verbs keep the pointer in, so the input must live as long as the runner can call them.
void addPointerScriptCommands(ScriptRunner& runner, engine::Input* in) {
    using Outcome = ScriptRunner::Outcome;
    using Context = ScriptRunner::Context;
    const std::vector<ScriptRunner::Verb> table = {
        // A press in one frame and the release in the next, as a quick tap is.
        {"tap", "tap PATH|X Y", "the finger down and up on an object or at screen pixels "
                                "(origin bottom left)", 1, 2,
         [in](Context& c) {
             std::string err;
             auto p = where(c, 0, err);
             if (!p) return c.fail(err);
             // The step is entered twice: in its first frame it presses and waits, in a later one
             // it releases. The target is looked up both times, so the release follows an object
             // that moved in between.
             if (c.engine.time().frameCount() == c.startFrame) {
                 in->pushPointerPressed(*p);
                 return Outcome::Wait;
             }
             in->pushPointerReleased(*p);
             return Outcome::Next;
         },
         checkTarget},
        {"press", "press PATH|X Y", "the finger down", 1, 2,
         [in](Context& c) {
             std::string err;
             auto p = where(c, 0, err);
             if (!p) return c.fail(err);
             // No release follows, so the finger stays down for later drag steps until one is
             // scripted.
             in->pushPointerPressed(*p);
             return Outcome::Next;
         },
         checkTarget},
        {"drag", "drag PATH|X Y", "the finger, still down, moves there", 1, 2,
         [in](Context& c) {
             std::string err;
             auto p = where(c, 0, err);
             if (!p) return c.fail(err);
             in->pushPointerMoved(*p);
             return Outcome::Next;
         },
         checkTarget},
        {"release", "release [PATH|X Y]", "the finger up (where it is, without a place)", 0, 2,
         [in](Context& c) {
             if (c.step.args.empty()) {
                 in->pushPointerReleased(in->pointerPosition());
                 return Outcome::Next;
             }
             std::string err;
             auto p = where(c, 0, err);
             if (!p) return c.fail(err);
             in->pushPointerReleased(*p);
             return Outcome::Next;
         },
         checkTarget},
        screenshotVerb(),
    };
    for (const auto& v : table) runner.addVerb(v);
}
