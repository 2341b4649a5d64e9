#include "app/LevelExplorer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "app/FirstScene.h"
#include "app/GameSystems.h"
#include "app/HeadlessDriver.h"
#include "app/LevelSurvey.h"
#include "app/PointerScriptCommands.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/util/EnumNames.h"
#include "engine/util/Log.h"
#include "game/core/GameStateManager.h"
#include "game/core/IntendedSolution.h"
#include "game/core/PlayerMoves.h"
#include "game/core/Utilities.h"
#include "game/level/LevelData.h"
#include "game/level/LevelHandler.h"
#include "game/level/LevelSpawner.h"
#include "game/level/References.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr int kDragFrames = 8;  // a drag moves the finger over this many frames
constexpr unsigned kRunRealSeconds = 120;

std::string outcomeNow() {
    auto* m = GameStateManager::Instance;
    if (!m) return "";
    GameState s = m->GetCurrentGameState();
    if (s == GameState::LEVEL_COMPLETE || s == GameState::LEVEL_FAILED)
        return std::string(engine::enumName(s));
    return "";
}

std::string stackNow() {
    auto* m = GameStateManager::Instance;
    if (!m) return "[]";
    std::string s;
    for (GameState g : m->states) s += (s.empty() ? "" : ", ") + std::string(engine::enumName(g));
    return "[" + s + "]";
}

std::optional<int> firstLevelFor(int templateNumber, const std::string& order) {
    auto entries = LevelSpawner::SplitOrder(order, {','});
    for (int level = 1; level <= 99; ++level)
        if (LevelSpawner::TemplateNumberFor(level, entries) == templateNumber) return level;
    return std::nullopt;
}

// The first level the level order sends to a template. The order's last entry is never
// read, so a template named only there (14 in the default order) is played as a remote
// order with one entry more sends a player to it: that order becomes the run's.
std::optional<int> levelForTemplate(int templateNumber) {
    if (auto level = firstLevelFor(templateNumber,
                                   Utilities::LevelNoVarient + Utilities::LevelNoVarient2))
        return level;
    const std::string longer = Utilities::LevelNoVarient2 + ",1";
    auto level = firstLevelFor(templateNumber, Utilities::LevelNoVarient + longer);
    if (level) Utilities::LevelNoVarient2 = longer;
    return level;
}

// A template that fails to load is replaced by the level's own or the first: exploring
// that one instead would pass a broken template as sound.
std::string loadedAnother(int templateNumber) {
    auto* refs = References::Instance;
    engine::Object* level = refs && refs->spawner ? refs->spawner->levelObject.get() : nullptr;
    const std::string wanted = "Level" + std::to_string(templateNumber);
    if (!level) return "no level template loaded";
    if (level->name() != wanted)
        return "Levels/" + wanted + " did not load; the game played Levels/" + level->name();
    return "";
}

std::string gapText(double gap) {
    std::ostringstream os;
    os << gap << " s";
    return os.str();
}

json toJson(const LevelExplorer::Run& r) {
    return {{"played", r.played},       {"openAt", r.openAt},
            {"outcome", r.outcome},     {"problem", r.problem},
            {"error", r.error},         {"gameSeconds", r.gameSeconds},
            {"level", r.level},         {"templateNumber", r.templateNumber},
            {"pruned", r.pruned},
            {"intended", r.intendedSolutions}};
}

void fromJson(const json& j, LevelExplorer::Run& r) {
    r.played = j.at("played").get<std::vector<std::string>>();
    r.openAt = j.at("openAt").get<std::vector<std::vector<std::string>>>();
    r.outcome = j.at("outcome").get<std::string>();
    r.problem = j.at("problem").get<std::string>();
    r.error = j.at("error").get<std::string>();
    r.gameSeconds = j.at("gameSeconds").get<double>();
    r.level = j.at("level").get<int>();
    r.pruned = j.at("pruned").get<bool>();
    r.templateNumber = j.at("templateNumber").get<int>();
    r.intendedSolutions = j.at("intended").get<std::vector<std::string>>();
}

// A child process playing one plan; its result comes back through the pipe.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    LevelExplorer::Plan plan;
    std::string text;
};

