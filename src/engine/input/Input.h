#pragma once

#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

class Collider;
class Engine;

enum class PointerPhase { Pressed, Dragged, Released };

// The pointer and the device back key. The window and the script driver queue
// what happened; the frame takes it in, in order, before the per-frame calls.
// Screen points have their origin at the bottom left with y pointing up.
//
// A press goes first to the user interface (setUiHandler); if the interface
// does not take it, it goes to the topmost collider of either world under the
// pointer, seen through the main camera. Whoever took the press gets a drag
// every frame while the pointer stays down and the release, wherever the
// pointer has gone meanwhile, as a touch does. The scene's pointer hooks reach
// every active component of the collider's object.
class Input : public EngineSystem {
public:
    using UiHandler = std::function<bool(PointerPhase, Vec2)>;
    using UiHitTest = std::function<bool(Vec2)>;
    using CoverTest = std::function<bool()>;

    explicit Input(Engine& engine);
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    static Input* of(const Engine& engine);

    void pushPointerPressed(Vec2 screen);
    void pushPointerMoved(Vec2 screen);
    void pushPointerReleased(Vec2 screen);
    void pushBackKey();

    // True from the handler: the interface took the event and the scene sees nothing.
    void setUiHandler(UiHandler handler) { uiHandler_ = std::move(handler); }
    void setUiHitTest(UiHitTest hitTest) { uiHitTest_ = std::move(hitTest); }
    bool isPointerOverUi() const;
    // True while something outside the scene covers the whole screen (an advert, a form):
    // the scene and its interface then hear no finger and no back key, and a press they held
    // ends without a release, so nothing under the cover acts on it.
    void setCoverTest(CoverTest covered) { coverTest_ = std::move(covered); }
    bool covered() const { return coverTest_ && coverTest_(); }

    bool pointerDown() const { return down_; }
    Vec2 pointerPosition() const { return position_; }
    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    bool pointerReleasedThisFrame() const { return releasedThisFrame_; }
    // The collider that took the current press; null when the interface did or nothing did.
    Collider* pressedCollider() const { return pressed_.get(); }

    // True during the frame after the key was pushed, until a handler consumes it.
    bool backKeyPressed() const { return backPressed_; }
    void consumeBackKey() { backPressed_ = false; }
    // Run once per press of the back key, in the frame that takes it in.
    EventList onBackKey;

    void processInput() override;

private:
    enum class Owner { None, Ui, Scene };
    struct Queued {
        PointerPhase phase;
        Vec2 screen;
        bool move;
    };

    void press(Vec2 screen);
    void release(Vec2 screen);
    void drag();
    void cancel();
    // Screen to world on the plane of the pressed collider.
    Vec3 toWorld(Vec2 screen, float z) const;
    template <class Hook>
    void sendToPressed(Hook hook, Vec2 screen);

    Engine& engine_;
    UiHandler uiHandler_;
    UiHitTest uiHitTest_;
    CoverTest coverTest_;
    std::vector<Queued> queue_;
    int backKeys_ = 0;
    bool backPressed_ = false;
    bool down_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    Vec2 position_;
    Owner owner_ = Owner::None;
    Ref<Collider> pressed_;
    Vec3 lastWorld_;
};

}  // namespace engine
