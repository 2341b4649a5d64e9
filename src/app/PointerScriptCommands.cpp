#include "app/PointerScriptCommands.h"

#include <charconv>
#include <optional>

#include "app/ScriptRunner.h"
#include "engine/draw/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/device/Screen.h"
#include "render/Renderer.h"

namespace {

// Screen pixels and sizes: beyond a million is no screen, and too much for a float.
std::optional<float> number(const std::string& s) {
    auto v = ScriptRunner::number(s);
    if (!v || std::abs(*v) > 1e6) return std::nullopt;
    return static_cast<float>(*v);
}

// Where a target is on screen: "X Y" in pixels, or an object's centre.
std::optional<engine::Vec2> where(ScriptRunner::Context& c, std::size_t from, std::string& error) {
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

std::optional<engine::Vec2> screenPointOf(engine::Engine& engine, engine::Object& o,
                                          std::string& error) {
    engine::Vec2 screen = engine::Screen::size();
    if (auto frame = engine::RectTransform::frameOf(o, screen)) {
        const engine::Canvas* canvas = o.getComponentInParent<engine::Canvas>();
        float scale = canvas ? canvas->scaleFor(screen) : 1.0f;
        return frame->center() * scale;
    }
    engine::Camera* cam = engine::Camera::main(engine);
    if (!cam) {
        error = "no main camera to find '" + o.name() + "' on screen";
        return std::nullopt;
    }
    return cam->worldToScreen(o.transform().position());
}

void addPointerScriptCommands(ScriptRunner& runner, engine::Input& input) {
    using Outcome = ScriptRunner::Outcome;
    engine::Input* in = &input;
    runner.addCommand("press", [in](ScriptRunner::Context& c) {
        std::string err;
        auto p = where(c, 0, err);
        if (!p) return c.fail(err);
        in->pushPointerPressed(*p);
        return Outcome::Next;
    });
    runner.addCommand("drag", [in](ScriptRunner::Context& c) {
        std::string err;
        auto p = where(c, 0, err);
        if (!p) return c.fail(err);
        in->pushPointerMoved(*p);
        return Outcome::Next;
    });
    runner.addCommand("release", [in](ScriptRunner::Context& c) {
        if (c.step.args.empty()) {
            in->pushPointerReleased(in->pointerPosition());
            return Outcome::Next;
        }
        std::string err;
        auto p = where(c, 0, err);
        if (!p) return c.fail(err);
        in->pushPointerReleased(*p);
        return Outcome::Next;
    });
    // A press in one frame and the release in the next, as a quick tap is.
    runner.addCommand("tap", [in](ScriptRunner::Context& c) {
        std::string err;
        auto p = where(c, 0, err);
        if (!p) return c.fail(err);
        if (c.engine.time().frameCount() == c.startFrame) {
            in->pushPointerPressed(*p);
            return Outcome::Wait;
        }
        in->pushPointerReleased(*p);
        return Outcome::Next;
    });
    runner.addCommand("screenshot", [](ScriptRunner::Context& c) {
        const auto& a = c.step.args;
        if (a.size() != 1 && a.size() != 3) return c.fail("usage: screenshot FILE [WIDTH HEIGHT]");
        int w = engine::Screen::width(), h = engine::Screen::height();
        if (a.size() == 3) {
            auto fw = number(a[1]), fh = number(a[2]);
            // Past this the picture alone would take gigabytes.
            constexpr float kMaxSide = 8192;
            if (!fw || !fh || *fw < 1 || *fh < 1 || *fw > kMaxSide || *fh > kMaxSide)
                return c.fail("bad size (1 to 8192 pixels a side)");
            w = static_cast<int>(*fw);
            h = static_cast<int>(*fh);
        }
        if (!engine::Renderer::screenshot(c.engine, a[0], w, h))
            return c.fail("could not write " + a[0]);
        return Outcome::Next;
    });
}