Child spawn(const LevelExplorer::Options& o, const LevelExplorer::Plan& plan) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return {};
    }
    if (pid == 0) {
        close(fds[0]);
        // A run that hangs is ended and reported, rather than holding the search up.
        alarm(kRunRealSeconds);
        std::string text;
        {
            LevelExplorer::Run r = LevelExplorer::play(o, plan);
            text = toJson(r).dump();
        }
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            ssize_t n = write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        close(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    return {pid, fds[0], plan, {}};
}

// The child has closed its pipe: reap it and read what it sent.
LevelExplorer::Run collect(Child& c) {
    close(c.fd);
    int status = 0;
    waitpid(c.pid, &status, 0);
    LevelExplorer::Run r;
    r.plan = c.plan;
    try {
        fromJson(json::parse(c.text), r);
    } catch (const std::exception&) {
        r.error = !WIFSIGNALED(status) ? "the run ended without a result"
                  : WTERMSIG(status) == SIGALRM
                      ? "the run took over " + std::to_string(kRunRealSeconds) + " s of real time"
                      : "the run crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    }
    return r;
}

}  // namespace

std::string LevelExplorer::movesText(const std::vector<std::string>& moves) {
    std::string s;
    for (const auto& m : moves) s += (s.empty() ? "" : ", ") + m;
    return s.empty() ? "(no move)" : s;
}

LevelExplorer::Run LevelExplorer::play(const Options& o, const Plan& plan) {
    Run run;
    run.plan = plan;
    std::string pattern = (fs::temp_directory_path() / "prankhouse-explore-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        run.error = "cannot make a temporary data directory";
        return run;
    }
    const fs::path dataDir = pattern;
    {
        GameOptions g = o.game;
        g.dataDir = dataDir;
        g.headless = true;
        g.quiet = true;
        std::string error;
        auto services = GameServices::start(g, error);
        if (!services) {
            run.error = error;
            return run;
        }
        engine::Engine eng(g.dataRoot);
        GameSystems systems(eng, false);
        std::vector<engine::DataError> errors;
        if (!FirstScene::loadServices(eng, errors)) {
            run.error = "the services scene could not be loaded";
            return run;
        }
        if (o.templateNumber) {
            auto level = levelForTemplate(*o.templateNumber);
            if (!level) {
                run.error = "no level of the level order reaches template " +
                            std::to_string(*o.templateNumber);
                return run;
            }
            run.level = *level;
            run.templateNumber = *o.templateNumber;
        } else {
            run.level = o.level.value_or(1);
        }
        Utilities::currentSelectedLevel = run.level;
        if (!FirstScene::enter(eng, FirstScene::kGameplay, errors)) {
            run.error = "the gameplay scene could not be loaded";
            return run;
        }
        if (!o.templateNumber) {
            auto order = LevelSpawner::SplitOrder(
                Utilities::LevelNoVarient + Utilities::LevelNoVarient2, {','});
            run.templateNumber = LevelSpawner::TemplateNumberFor(run.level, order);
        }

        auto step = [&] {
            eng.frame(HeadlessDriver::kStep);
            services->afterFrame(eng.time().realTime());
        };
        auto now = [&] { return eng.time().time(); };
        // Every active puzzle component's moves, minus those already played.
        auto openMoves = [&] {
            std::vector<PlayerMove> out;
            for (PlayerMoves* source : eng.findComponents<PlayerMoves>()) {
                auto* component = dynamic_cast<engine::Component*>(source);
                if (component && !component->enabled()) continue;
                for (PlayerMove& m : source->playerMoves()) {
                    if (!m.target || !m.target->activeInHierarchy()) continue;
                    if (m.label == LevelExplorer::kWait ||
                        std::find(run.played.begin(), run.played.end(), m.label) !=
                        run.played.end())
                        continue;
                    bool seen = std::any_of(out.begin(), out.end(),
                                            [&](const PlayerMove& x) { return x.label == m.label; });
                    if (!seen) out.push_back(std::move(m));
                }
            }
            return out;
        };
        auto labels = [](const std::vector<PlayerMove>& moves) {
            std::vector<std::string> out;
            for (const auto& m : moves) out.push_back(m.label);
            return out;
        };
        auto finish = [&] {
            run.gameSeconds = now();
            if (auto* handler = eng.findComponent<LevelHandler>(true))
                run.intendedSolutions = handler->intendedSolutions;
            else if (auto* data = eng.findComponent<LevelData>(true))
                run.intendedSolutions = data->intendedSolutions;
        };
        // The finger, as a script's tap and drag play it.
        auto playMove = [&](const PlayerMove& m) -> bool {
            std::string err;
            auto from = screenPointOf(eng, *m.target, err);
            if (!from) {
                run.error = m.label + ": " + err;
                return false;
            }
            engine::Input& in = systems.input();
            in.pushPointerPressed(*from);
            step();
            if (m.kind == PlayerMove::Kind::Drag) {
                auto to = screenPointOf(eng, m.dragTo, err);
                if (!to) {
                    run.error = m.label + ": " + err;
                    return false;
                }
                for (int i = 1; i <= kDragFrames; ++i) {
                    float t = static_cast<float>(i) / kDragFrames;
                    in.pushPointerMoved(*from + (*to - *from) * t);
                    step();
                }
                // A slider that moves while the finger is held needs the finger kept there.
                for (double held = 0; held < m.holdSeconds; held += HeadlessDriver::kStep) step();
                in.pushPointerReleased(*to);
            } else {
                in.pushPointerReleased(*from);
            }
            step();
            return true;
        };

        const double loaded = now();
        std::vector<PlayerMove> open;
        while ((open = openMoves()).empty() && outcomeNow().empty()) {
            if (now() - loaded > o.openSeconds) {
                run.problem = "no move opened within " + gapText(o.openSeconds) + " of the load";
                finish();
                return run;
            }
            step();
        }
        double lastAction = now();
        bool waitUseful = true;
        run.error = loadedAnother(run.templateNumber);
        while (run.error.empty() && outcomeNow().empty()) {
            open = static_cast<int>(run.played.size()) < o.maxMoves ? openMoves()
                                                                     : std::vector<PlayerMove>{};
            if (open.empty()) {
                if (now() - lastAction >= o.settleSeconds - 1e-9) {
                    run.problem = "no outcome " + gapText(o.settleSeconds) +
                                  " after the last move (state stack " + stackNow() + ")";
                    break;
                }
                step();
                continue;
            }
            const std::size_t i = run.played.size();
            std::vector<std::string> offered = labels(open);
            // Waiting for a move that is not open yet is a choice of its own, once a move.
            if (waitUseful) offered.push_back(LevelExplorer::kWait);
            std::string chosen = offered.front();
            if (i < plan.moves.size()) {
                if (std::find(offered.begin(), offered.end(), plan.moves[i]) == offered.end()) {
                    run.error = "'" + plan.moves[i] + "' was not open this time (the level " +
                                "plays differently from run to run)";
                    break;
                }
                chosen = plan.moves[i];
            }
            run.openAt.push_back(offered);
            run.played.push_back(chosen);
            if (chosen == LevelExplorer::kWait) {
                const double from = now();
                bool opened = false;
                while (outcomeNow().empty() && !opened && now() - from < o.settleSeconds - 1e-9) {
                    step();
                    for (const auto& m : openMoves())
                        if (std::find(offered.begin(), offered.end(), m.label) == offered.end())
                            opened = true;
                }
                // Nothing new and no outcome: the same run as not waiting, already played.
                if (!opened && outcomeNow().empty()) {
                    run.pruned = true;
                    break;
                }
                waitUseful = false;
                continue;
            }
            auto move = std::find_if(open.begin(), open.end(),
                                     [&](const PlayerMove& m) { return m.label == chosen; });
            if (!playMove(*move)) break;
            waitUseful = true;
            lastAction = now();
            while (outcomeNow().empty() && now() - lastAction < plan.gap - 1e-9) step();
        }
        run.outcome = outcomeNow();
        finish();
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    std::vector<std::string> moves;
    for (const auto& m : run.played)
        if (m != kWait) moves.push_back(m);
    if (run.outcome == "LEVEL_COMPLETE" && !run.intendedSolutions.empty() &&
        std::none_of(run.intendedSolutions.begin(), run.intendedSolutions.end(),
                     [&](const std::string& s) { return IntendedSolution::orderOf(s) == movesText(moves); }))
        run.problem = "won without an intended solution";
    return run;
}

int LevelExplorer::explore(const Options& o, std::ostream& out, LevelSurvey* survey) {
    const auto started = std::chrono::steady_clock::now();
    std::deque<Plan> queue;
    for (double gap : o.gaps) queue.push_back({gap, {}});
    std::vector<Child> running;
    std::vector<Run> runs;
    bool truncated = false;
    int launched = 0, pruned = 0;
    const int jobs = std::max(1, o.jobs);

    while (!queue.empty() || !running.empty()) {
        while (!queue.empty() && static_cast<int>(running.size()) < jobs) {
            if (launched >= o.maxRuns) {
                truncated = true;
                queue.clear();
                break;
            }
            Child c = spawn(o, queue.front());
            if (c.pid < 0) {
                out << "explore: cannot start a run\n";
                return 1;
            }
            queue.pop_front();
            running.push_back(c);
            ++launched;
        }
        if (running.empty()) break;
        std::vector<pollfd> fds;
        for (const Child& c : running) fds.push_back({c.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        std::size_t finished = running.size();
        for (std::size_t i = 0; i < fds.size() && finished == running.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buf[4096];
            ssize_t n = read(running[i].fd, buf, sizeof buf);
            if (n > 0)
                running[i].text.append(buf, static_cast<std::size_t>(n));
            else
                finished = i;
        }
        if (finished == running.size()) continue;
        runs.push_back(collect(running[finished]));
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(finished));
        if (runs.back().pruned) {
            runs.pop_back();
            ++pruned;
            continue;
        }
        const Run& r = runs.back();
        // Every move open where this run went beyond its plan is a run of its own.
        for (std::size_t i = r.plan.moves.size(); i < r.played.size() && i < r.openAt.size(); ++i)
            for (const auto& alt : r.openAt[i])
                if (alt != r.played[i]) {
                    Plan next{r.plan.gap, {r.played.begin(), r.played.begin() + i}};
                    next.moves.push_back(alt);
                    queue.push_back(next);
                }
    }

    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.plan.gap != b.plan.gap ? a.plan.gap < b.plan.gap : a.played < b.played;
    });
    int problems = 0, errors = 0, wins = 0, losses = 0;
    int level = 0, templateNumber = 0;
    for (const Run& r : runs) {
        if (r.level) level = r.level, templateNumber = r.templateNumber;
        const std::string what = "gap " + gapText(r.plan.gap) + ": " + movesText(r.played);
        if (!r.error.empty()) {
            ++errors;
            out << "error: " << what << ": " << r.error << "\n";
        } else if (!r.problem.empty()) {
            ++problems;
            out << (r.outcome.empty() ? "no outcome: " : "unintended win: ") << what << ": "
                << r.problem << "\n";
        } else if (o.listRuns) {
            out << r.outcome << ": " << what << "\n";
        }
        wins += r.outcome == "LEVEL_COMPLETE";
        losses += r.outcome == "LEVEL_FAILED";
    }
    LevelSurvey found = LevelSurvey::of(runs, o.gaps);
    for (const auto& f : found.findings) out << "intent: " << f << "\n";
    problems += static_cast<int>(found.findings.size());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char took[32];
    std::snprintf(took, sizeof took, "%.1f", seconds);
    out << "level " << level << " (template Levels/Level" << templateNumber << "): "
        << runs.size() << " runs (and " << pruned << " waits that opened nothing) in " << took << " s: " << wins << " won, " << losses
        << " lost, " << problems << " reported, " << errors << " could not be played"
        << (truncated ? " (stopped at the run limit)" : "") << "\n";
    out << "difficulty " << found.difficultyText() << " (" << found.intendedMoves
        << " moves intended, won by " << found.wins << " of " << found.runs << " runs)\n";
    found.reported = problems;
    if (survey) *survey = found;
    if (errors > 0) return 1;
    return problems > 0 || truncated ? 2 : 0;
}
