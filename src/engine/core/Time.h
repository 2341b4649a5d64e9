#pragma once

#include <cstdint>

namespace engine {

// Frame time as the game sees it. Scaled values stop while the time scale is 0.
class Time {
public:
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    // Scaled seconds since start.
    double time() const { return time_; }
    // Unscaled seconds since start.
    double realTime() const { return realTime_; }
    std::uint64_t frameCount() const { return frameCount_; }
    static constexpr float fixedDeltaTime = 1.0f / 60.0f;

    void beginFrame(float unscaledDelta) {
        unscaledDeltaTime_ = unscaledDelta;
        deltaTime_ = unscaledDelta * timeScale_;
        time_ += deltaTime_;
        realTime_ += unscaledDelta;
        ++frameCount_;
    }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    double time_ = 0;
    double realTime_ = 0;
    std::uint64_t frameCount_ = 0;
};

}  // namespace engine
