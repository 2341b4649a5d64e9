#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

// Plays a small line-based script against a running game, one frame at a time:
// waits, actions and assertions. A failed assertion or a wait that times out
// ends the run with a message naming the line.
class ScriptRunner {
public:
    struct Step {
        int line = 0;
        // The file the step was written in (an included one, or the script itself).
        std::string source;
        std::string verb;
        std::vector<std::string> args;
    };

    // What a command did this frame.
    enum class Outcome { Next, Wait, Fail };
    enum class Status { Running, Done, Failed };

    // Per-step state a waiting command can read.
    struct Context {
        ScriptRunner& runner;
        engine::Engine& engine;
        const Step& step;
        double startGame = 0;
        double startReal = 0;
        std::uint64_t startFrame = 0;
        std::string message;  // set on Fail

        double waitedReal() const;
        Outcome fail(std::string text) {
            message = std::move(text);
            return Outcome::Fail;
        }
    };
    using Command = std::function<Outcome(Context&)>;

    static std::optional<ScriptRunner> fromFile(const std::filesystem::path& file,
                                                std::string& error);
    static std::optional<ScriptRunner> fromText(const std::string& text, const std::string& name,
                                                std::string& error);

    // A script argument as a number: the whole text, or nothing.
    static std::optional<double> number(const std::string& text);  // finite only
    // Seconds or frames to wait: a number from 0 to kMaxDuration.
    static constexpr double kMaxDuration = 1e6;
    static std::optional<double> duration(const std::string& text);

    // Later parts of the game add verbs (pointer actions, screenshots, adverts).
    void addCommand(const std::string& verb, Command command);
    bool knows(const std::string& verb) const { return commands_.contains(verb); }

    // Runs steps until one waits; call once per frame before the frame runs.
    Status advance(engine::Engine& engine);
    const std::string& failure() const { return failure_; }
    std::size_t stepsDone() const { return next_; }
    std::size_t stepCount() const { return steps_.size(); }

    // Seconds of real time a wait may take before the run fails.
    double defaultTimeout = 60.0;
    // Tells whether a design event with this id has been logged in this run.
    std::function<bool(const std::string&)> designEventLogged;
    // The device back key; without it, back goes straight to the state stack.
    std::function<void()> backKey;

private:
    ScriptRunner();
    void addBuiltins();
    // "include FILE" lines are replaced by that file's steps, FILE relative
    // to the including script.
    bool parse(const std::string& text, const std::string& name, const std::filesystem::path& dir,
               int depth, std::string& error);

    std::string name_;
    std::vector<Step> steps_;
    std::map<std::string, Command> commands_;
    std::size_t next_ = 0;
    bool stepStarted_ = false;
    double startGame_ = 0, startReal_ = 0;
    std::uint64_t startFrame_ = 0;
    std::string failure_;
};
