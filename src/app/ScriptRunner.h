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

    // One verb of the script language: the one table that runs it, checks its lines
    // before the run and lists it (`prankhouse script-verbs`).
    struct Verb {
        using Check = std::function<std::string(const std::vector<std::string>&)>;
        Verb(std::string name_, std::string usage_, std::string help_, std::size_t minArgs_,
             std::size_t maxArgs_, Command run_, Check check_ = {})
            : name(std::move(name_)), usage(std::move(usage_)), help(std::move(help_)),
              minArgs(minArgs_), maxArgs(maxArgs_), run(std::move(run_)),
              check(std::move(check_)) {}
        std::string name;
        std::string usage;  // the verb and its arguments: "wait SECONDS"
        std::string help;   // what it does, short
        std::size_t minArgs = 0, maxArgs = 0;
        Command run;
        // What is wrong with a line's arguments, known before the run; empty when nothing.
        Check check;
    };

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
    void addVerb(Verb verb);
    bool knows(const std::string& verb) const { return index_.contains(verb); }
    // In the order they were added.
    const std::vector<Verb>& verbs() const { return verbs_; }
    // Every verb, a line each, as `prankhouse script-verbs` lists them.
    std::string verbList() const;

    // Every unknown verb and every line whose arguments cannot be right, a line each,
    // before anything runs; false when there is any.
    bool check(std::string& error) const;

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
    static std::vector<Verb> waitVerbs();
    static std::vector<Verb> checkVerbs();
    static std::vector<Verb> objectVerbs();
    std::string where(const Step& step) const;
    // "include FILE" lines are replaced by that file's steps, FILE relative
    // to the including script.
    bool parse(const std::string& text, const std::string& name, const std::filesystem::path& dir,
               int depth, std::string& error);

    std::string name_;
    std::vector<Step> steps_;
    std::size_t expanded_ = 0;  // steps and includes read so far, nested ones included
    std::vector<Verb> verbs_;
    std::map<std::string, std::size_t> index_;
    std::size_t next_ = 0;
    bool stepStarted_ = false;
    double startGame_ = 0, startReal_ = 0;
    std::uint64_t startFrame_ = 0;
    std::string failure_;
};
