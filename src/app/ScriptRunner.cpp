/*
 * Parses a line-based script into a flat list of steps and plays them against a running engine.
 * Parsing splits lines into tokens and expands includes on the spot, but does not look verbs up,
 * so callers can still add verbs between loading and checking. check reports every bad step
 * without running one; advance, meant to be called again as frames pass, runs steps until one
 * waits, one fails or the list ends. The verbs live in a table of argument limits, an optional
 * argument check and a run function, which reaches the engine and the runner through a Context.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <cmath>
#include <sstream>

#include "game/core/GameStateManager.h"
#include "game/core/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectOperations.h"
#include "engine/util/NumberText.h"
#include "engine/util/RegularFile.h"
#include "engine/data/PreferenceStore.h"

namespace {

// Splits on white space; double quotes keep spaces in a token and can give an empty one, but there
// is no escape for a quote inside. A # starts a comment only where a token would begin: a#b stays
// one token. An error also returns an empty list, as a blank line does, so callers must look at
// error first.
std::vector<std::string> tokenize(const std::string& line, std::string& error) {
    std::vector<std::string> out;
    std::size_t i = 0;
    // The cast matters: isspace is undefined for negative values, which bytes beyond ASCII become
    // where char is signed.
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string tok;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"') tok += line[i++];
            if (i >= line.size()) {
                error = "unterminated quote";
                return {};
            }
            // Steps over the closing quote. Text right behind it starts a new token, so "a"b gives
            // a and b.
            ++i;
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                tok += line[i++];
        }
        out.push_back(tok);
    }
    return out;
}

std::optional<GameState> stateNamed(const std::string& s) {
    return engine::enumFromName<GameState>(s);
}

std::string stateName(GameState s) {
    return std::string(engine::enumName(s));
}

// Bottom state first, joined by commas without spaces. assert-stack compares this text exactly, so
// a change of format breaks scripts.
std::string currentStack() {
    auto* m = GameStateManager::Instance;
    if (!m) return "(no game-state manager)";
    std::string out;
    for (GameState s : m->states) out += (out.empty() ? "" : ",") + stateName(s);
    return out;
}

std::string boolText(bool b) {
    return b ? "true" : "false";
}

// The stream's default of six significant digits applies, so 1234567 becomes 1.23457e+06.
// sameValue's relative tolerance absorbs that rounding.
std::string fmt(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

// The fields of Utilities a script may read, as text.
std::optional<std::string> utilitiesField(const std::string& name) {
    using U = Utilities;
    // Each entry is a function, so only the requested field is read, and at the moment of the
    // call. The name check of assert-utilities uses the same table, so a field added here is
    // accepted and readable at once.
    const std::map<std::string, std::function<std::string()>> fields = {
        {"SPINNER_AD_LOAD_WAIT", [] { return fmt(U::SPINNER_AD_LOAD_WAIT); }},
        {"currentSelectedLevel", [] { return fmt(U::currentSelectedLevel); }},
        {"coinsOnLevelComplete", [] { return fmt(U::coinsOnLevelComplete); }},
        {"coinsOnWelcomeBack", [] { return fmt(U::coinsOnWelcomeBack); }},
        {"currentHouseBG", [] { return fmt(U::currentHouseBG); }},
        {"WaitBeforeLevelStart", [] { return fmt(U::WaitBeforeLevelStart); }},
        {"ShowNextButtonAfterDelay", [] { return fmt(U::ShowNextButtonAfterDelay); }},
        {"SkipIadAfter1st2Levels", [] { return boolText(U::SkipIadAfter1st2Levels); }},
        {"NewSession", [] { return boolText(U::NewSession); }},
        {"allLevelsUnlocked", [] { return boolText(U::allLevelsUnlocked); }},
        {"is2ndInterstitial", [] { return boolText(U::is2ndInterstitial); }},
        {"ShowIadBeforeLevelCompAndFail",
         [] { return boolText(U::ShowIadBeforeLevelCompAndFail); }},
        {"showLevel1Varient", [] { return boolText(U::showLevel1Varient); }},
        {"isAppOpenAd_NoDisplay", [] { return boolText(U::isAppOpenAd_NoDisplay); }},
        {"LevelNoVarient", [] { return U::LevelNoVarient; }},
        {"LevelNoVarient2", [] { return U::LevelNoVarient2; }},
        {"RegisterFirebasePaidEvents", [] { return boolText(U::RegisterFirebasePaidEvents); }},
        {"adInterval", [] { return fmt(U::adInterval); }},
        {"Timer", [] { return fmt(U::Timer); }},
        {"nextSceneToLoadPath", [] { return U::nextSceneToLoadPath; }},
    };
    auto it = fields.find(name);
    if (it == fields.end()) return std::nullopt;
    return it->second();
}

// Numbers compare by value (within a small tolerance), anything else as text.
bool sameValue(const std::string& actual, const std::string& expected) {
    // The tolerance is absolute up to an expected value of 1 and grows with it beyond: 0.1 accepts
    // 0.10005, and 2000 accepts anything within 0.2. Both sides must parse as numbers, otherwise
    // the texts must match exactly.
    auto a = ScriptRunner::number(actual), e = ScriptRunner::number(expected);
    if (a && e) return std::abs(*a - *e) <= 1e-4 * std::max(1.0, std::abs(*e));
    return actual == expected;
}

}  // namespace

// Real time goes on when game time is frozen, which is why timeouts are measured with it.
double ScriptRunner::Context::waitedReal() const {
    return engine.time().realTime() - startReal;
}

// The built-in verbs come first, so a verb added later under the same name replaces the built-in
// one.
ScriptRunner::ScriptRunner() {
    addBuiltins();
}

// Infinities and NaN are refused here, so callers can compare and convert the result without
// testing for them.
std::optional<double> ScriptRunner::number(const std::string& s) {
    auto v = engine::NumberText::parseDouble(s);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

// The upper bound also keeps later conversions to an integer frame count within range.
std::optional<double> ScriptRunner::duration(const std::string& s) {
    auto v = number(s);
    if (!v || *v < 0 || *v > kMaxDuration) return std::nullopt;
    return v;
}

namespace {

std::optional<std::string> readText(const std::filesystem::path& file) {
    // A folder reads as an empty script, a FIFO never ends; a script is never megabytes long.
    std::string why;
    // The detailed reason is dropped; callers report the file name and, for an include, the line
    // that asked for it.
    return engine::RegularFile::read(file, 16u << 20, why);
}

}  // namespace

std::optional<ScriptRunner> ScriptRunner::fromFile(const std::filesystem::path& file,
                                                   std::string& error) {
    // On failure the half-filled runner is dropped, so a caller never gets a script with only some
    // of its steps.
    auto text = readText(file);
    if (!text) {
        error = "cannot read script " + file.string();
        return std::nullopt;
    }
    ScriptRunner r;
    r.name_ = file.string();
    if (!r.parse(*text, file.string(), file.parent_path(), 0, error)) return std::nullopt;
    return r;
}

// Text has no folder of its own, so its includes are resolved against the working directory at the
// time of this call.
std::optional<ScriptRunner> ScriptRunner::fromText(const std::string& text, const std::string& name,
                                                   std::string& error) {
    ScriptRunner r;
    r.name_ = name;
    if (!r.parse(text, name, std::filesystem::current_path(), 0, error)) return std::nullopt;
    return r;
}

// Appends to steps_ and calls itself for includes, so the steps of an included file land exactly
// where the include stood. A false return can leave earlier steps behind; both factories then
// discard the runner.
bool ScriptRunner::parse(const std::string& text, const std::string& name,
                         const std::filesystem::path& dir, int depth, std::string& error) {
    constexpr int kMaxIncludeDepth = 8;  // deeper is an include cycle
    // A few includes of includes multiply: bounded before they fill the memory.
    constexpr std::size_t kMaxExpanded = 100'000;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string err;
        // Tokenizing comes before the test for an empty line, because an unterminated quote also
        // yields no tokens.
        auto toks = tokenize(line, err);
        auto where = name + ":" + std::to_string(n) + ": ";
        if (!err.empty()) {
            error = where + err;
            return false;
        }
        if (toks.empty()) continue;
        // The counter is a member and is shared by the nested calls, so the limit holds for the
        // whole expansion and not per file. Blank and comment lines are not counted. Without it,
        // eight levels of files with ten includes each could ask for a hundred million expansions
        // while staying within the depth limit.
        if (++expanded_ > kMaxExpanded) {
            error = where + "the script expands to more than " + std::to_string(kMaxExpanded) +
                    " steps and includes (an include repeated too often?)";
            return false;
        }
        if (toks[0] == "include") {
            if (toks.size() != 2) {
                error = where + "include takes one file";
                return false;
            }
            // The top script has depth 0, so a file at depth 7 may still include one at depth 8,
            // which may include nothing.
            if (depth >= kMaxIncludeDepth) {
                error = where + "includes nest too deep (a cycle?)";
                return false;
            }
            // Relative to the including file's folder, not the top script's. An absolute path
            // replaces dir altogether, as the path operator defines.
            auto file = dir / toks[1];
            auto included = readText(file);
            if (!included) {
                error = where + "cannot read script " + file.string();
                return false;
            }
            // The nested call has already put its own file and line into error, so nothing is
            // added here.
            if (!parse(*included, file.string(), file.parent_path(), depth + 1, error))
                return false;
            continue;
        }
        // Each step keeps its own file and line, so messages point into an included file even
        // after flattening.
        steps_.push_back(Step{n, name, toks[0], {toks.begin() + 1, toks.end()}});
    }
    return true;
}

// Replacing keeps the verb's slot, so index_ stays valid and verbList keeps its order.
void ScriptRunner::addVerb(Verb verb) {
    if (auto it = index_.find(verb.name); it != index_.end()) {
        verbs_[it->second] = std::move(verb);
        return;
    }
    // The index is taken before the push and the name is read before the move; swapping these
    // lines would store a wrong slot or an empty name.
    index_[verb.name] = verbs_.size();
    verbs_.push_back(std::move(verb));
}

// A step without a source falls back to the runner's name. The result has the form "file:12: ",
// ready to take a message.
std::string ScriptRunner::where(const Step& s) const {
    return (s.source.empty() ? name_ : s.source) + ":" + std::to_string(s.line) + ": ";
}

std::string ScriptRunner::verbList() const {
    std::string out;
    auto line = [&out](const std::string& usage, const std::string& help) {
        out += "- `" + usage + "`" + (help.empty() ? "" : ": " + help) + "\n";
    };
    for (const Verb& v : verbs_) line(v.usage, v.help);
    // include is handled while parsing and has no entry in verbs_, so it is listed by hand.
    line("include FILE", "the steps of another script, FILE relative to the including one");
    return out;
}

// Collects the problems of all steps, one per line, so a script can be corrected in one go. The
// argument count is tested before the verb's own check, which may therefore index its required
// arguments freely. On success error is overwritten with an empty text.
bool ScriptRunner::check(std::string& error) const {
    std::string found;
    for (const Step& s : steps_) {
        auto it = index_.find(s.verb);
        std::string problem;
        if (it == index_.end()) {
            problem = "unknown command '" + s.verb + "'";
        } else {
            const Verb& v = verbs_[it->second];
            if (s.args.size() < v.minArgs || s.args.size() > v.maxArgs)
                problem = "usage: " + v.usage;
            else if (v.check)
                problem = v.check(s.args);
        }
        if (!problem.empty()) found += (found.empty() ? "" : "\n") + where(s) + problem;
    }
    error = found;
    return found.empty();
}

// Runs as many steps as finish at once, so a row of asserts takes no frame of its own. For
// example, wait-frames 3 begun at frame 10 returns Running until frame 13; in that call it
// finishes and the steps after it run too.
ScriptRunner::Status ScriptRunner::advance(engine::Engine& engine) {
    // A failure is final: later calls report it again without running anything.
    if (!failure_.empty()) return Status::Failed;
    while (next_ < steps_.size()) {
        const Step& s = steps_[next_];
        auto it = index_.find(s.verb);
        if (it == index_.end()) {
            failure_ = where(s) + "unknown command '" + s.verb + "'";
            return Status::Failed;
        }
        const Verb& verb = verbs_[it->second];
        // The tests of check are repeated here, since nothing forces a caller to run check first,
        // and the run functions index arguments and dereference parsed values on the strength of
        // them.
        if (s.args.size() < verb.minArgs || s.args.size() > verb.maxArgs) {
            failure_ = where(s) + s.verb + ": usage: " + verb.usage;
            return Status::Failed;
        }
        if (verb.check)
            if (std::string problem = verb.check(s.args); !problem.empty()) {
                failure_ = where(s) + s.verb + ": " + problem;
                return Status::Failed;
            }
        // The clocks are noted only on a step's first try. A waiting step comes through here again
        // on later calls and must measure from its beginning, not from the latest frame.
        if (!stepStarted_) {
            stepStarted_ = true;
            startGame_ = engine.time().time();
            startReal_ = engine.time().realTime();
            startFrame_ = engine.time().frameCount();
        }
        // The context is rebuilt for every try, so a verb cannot keep notes in it from one frame
        // to the next; only the start times carry over.
        Context ctx{*this, engine, s, startGame_, startReal_, startFrame_, {}};
        Outcome o = verb.run(ctx);
        if (o == Outcome::Fail) {
            failure_ = where(s) + s.verb + ": " + ctx.message;
            return Status::Failed;
        }
        if (o == Outcome::Wait) return Status::Running;
        // Cleared together with the move to the next step; otherwise that step would inherit this
        // one's start times and its wait would end early.
        stepStarted_ = false;
        ++next_;
    }
    return Status::Done;
}

namespace {

using Outcome = ScriptRunner::Outcome;
using Context = ScriptRunner::Context;
using Args = std::vector<std::string>;

// Waits, timeouts and frame counts: finite, from 0 to ScriptRunner::kMaxDuration; -1 otherwise.
double seconds(const std::string& s) {
    // No valid duration is negative, so -1 can stand for a refused text.
    return ScriptRunner::duration(s).value_or(-1);
}

// A wait's optional timeout is its argument at `index`.
double timeoutOf(Context& c, std::size_t index) {
    // A timeout that does not parse falls back to the default as well, though the verbs' checks
    // refuse such a text beforehand.
    if (c.step.args.size() > index)
        if (auto t = ScriptRunner::duration(c.step.args[index])) return *t;
    return c.runner.defaultTimeout;
}

// Checks for the table: the arguments at these places must be numbers from 0 to 1e6.
std::function<std::string(const Args&)> nonNegative(std::vector<std::size_t> at,
                                                    std::string what) {
    return [at = std::move(at), what = std::move(what)](const Args& a) -> std::string {
        // Places past the end are skipped, so an optional argument may be absent. The lambda owns
        // copies of the places and the label because it outlives this call inside the verb table.
        for (std::size_t i : at)
            if (i < a.size() && seconds(a[i]) < 0)
                return what + " must be a number, not '" + a[i] + "' (0 to 1000000)";
        return "";
    };
}

std::string checkState(const Args& a) {
    return stateNamed(a[0]) ? "" : "unknown state '" + a[0] + "'";
}

// One poll of a condition, repeated through advance until it ends. The condition is tested before
// the clock, so one that comes true on the very frame the timeout passes still counts. A TIMEOUT
// of 0 still waits on the first try, when no time has passed, and fails once real time has moved
// on.
Outcome waitFor(Context& c, bool done, std::size_t timeoutAt, const std::string& what) {
    if (done) return Outcome::Next;
    if (c.waitedReal() > timeoutOf(c, timeoutAt)) return c.fail("timed out waiting for " + what);
    return Outcome::Wait;
}

// Calls a registered operation on an object, as a bound event list would.
Outcome callOperation(Context& c) {
    engine::Object* o = c.engine.find(c.step.args[0]);
    if (!o) return c.fail("no object '" + c.step.args[0] + "'");
    const std::string& name = c.step.args[1];
    const std::string* text = c.step.args.size() > 2 ? &c.step.args[2] : nullptr;
    // Converts the script's text to the kind the operation declares and returns false if it does
    // not fit. An operation without an argument fits only when no text was given, and every other
    // kind needs one.
    auto argFor = [&](engine::ValueKind kind, engine::Value& out) -> bool {
        using K = engine::ValueKind;
        if (kind == K::None) return !text;
        if (!text) return false;
        if (kind == K::String) {
            out = *text;
            return true;
        }
        // Bool takes just these two words. Other text, such as 1, drops to the number parsing
        // below and is refused by the last return.
        if (kind == K::Bool && (*text == "true" || *text == "false")) {
            out = *text == "true";
            return true;
        }
        auto n = ScriptRunner::number(*text);
        if (!n) return false;
        // The range is tested before the cast, because converting a double that does not fit an
        // int is undefined. Fractions are cut off: 3.7 becomes 3.
        if (kind == K::Int && (*n < INT32_MIN || *n > INT32_MAX)) return false;
        if (kind == K::Int) out = static_cast<int>(*n);
        if (kind == K::Float) out = static_cast<float>(*n);
        return kind == K::Int || kind == K::Float;
    };
    // The operation is resolved first, since only its declaration tells how to read the argument.
    engine::OperationTarget target = engine::ObjectOperations::resolve(*o, name);
    engine::Value arg;
    if (target) {
        if (!argFor(target.arg, arg))
            return c.fail(name + " takes a " + std::string(kindName(target.arg)));
        target.call(*o, name, arg);
        return Outcome::Next;
    }
    return c.fail(c.step.args[0] + " has no operation '" + name + "'");
}

Outcome assertPref(Context& c) {
    auto* store = engine::PreferenceStore::current();
    if (!store) return c.fail("no preference store");
    const std::string& kind = c.step.args[0];
    const std::string& key = c.step.args[1];
    const std::string& want = c.step.args[2];
    // The getters below take a default, so without this test a missing int key would pass as 0.
    if (!store->hasKey(key)) return c.fail("key '" + key + "' was never written");
    std::string found;
    if (kind == "int")
        found = std::to_string(store->getInt(key, 0));
    else if (kind == "float")
        found = fmt(store->getFloat(key, 0));
    else
        found = store->getString(key, "");
    // String preferences go through the same comparison, so a stored "1.0" matches an expected 1.
    if (!sameValue(found, want)) return c.fail(key + ": expected " + want + ", found " + found);
    return Outcome::Next;
}

}  // namespace

// The built-in functions reach the runner through their Context and capture no this, so they stay
// valid when a factory returns the runner by value.
void ScriptRunner::addBuiltins() {
    for (const Verb& v : waitVerbs()) addVerb(v);
    for (const Verb& v : checkVerbs()) addVerb(v);
    for (const Verb& v : objectVerbs()) addVerb(v);
}

// Until a time, a frame count, a state, an event or an object's activity comes.
std::vector<ScriptRunner::Verb> ScriptRunner::waitVerbs() {
    return {
        {"wait", "wait SECONDS", "game time", 1, 1,
         [](Context& c) {
             // The limit allows for the wait itself: with a default timeout of 30, "wait 2" fails
             // once more than 32 real seconds have passed.
             const double s = seconds(c.step.args[0]);
             // Frozen game time cannot be waited out: fail rather than hang.
             if (c.waitedReal() > s + c.runner.defaultTimeout)
                 return c.fail("game time did not advance (time scale 0?)");
             // The tiny slack lets a wait end on the intended frame when the difference of two
             // clock readings falls a hair short through rounding.
             return c.engine.time().time() - c.startGame >= s - 1e-9 ? Outcome::Next
                                                                       : Outcome::Wait;
         },
         nonNegative({0}, "SECONDS")},
        {"wait-real", "wait-real SECONDS", "real time", 1, 1,
         [](Context& c) {
             return c.waitedReal() >= seconds(c.step.args[0]) - 1e-9 ? Outcome::Next
                                                                      : Outcome::Wait;
         },
         nonNegative({0}, "SECONDS")},
        {"wait-frames", "wait-frames N", "", 1, 1,
         [](Context& c) {
             // The count is cut to a whole number, so 2.5 waits two frames and 0 passes at once. A
             // refused text would be -1 here, which has no unsigned equivalent, so the check must
             // come first.
             return c.engine.time().frameCount() - c.startFrame >=
                            static_cast<std::uint64_t>(seconds(c.step.args[0]))
                        ? Outcome::Next
                        : Outcome::Wait;
         },
         nonNegative({0}, "N")},
        {"wait-state", "wait-state STATE [TIMEOUT]", "until the game state is STATE", 1, 2,
         [](Context& c) {
             auto* m = GameStateManager::Instance;
             // The check has accepted the name, so the optional holds a state. A missing manager
             // counts as not there yet and is waited for.
             bool done = m && m->GetCurrentGameState() == *stateNamed(c.step.args[0]);
             return waitFor(c, done, 1, c.step.args[0] + " (stack " + currentStack() + ")");
         },
         [](const Args& a) {
             auto e = checkState(a);
             return e.empty() ? nonNegative({1}, "TIMEOUT")(a) : e;
         }},
        {"wait-event", "wait-event DESIGN:EVENT [TIMEOUT]",
         "until the analytics store holds that design event", 1, 2,
         [](Context& c) {
             // Fails at once rather than running into the timeout: without this hook the event
             // could never be seen.
             if (!c.runner.designEventLogged) return c.fail("no analytics in this run");
             return waitFor(c, c.runner.designEventLogged(c.step.args[0]), 1,
                            "design event " + c.step.args[0]);
         },
         nonNegative({1}, "TIMEOUT")},
        {"wait-active", "wait-active PATH [TIMEOUT]", "", 1, 2,
         [](Context& c) {
             // The object is looked up anew on every try, so one created during the wait is found
             // and no pointer is kept across frames.
             engine::Object* o = c.engine.find(c.step.args[0]);
             return waitFor(c, o && o->activeInHierarchy(), 1, c.step.args[0] + " to be active");
         },
         nonNegative({1}, "TIMEOUT")},
        {"wait-inactive", "wait-inactive PATH [TIMEOUT]", "", 1, 2,
         [](Context& c) {
             engine::Object* o = c.engine.find(c.step.args[0]);
             // An object that does not exist counts as inactive, so a mistyped path passes at
             // once.
             return waitFor(c, !o || !o->activeInHierarchy(), 1,
                            c.step.args[0] + " to be inactive");
         },
         nonNegative({1}, "TIMEOUT")},
    };
}

// The back key and the checks of the game's state, saves and tunables.
std::vector<ScriptRunner::Verb> ScriptRunner::checkVerbs() {
    return {
        {"back", "back", "the device back key", 0, 0,
         [](Context& c) {
             if (c.runner.backKey) {
                 // A backKey hook takes precedence; the state manager is asked directly only when
                 // none is set.
                 c.runner.backKey();
             } else if (auto* m = GameStateManager::Instance) {
                 m->BackState();
             } else {
                 return c.fail("no game-state manager to go back");
             }
             return Outcome::Next;
         }},
        {"assert-state", "assert-state STATE", "", 1, 1,
         [](Context& c) {
             auto* m = GameStateManager::Instance;
             if (!m) return c.fail("no game-state manager");
             if (m->GetCurrentGameState() != *stateNamed(c.step.args[0]))
                 return c.fail("expected " + c.step.args[0] + ", found " +
                               stateName(m->GetCurrentGameState()));
             return Outcome::Next;
         },
         checkState},
        {"assert-stack", "assert-stack STATE,STATE,...", "the whole state stack, bottom first", 1,
         1,
         [](Context& c) {
             std::string found = currentStack();
             // Spaces count: "A, B" does not match a stack reported as A,B, and unquoted it would
             // be split into two arguments.
             if (found != c.step.args[0])
                 return c.fail("expected " + c.step.args[0] + ", found " + found);
             return Outcome::Next;
         }},
        {"assert-pref", "assert-pref int|float|string KEY VALUE", "", 3, 3, assertPref,
         [](const Args& a) -> std::string {
             return a[0] == "int" || a[0] == "float" || a[0] == "string"
                        ? ""
                        : "kind must be int, float or string";
         }},
        {"assert-utilities", "assert-utilities FIELD VALUE", "a field of Utilities", 2, 2,
         [](Context& c) {
             auto found = utilitiesField(c.step.args[0]);
             // The name check has already found the field, so the optional is filled.
             if (!sameValue(*found, c.step.args[1]))
                 return c.fail(c.step.args[0] + ": expected " + c.step.args[1] + ", found " +
                               *found);
             return Outcome::Next;
         },
         [](const Args& a) -> std::string {
             return utilitiesField(a[0]) ? "" : "Utilities has no field '" + a[0] + "'";
         }},
    };
}

// An object's activity and place, a registered operation called, a line printed.
std::vector<ScriptRunner::Verb> ScriptRunner::objectVerbs() {
    return {
        {"assert-active", "assert-active PATH true|false", "", 2, 2,
         [](Context& c) {
             engine::Object* o = c.engine.find(c.step.args[0]);
             // A missing object counts as inactive: with false the assert passes, with true it
             // fails and the message says the object was not found.
             bool active = o && o->activeInHierarchy();
             if (boolText(active) != c.step.args[1])
                 return c.fail(c.step.args[0] + (o ? "" : " (not found)") +
                               ": expected active " + c.step.args[1] + ", found " +
                               boolText(active));
             return Outcome::Next;
         },
         [](const Args& a) -> std::string {
             return a[1] == "true" || a[1] == "false" ? "" : "expected true or false";
         }},
        {"assert-near", "assert-near PATH X Y [TOLERANCE]",
         "the object's world position, within TOLERANCE (0.01)", 3, 4,
         [](Context& c) {
             engine::Object* o = c.engine.find(c.step.args[0]);
             if (!o) return c.fail("no object '" + c.step.args[0] + "'");
             // The check below has parsed the same texts, so these optionals hold values. Only X
             // and Y are compared; depth plays no part.
             const double x = *ScriptRunner::number(c.step.args[1]);
             const double y = *ScriptRunner::number(c.step.args[2]);
             const double tol = c.step.args.size() > 3 ? *ScriptRunner::number(c.step.args[3]) : 0.01;
             engine::Vec3 p = o->transform().position();
             // Written so that a NaN position fails.
             if (!(std::abs(p.x - x) <= tol) || !(std::abs(p.y - y) <= tol))
                 return c.fail(c.step.args[0] + " is at " + fmt(p.x) + " " + fmt(p.y) +
                               ", expected " + c.step.args[1] + " " + c.step.args[2]);
             return Outcome::Next;
         },
         [](const Args& a) -> std::string {
             for (std::size_t i = 1; i < a.size(); ++i)
                 if (!ScriptRunner::number(a[i])) return "X, Y and TOLERANCE must be numbers";
             // No distance is below zero, so a negative tolerance could never be met and is
             // refused before the step runs.
             if (a.size() > 3 && *ScriptRunner::number(a[3]) < 0)
                 return "TOLERANCE must be at least 0";
             return "";
         }},
        {"call", "call PATH OPERATION [ARG]", "a registered operation, as an event list calls it",
         2, 3, callOperation},
        {"print", "print TEXT...", "", 0, SIZE_MAX,
         [](Context& c) {
             std::string text;
             // Arguments are joined by single spaces, so wider gaps survive only inside quotes.
             for (auto& a : c.step.args) text += (text.empty() ? "" : " ") + a;
             std::printf("%s\n", text.c_str());
             // Flushed at once, so the line is out even if the process ends abruptly afterwards.
             std::fflush(stdout);
             return Outcome::Next;
         }},
    };
}
