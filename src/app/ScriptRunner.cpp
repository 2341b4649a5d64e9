#include "app/ScriptRunner.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/core/GameStateManager.h"
#include "game/core/Utilities.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectOperations.h"
#include "engine/data/PreferenceStore.h"

namespace {

std::vector<std::string> tokenize(const std::string& line, std::string& error) {
    std::vector<std::string> out;
    std::size_t i = 0;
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

std::string fmt(double v) {
    std::ostringstream os;
    os << v;
    return os.str();
}

// The fields of Utilities a script may read, as text.
std::optional<std::string> utilitiesField(const std::string& name) {
    using U = Utilities;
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
    auto a = ScriptRunner::number(actual), e = ScriptRunner::number(expected);
    if (a && e) return std::abs(*a - *e) <= 1e-4 * std::max(1.0, std::abs(*e));
    return actual == expected;
}

}  // namespace

double ScriptRunner::Context::waitedReal() const {
    return engine.time().realTime() - startReal;
}

ScriptRunner::ScriptRunner() {
    addBuiltins();
}

std::optional<double> ScriptRunner::number(const std::string& s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> ScriptRunner::duration(const std::string& s) {
    auto v = number(s);
    if (!v || *v < 0 || *v > kMaxDuration) return std::nullopt;
    return v;
}

namespace {

std::optional<std::string> readText(const std::filesystem::path& file) {
    std::error_code ec;
    // A folder reads as an empty script, a FIFO never ends.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

std::optional<ScriptRunner> ScriptRunner::fromFile(const std::filesystem::path& file,
                                                   std::string& error) {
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

std::optional<ScriptRunner> ScriptRunner::fromText(const std::string& text, const std::string& name,
                                                   std::string& error) {
    ScriptRunner r;
    r.name_ = name;
    if (!r.parse(text, name, std::filesystem::current_path(), 0, error)) return std::nullopt;
    return r;
}

bool ScriptRunner::parse(const std::string& text, const std::string& name,
                         const std::filesystem::path& dir, int depth, std::string& error) {
    constexpr int kMaxIncludeDepth = 8;  // deeper is an include cycle
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::string err;
        auto toks = tokenize(line, err);
        auto where = name + ":" + std::to_string(n) + ": ";
        if (!err.empty()) {
            error = where + err;
            return false;
        }
        if (toks.empty()) continue;
        if (toks[0] == "include") {
            if (toks.size() != 2) {
                error = where + "include takes one file";
                return false;
            }
            if (depth >= kMaxIncludeDepth) {
                error = where + "includes nest too deep (a cycle?)";
                return false;
            }
            auto file = dir / toks[1];
            auto included = readText(file);
            if (!included) {
                error = where + "cannot read script " + file.string();
                return false;
            }
            if (!parse(*included, file.string(), file.parent_path(), depth + 1, error))
                return false;
            continue;
        }
        steps_.push_back(Step{n, name, toks[0], {toks.begin() + 1, toks.end()}});
    }
    return true;
}

void ScriptRunner::addCommand(const std::string& verb, Command command) {
    commands_[verb] = std::move(command);
}

ScriptRunner::Status ScriptRunner::advance(engine::Engine& engine) {
    if (!failure_.empty()) return Status::Failed;
    while (next_ < steps_.size()) {
        const Step& s = steps_[next_];
        auto it = commands_.find(s.verb);
        auto where = (s.source.empty() ? name_ : s.source) + ":" + std::to_string(s.line) + ": ";
        if (it == commands_.end()) {
            failure_ = where + "unknown command '" + s.verb + "'";
            return Status::Failed;
        }
        if (!stepStarted_) {
            stepStarted_ = true;
            startGame_ = engine.time().time();
            startReal_ = engine.time().realTime();
            startFrame_ = engine.time().frameCount();
        }
        Context ctx{*this, engine, s, startGame_, startReal_, startFrame_, {}};
        Outcome o = Outcome::Fail;
        try {
            o = it->second(ctx);
        } catch (const std::invalid_argument& e) {  // a bad number found deep in a step
            ctx.message = e.what();
        }
        if (o == Outcome::Fail) {
            failure_ = where + s.verb + ": " + ctx.message;
            return Status::Failed;
        }
        if (o == Outcome::Wait) return Status::Running;
        stepStarted_ = false;
        ++next_;
    }
    return Status::Done;
}

void ScriptRunner::addBuiltins() {
    auto needArgs = [](Context& c, std::size_t lo, std::size_t hi) {
        return c.step.args.size() >= lo && c.step.args.size() <= hi;
    };
    auto seconds = [](const std::string& s) { return ScriptRunner::duration(s).value_or(-1); };
    // A wait's optional timeout is its last argument.
    auto timeoutOf = [](Context& c, std::size_t index) {
        if (c.step.args.size() <= index) return c.runner.defaultTimeout;
        if (auto t = ScriptRunner::duration(c.step.args[index])) return *t;
        throw std::invalid_argument("timeout '" + c.step.args[index] +
                                    "' must be 0 to 1000000 seconds");
    };

    addCommand("wait", [=](Context& c) {
        if (!needArgs(c, 1, 1) || seconds(c.step.args[0]) < 0)
            return c.fail("usage: wait SECONDS (game time)");
        // Frozen game time cannot be waited out: fail rather than hang.
        if (c.waitedReal() > seconds(c.step.args[0]) + c.runner.defaultTimeout)
            return c.fail("game time did not advance (time scale 0?)");
        return c.engine.time().time() - c.startGame >= seconds(c.step.args[0]) - 1e-9
                   ? Outcome::Next
                   : Outcome::Wait;
    });
    addCommand("wait-real", [=](Context& c) {
        if (!needArgs(c, 1, 1) || seconds(c.step.args[0]) < 0)
            return c.fail("usage: wait-real SECONDS");
        return c.waitedReal() >= seconds(c.step.args[0]) - 1e-9 ? Outcome::Next : Outcome::Wait;
    });
    addCommand("wait-frames", [=](Context& c) {
        if (!needArgs(c, 1, 1) || seconds(c.step.args[0]) < 0)
            return c.fail("usage: wait-frames N");
        return c.engine.time().frameCount() - c.startFrame >=
                       static_cast<std::uint64_t>(seconds(c.step.args[0]))
                   ? Outcome::Next
                   : Outcome::Wait;
    });
    addCommand("wait-state", [=](Context& c) {
        if (!needArgs(c, 1, 2)) return c.fail("usage: wait-state STATE [TIMEOUT]");
        auto want = stateNamed(c.step.args[0]);
        if (!want) return c.fail("unknown state '" + c.step.args[0] + "'");
        auto* m = GameStateManager::Instance;
        if (m && m->GetCurrentGameState() == *want) return Outcome::Next;
        if (c.waitedReal() > timeoutOf(c, 1))
            return c.fail("timed out waiting for " + c.step.args[0] + " (stack " + currentStack() +
                          ")");
        return Outcome::Wait;
    });
    addCommand("wait-event", [=](Context& c) {
        if (!needArgs(c, 1, 2)) return c.fail("usage: wait-event DESIGN_EVENT [TIMEOUT]");
        if (!c.runner.designEventLogged) return c.fail("no analytics in this run");
        if (c.runner.designEventLogged(c.step.args[0])) return Outcome::Next;
        if (c.waitedReal() > timeoutOf(c, 1))
            return c.fail("timed out waiting for design event " + c.step.args[0]);
        return Outcome::Wait;
    });
    addCommand("wait-active", [=](Context& c) {
        if (!needArgs(c, 1, 2)) return c.fail("usage: wait-active PATH [TIMEOUT]");
        engine::Object* o = c.engine.find(c.step.args[0]);
        if (o && o->activeInHierarchy()) return Outcome::Next;
        if (c.waitedReal() > timeoutOf(c, 1))
            return c.fail("timed out waiting for " + c.step.args[0] + " to be active");
        return Outcome::Wait;
    });
    addCommand("wait-inactive", [=](Context& c) {
        if (!needArgs(c, 1, 2)) return c.fail("usage: wait-inactive PATH [TIMEOUT]");
        engine::Object* o = c.engine.find(c.step.args[0]);
        if (!o || !o->activeInHierarchy()) return Outcome::Next;
        if (c.waitedReal() > timeoutOf(c, 1))
            return c.fail("timed out waiting for " + c.step.args[0] + " to be inactive");
        return Outcome::Wait;
    });
    addCommand("assert-near", [=](Context& c) {
        if (!needArgs(c, 3, 4)) return c.fail("usage: assert-near PATH X Y [TOLERANCE]");
        engine::Object* o = c.engine.find(c.step.args[0]);
        if (!o) return c.fail("no object '" + c.step.args[0] + "'");
        auto x = ScriptRunner::number(c.step.args[1]), y = ScriptRunner::number(c.step.args[2]);
        auto tol = c.step.args.size() > 3 ? ScriptRunner::number(c.step.args[3])
                                          : std::optional<double>(0.01);
        if (!x || !y) return c.fail("X and Y must be numbers");
        if (!tol || *tol < 0) return c.fail("the tolerance must be a number of at least 0");
        engine::Vec3 p = o->transform().position();
        // Written so that a NaN position fails.
        if (!(std::abs(p.x - *x) <= *tol) || !(std::abs(p.y - *y) <= *tol))
            return c.fail(c.step.args[0] + " is at " + fmt(p.x) + " " + fmt(p.y) + ", expected " +
                          c.step.args[1] + " " + c.step.args[2]);
        return Outcome::Next;
    });
    addCommand("back", [=](Context& c) {
        if (!needArgs(c, 0, 0)) return c.fail("usage: back");
        if (c.runner.backKey) {
            c.runner.backKey();
        } else if (auto* m = GameStateManager::Instance) {
            m->BackState();
        } else {
            return c.fail("no game-state manager to go back");
        }
        return Outcome::Next;
    });
    addCommand("assert-state", [=](Context& c) {
        if (!needArgs(c, 1, 1)) return c.fail("usage: assert-state STATE");
        auto want = stateNamed(c.step.args[0]);
        if (!want) return c.fail("unknown state '" + c.step.args[0] + "'");
        auto* m = GameStateManager::Instance;
        if (!m) return c.fail("no game-state manager");
        if (m->GetCurrentGameState() != *want)
            return c.fail("expected " + c.step.args[0] + ", found " +
                          stateName(m->GetCurrentGameState()));
        return Outcome::Next;
    });
    addCommand("assert-stack", [=](Context& c) {
        if (!needArgs(c, 1, 1)) return c.fail("usage: assert-stack STATE,STATE,...");
        std::string found = currentStack();
        if (found != c.step.args[0])
            return c.fail("expected " + c.step.args[0] + ", found " + found);
        return Outcome::Next;
    });
    addCommand("assert-pref", [=](Context& c) {
        if (!needArgs(c, 3, 3)) return c.fail("usage: assert-pref int|float|string KEY VALUE");
        auto* store = engine::PreferenceStore::current();
        if (!store) return c.fail("no preference store");
        const std::string& kind = c.step.args[0];
        const std::string& key = c.step.args[1];
        const std::string& want = c.step.args[2];
        if (!store->hasKey(key)) return c.fail("key '" + key + "' was never written");
        std::string found;
        if (kind == "int")
            found = std::to_string(store->getInt(key, 0));
        else if (kind == "float")
            found = fmt(store->getFloat(key, 0));
        else if (kind == "string")
            found = store->getString(key, "");
        else
            return c.fail("kind must be int, float or string");
        if (!sameValue(found, want)) return c.fail(key + ": expected " + want + ", found " + found);
        return Outcome::Next;
    });
    addCommand("assert-utilities", [=](Context& c) {
        if (!needArgs(c, 2, 2)) return c.fail("usage: assert-utilities FIELD VALUE");
        auto found = utilitiesField(c.step.args[0]);
        if (!found) return c.fail("Utilities has no field '" + c.step.args[0] + "'");
        if (!sameValue(*found, c.step.args[1]))
            return c.fail(c.step.args[0] + ": expected " + c.step.args[1] + ", found " + *found);
        return Outcome::Next;
    });
    addCommand("assert-active", [=](Context& c) {
        if (!needArgs(c, 2, 2)) return c.fail("usage: assert-active PATH true|false");
        engine::Object* o = c.engine.find(c.step.args[0]);
        bool active = o && o->activeInHierarchy();
        if (boolText(active) != c.step.args[1])
            return c.fail(c.step.args[0] + (o ? "" : " (not found)") + ": expected active " +
                          c.step.args[1] + ", found " + boolText(active));
        return Outcome::Next;
    });
    // Calls a registered operation on an object, as a bound event list would.
    addCommand("call", [=](Context& c) {
        if (!needArgs(c, 2, 3)) return c.fail("usage: call PATH OPERATION [ARG]");
        engine::Object* o = c.engine.find(c.step.args[0]);
        if (!o) return c.fail("no object '" + c.step.args[0] + "'");
        const std::string& name = c.step.args[1];
        const std::string* text = c.step.args.size() > 2 ? &c.step.args[2] : nullptr;
        auto argFor = [&](engine::ValueKind kind, engine::Value& out) -> bool {
            using K = engine::ValueKind;
            if (kind == K::None) return !text;
            if (!text) return false;
            if (kind == K::String) {
                out = *text;
                return true;
            }
            if (kind == K::Bool && (*text == "true" || *text == "false")) {
                out = *text == "true";
                return true;
            }
            auto n = ScriptRunner::number(*text);
            if (!n) return false;
            if (kind == K::Int && (*n < INT32_MIN || *n > INT32_MAX)) return false;
            if (kind == K::Int) out = static_cast<int>(*n);
            if (kind == K::Float) out = static_cast<float>(*n);
            return kind == K::Int || kind == K::Float;
        };
        engine::OperationTarget target = engine::ObjectOperations::resolve(*o, name);
        engine::Value arg;
        if (target) {
            if (!argFor(target.arg, arg))
                return c.fail(name + " takes a " + std::string(kindName(target.arg)));
            target.call(*o, name, arg);
            return Outcome::Next;
        }
        return c.fail(c.step.args[0] + " has no operation '" + name + "'");
    });
    addCommand("print", [](Context& c) {
        std::string text;
        for (auto& a : c.step.args) text += (text.empty() ? "" : " ") + a;
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        return Outcome::Next;
    });
}
