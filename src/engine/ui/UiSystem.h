#pragma once

#include <functional>
#include <string_view>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

class Button;
class Engine;
class Input;
class Object;
class Slider;

// Serves the pointer to the widgets before the scene sees it. A press is
// searched from the topmost widget down (the reverse of drawing order); the
// first widget that catches the pointer takes it, and with it the press, drag
// and release that follow, even when it is a panel with no button (so popups
// shield what lies beneath). A button clicks when the press that began on it
// is released over it while it is still interactable.
class UiSystem : public EngineSystem {
public:
    // Connects to the engine's Input, if it has one already (else call connect).
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Serves the input's pointer to the widgets first and answers its "over the interface".
    void connect(Input& input);

    // Screen pixels the canvases are laid out for; when unset, Screen::size().
    void setScreenSize(std::function<Vec2()> source) { screenSize_ = std::move(source); }
    Vec2 screenSize() const;

    // What the pointer would reach at a screen point (origin bottom left, y up),
    // searching canvases from the highest sort order and widgets from the last drawn.
    struct Hit {
        Ref<Object> object;  // the widget that catches it; empty: nothing, the scene's turn
        Ref<Button> button;  // the button on it or above it, usable or not
        Ref<Slider> slider;
    };
    Hit raycast(Vec2 screen) const;
    bool isPointerOverUi(Vec2 screen) const;

    // True when the widgets took the event, so the scene must not see it.
    bool pointerPressed(Vec2 screen);
    bool pointerDragged(Vec2 screen);
    bool pointerReleased(Vec2 screen);
    bool capturing() const { return capturing_; }

    // For scripts: clicks the button on this object as a tap would, if it is
    // active and interactable. False when there is none or it cannot be used.
    static bool clickButton(Object& object);
    static bool clickButton(Engine& engine, std::string_view path);

    void endOfFrame() override;

private:
    Engine& engine_;
    Input* input_ = nullptr;
    std::function<Vec2()> screenSize_;
    bool capturing_ = false;
    Ref<Button> pressed_;
    Ref<Slider> dragging_;
};

}  // namespace engine
