#pragma once

namespace engine {

// A part of the engine that takes its turn in the frame (physics, input, tweens...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before the frame's clock is read: the last say on whether it runs this frame.
    virtual void beforeFrame() {}
    virtual void fixedStep(float /*dt*/) {}
    virtual void processInput() {}
    virtual void animate(float /*dt*/, float /*unscaledDt*/) {}
    virtual void endOfFrame() {}
};

}  // namespace engine
