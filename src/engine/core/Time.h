#pragma once

#include <cstdint>

namespace engine {

// Frame time as the game sees it. Scaled values stop while the time scale is 0.
class Time {
public:
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // What the clock runs at: 0 while anything holds it, whatever the scale was set to.
    float timeScale() const { return holds_ ? 0 : timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // Reasons the clock stands still, each set and cleared by its own owner, so that one of
    // them letting go does not restart a clock another still holds.
    enum class Hold : unsigned { Pause = 1, Cover = 2 };
    void hold(Hold reason, bool on) {
        const auto bit = static_cast<unsigned>(reason);
        holds_ = on ? holds_ | bit : holds_ & ~bit;
    }
    bool held(Hold reason) const { return (holds_ & static_cast<unsigned>(reason)) != 0; }
    // Scaled seconds since start.
    double time() const { return time_; }
    // Unscaled seconds since start.
    double realTime() const { return realTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    static constexpr float fixedDeltaTime = 1.0f / 60.0f;

    void beginFrame(float unscaledDelta) {
        unscaledDeltaTime_ = unscaledDelta;
        deltaTime_ = unscaledDelta * timeScale();
        time_ += deltaTime_;
        realTime_ += unscaledDelta;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    unsigned holds_ = 0;
    double time_ = 0;
    double realTime_ = 0;
    std::uint64_t frameCount_ = 0;
};

}  // namespace engine
