#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
}
class ScriptRunner;

struct HeadlessOptions {
    std::optional<std::uint64_t> frames;
    std::optional<double> seconds;
    // A run with a script and no limit of its own stops at this much game-free real time.
    double maxSeconds = 1800;
};

// Runs the game without a window at a fixed 1/60 s step, as fast as it can.
class HeadlessDriver {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    // A script still running when --frames or --seconds ran out.
    static constexpr int kCutShort = 4;
    // Data the game could not do without (a mistake in the data, as on the command line).
    static constexpr int kMissingData = 1;
    static std::string cutShort(const ScriptRunner& script);

    // 0: the run ended as planned; 2: a script failed; 3: it hit the safety limit;
    // kCutShort: the limit came before the script's end; kMissingData.
    static int run(engine::Engine& engine, const HeadlessOptions& options, ScriptRunner* script,
                   const std::function<void()>& afterFrame, std::string& message);
};
