/*
 * Searches the orders in which a level's moves can be played, breadth first, with one child
 * process for each run. explore() seeds a queue with an empty plan per gap; spawn() forks a child
 * that plays a plan through PlanRun and writes its Run as JSON into a pipe. The parent gathers
 * that text in readUntilOneEnds(), rebuilds the Run in collect(), and lets branch() queue a plan
 * for each choice the run passed up. When queue and children are both used up, report() sorts,
 * counts and prints. Separate processes keep the globals that one run changes out of the next.
 */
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
#include "app/RunSetup.h"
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
// Real time, unlike the settle and open limits, which are game time: it ends a child whose game
// clock no longer advances.
constexpr unsigned kRunRealSeconds = 120;

// Empty means the game is still undecided, or has no state manager yet. The loops of PlanRun step
// on for as long as this is empty.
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

// Asks the spawner's own mapping for levels 1 to 99 in turn, so the lowest level wins when several
// lead to the same template.
std::optional<int> firstLevelFor(int templateNumber, const std::string& order) {
    auto entries = LevelSpawner::SplitOrder(order, {','});
    for (int level = 1; level <= 99; ++level)
        if (LevelSpawner::TemplateNumberFor(level, entries) == templateNumber) return level;
    return std::nullopt;
}

// The first level the level order sends to a template. The order's last entry is never
// read, so a template named only there (14 in the default order) is played as a remote
// order with one entry more sends a player to it: that order becomes the run's.
// A template that fails to load is replaced by the level's own or the first: exploring
// that one instead would pass a broken template as sound.
std::string loadedAnother(int templateNumber) {
    // An empty result means the wanted template is the one in play. The check goes by the loaded
    // object's name, so it makes sense only once the spawner has loaded a level.
    auto* refs = References::Instance;
    engine::Object* level = refs && refs->spawner ? refs->spawner->levelObject.get() : nullptr;
    const std::string wanted = "Level" + std::to_string(templateNumber);
    if (!level) return "no level template loaded";
    if (level->name() != wanted)
        return "Levels/" + wanted + " did not load; the game played Levels/" + level->name();
    return "";
}

std::optional<int> levelForTemplate(int templateNumber) {
    if (auto level = firstLevelFor(templateNumber,
                                   Utilities::LevelNoVarient + Utilities::LevelNoVarient2))
        return level;
    // The extra entry takes over the unread last place: an order ending in "7,14" becomes
    // "7,14,1", and 14 can now be reached.
    const std::string longer = Utilities::LevelNoVarient2 + ",1";
    auto level = firstLevelFor(templateNumber, Utilities::LevelNoVarient + longer);
    // The global changes only when the longer order helped. It must be set before the gameplay
    // scene is entered, as PlanRun::start does, so that the game and this search use the same
    // order.
    if (level) Utilities::LevelNoVarient2 = longer;
    return level;
}

// A stream drops trailing zeros, so 0.1 reads "0.1 s", where std::to_string would give "0.100000".
std::string gapText(double gap) {
    std::ostringstream os;
    os << gap << " s";
    return os.str();
}

// The plan is not sent, as the parent kept its own copy and collect() puts it back. A key added
// here must be added in fromJson too, or it is lost on the way.
json toJson(const LevelExplorer::Run& r) {
    return {{"played", r.played},       {"openAt", r.openAt},
            {"outcome", r.outcome},     {"problem", r.problem},
            {"error", r.error},         {"gameSeconds", r.gameSeconds},
            {"level", r.level},         {"templateNumber", r.templateNumber},
            {"pruned", r.pruned},
            {"intended", r.intendedSolutions}};
}

// at() throws on a missing key, and collect() turns that into the run's error, so a partial result
// is not taken for a finished run.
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

// One plan played on a fresh run in this process: the level loaded, the first move waited
// for, then each move (or a wait) chosen, the plan's first and then the first open.
class PlanRun {
public:
    PlanRun(const LevelExplorer::Options& o, const LevelExplorer::Plan& plan,
            LevelExplorer::Run& run)
        : o_(o), plan_(plan), run_(run) {}

    // False, with the run's error, when the level could not be set up.
    bool start(const fs::path& dataDir) {
        GameOptions g = o_.game;
        g.dataDir = dataDir;
        g.headless = true;
        g.quiet = true;
        std::string error;
        setup_ = RunSetup::start(g, false, error);
        if (!setup_) {
            run_.error = error;
            return false;
        }
        std::vector<engine::DataError> errors;
        if (!FirstScene::loadServices(setup_->engine(), errors)) {
            run_.error = "the services scene could not be loaded";
            return false;
        }
        // The level is picked after the services are loaded and before the gameplay scene is
        // entered, because picking may lengthen the level order and the next line publishes the
        // choice.
        if (!pickLevel()) return false;
        Utilities::currentSelectedLevel = run_.level;
        if (!FirstScene::enter(setup_->engine(), FirstScene::kGameplay, errors)) {
            run_.error = "the gameplay scene could not be loaded";
            return false;
        }
        // For a run asked for by level, the template follows from the order now in force. play()
        // needs the number to check which template was loaded.
        if (!o_.templateNumber) {
            auto order = LevelSpawner::SplitOrder(
                Utilities::LevelNoVarient + Utilities::LevelNoVarient2, {','});
            run_.templateNumber = LevelSpawner::TemplateNumberFor(run_.level, order);
        }
        return true;
    }

    void play() {
        // On a timeout waitForFirstMove has already filled in the run and called finish(), so
        // there is nothing left to do here.
        if (!waitForFirstMove()) return;
        double lastAction = now();
        bool waitUseful = true;
        // Checked only after the wait, when the level has had time to load. An error here keeps
        // the loop below from playing a single move.
        run_.error = loadedAnother(run_.templateNumber);
        while (run_.error.empty() && outcomeNow().empty() && playNext(lastAction, waitUseful)) {
        }
        run_.outcome = outcomeNow();
        finish();
    }

private:
    bool pickLevel() {
        if (!o_.templateNumber) {
            // With neither a level nor a template asked for, level 1 is explored. A template, when
            // given, takes precedence over a level.
            run_.level = o_.level.value_or(1);
            return true;
        }
        auto level = levelForTemplate(*o_.templateNumber);
        if (!level) {
            run_.error = "no level of the level order reaches template " +
                         std::to_string(*o_.templateNumber);
            return false;
        }
        run_.level = *level;
        run_.templateNumber = *o_.templateNumber;
        return true;
    }

    void step() { setup_->step(); }
    double now() { return setup_->engine().time().time(); }

    // Every active puzzle component's moves, minus those already played.
    std::vector<PlayerMove> openMoves() {
        std::vector<PlayerMove> out;
        for (PlayerMoves* source : setup_->engine().findComponents<PlayerMoves>()) {
            // PlayerMoves is an interface beside Component, so the enabled flag is reached by a
            // cross cast. A source that is no Component skips that test.
            auto* component = dynamic_cast<engine::Component*>(source);
            if (component && !component->enabled()) continue;
            for (PlayerMove& m : source->playerMoves()) {
                if (!m.target || !m.target->activeInHierarchy()) continue;
                // Moves are known by their labels alone: one already played is not offered again,
                // and one labelled like the wait choice is dropped, since the two could not be
                // told apart in a plan.
                if (m.label == LevelExplorer::kWait ||
                    std::find(run_.played.begin(), run_.played.end(), m.label) !=
                        run_.played.end())
                    continue;
                // When two sources offer the same label the first is kept, because a plan could
                // not say which of them it means.
                bool seen = std::any_of(out.begin(), out.end(),
                                        [&](const PlayerMove& x) { return x.label == m.label; });
                if (!seen) out.push_back(std::move(m));
            }
        }
        return out;
    }

    void finish() {
        engine::Engine& eng = setup_->engine();
        run_.gameSeconds = now();
        // The handler's list is preferred to the level data's. With neither, the list stays empty
        // and LevelExplorer::play does not judge the win.
        if (auto* handler = eng.findComponent<LevelHandler>(true))
            run_.intendedSolutions = handler->intendedSolutions;
        else if (auto* data = eng.findComponent<LevelData>(true))
            run_.intendedSolutions = data->intendedSolutions;
    }

    // False when no move opened in time (the run is then reported).
    bool waitForFirstMove() {
        const double loaded = now();
        // An outcome before any move also ends the wait; play() then records it without entering
        // its loop.
        while (openMoves().empty() && outcomeNow().empty()) {
            if (now() - loaded > o_.openSeconds) {
                run_.problem = "no move opened within " + gapText(o_.openSeconds) + " of the load";
                finish();
                return false;
            }
            step();
        }
        return true;
    }

    // One choice: a move played, a wait, or a frame while nothing is open. False when the run
    // ends here.
    bool playNext(double& lastAction, bool& waitUseful) {
        // Once maxMoves choices are made, nothing counts as open and the run can only settle.
        // Waits are in played too, so they use up the limit as well.
        std::vector<PlayerMove> open = static_cast<int>(run_.played.size()) < o_.maxMoves
                                           ? openMoves()
                                           : std::vector<PlayerMove>{};
        if (open.empty()) {
            // Game time is a sum of small steps and may land a hair below the limit; the 1e-9
            // avoids one extra frame in that case.
            if (now() - lastAction >= o_.settleSeconds - 1e-9) {
                run_.problem = "no outcome " + gapText(o_.settleSeconds) +
                               " after the last move (state stack " + stackNow() + ")";
                return false;
            }
            step();
            return true;
        }
        std::vector<std::string> offered;
        for (const auto& m : open) offered.push_back(m.label);
        // Waiting for a move that is not open yet is a choice of its own, once a move.
        if (waitUseful) offered.push_back(LevelExplorer::kWait);
        auto chosen = choose(offered);
        if (!chosen) return false;
        // Both lists grow together, so openAt[i] holds what was on offer when played[i] was
        // chosen. branch() relies on that pairing.
        run_.openAt.push_back(offered);
        run_.played.push_back(*chosen);
        if (*chosen == LevelExplorer::kWait) {
            // No second wait is offered until a move has been played; otherwise a run could go on
            // choosing to wait.
            waitUseful = false;
            return waitForNewMove(offered);
        }
        auto move = std::find_if(open.begin(), open.end(),
                                 [&](const PlayerMove& m) { return m.label == *chosen; });
        if (!playMove(*move)) return false;
        waitUseful = true;
        // The gap runs from the frame after the release. With a gap of 0 the loop below makes no
        // step, and the next move follows at once.
        lastAction = now();
        while (outcomeNow().empty() && now() - lastAction < plan_.gap - 1e-9) step();
        return true;
    }

    // The plan's move at this point, else the first offered.
    std::optional<std::string> choose(const std::vector<std::string>& offered) {
        // The number of choices made so far is also the index of the next one in the plan. Past
        // the plan's end the first offer is taken, which is not empty because playNext calls this
        // only with an open move.
        const std::size_t i = run_.played.size();
        if (i >= plan_.moves.size()) return offered.front();
        if (std::find(offered.begin(), offered.end(), plan_.moves[i]) == offered.end()) {
            // The plan was built from what an earlier run saw open, so a missing move means the
            // two runs went apart. It is an error, as playing on would test a different order.
            run_.error = "'" + plan_.moves[i] + "' was not open this time (the level " +
                         "plays differently from run to run)";
            return std::nullopt;
        }
        return plan_.moves[i];
    }

    // False when nothing new opened and no outcome came: the same run as not waiting, which
    // is played already.
    bool waitForNewMove(const std::vector<std::string>& offered) {
        const double from = now();
        bool opened = false;
        while (outcomeNow().empty() && !opened && now() - from < o_.settleSeconds - 1e-9) {
            // Only a label that was not on offer ends the wait. Moves that close, or close and
            // open again, do not count.
            step();
            for (const auto& m : openMoves())
                if (std::find(offered.begin(), offered.end(), m.label) == offered.end())
                    opened = true;
        }
        if (!opened && outcomeNow().empty()) {
            // The flag tells explore() to count this run and drop it, neither reporting it nor
            // branching from it.
            run_.pruned = true;
            return false;
        }
        return true;
    }

    // The finger, as a script's tap and drag play it.
    bool playMove(const PlayerMove& m) {
        engine::Engine& eng = setup_->engine();
        std::string err;
        auto from = screenPointOf(eng, *m.target, err);
        if (!from) {
            run_.error = m.label + ": " + err;
            return false;
        }
        engine::Input& in = setup_->systems().input();
        // The press gets a frame of its own before any movement or release, so the game can see
        // the finger down.
        in.pushPointerPressed(*from);
        step();
        if (m.kind == PlayerMove::Kind::Drag) {
            // The end point is looked up after the press frame, since that frame may already have
            // moved things on screen.
            auto to = screenPointOf(eng, m.dragTo, err);
            if (!to) {
                run_.error = m.label + ": " + err;
                return false;
            }
            for (int i = 1; i <= kDragFrames; ++i) {
                // Runs from 1/8 to 1, so frame 2 is a quarter of the way and the last lands
                // exactly on the end point.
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
    }

    // These three belong to the caller and must outlive this object; run_ is filled in as the run
    // goes.
    const LevelExplorer::Options& o_;
    const LevelExplorer::Plan& plan_;
    LevelExplorer::Run& run_;
    std::unique_ptr<RunSetup> setup_;
};

// A child process playing one plan; its result comes back through the pipe.
struct Child {
    // A pid of -1 means that the child could not be started. The struct does not close fd itself,
    // so copies are harmless and collect() closes it once.
    pid_t pid = -1;
    int fd = -1;
    LevelExplorer::Plan plan;
    std::string text;
};

Child spawn(const LevelExplorer::Options& o, const LevelExplorer::Plan& plan) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    // Text still in the stdio buffers would be copied by fork and could be printed twice.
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
            // A pipe may take only part of the text at a time, so the loop goes on from where the
            // last write stopped.
            ssize_t n = write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        close(fds[1]);
        // Leaves without the exit handlers and static destructors, which belong to the parent's
        // copy of the program.
        _exit(0);
    }
    // The parent must drop its write end, or read would never report the end of the child's text.
    // Doing so before the next fork also keeps later children from inheriting it.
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
        // Reached when the text is empty, cut short or lacks a key. SIGALRM is the time limit set
        // in spawn(); any other signal is taken as a crash.
        r.error = !WIFSIGNALED(status) ? "the run ended without a result"
                  : WTERMSIG(status) == SIGALRM
                      ? "the run took over " + std::to_string(kRunRealSeconds) + " s of real time"
                      : "the run crashed (signal " + std::to_string(WTERMSIG(status)) + ")";
    }
    return r;
}

// Reads what the running children sent; the index of one that has closed its pipe, if any.
std::optional<std::size_t> readUntilOneEnds(std::vector<Child>& running) {
    // Reading while the children run is needed: a pipe holds a limited amount, and a child with a
    // long result would block in write if nobody emptied it. The list must not be empty, as poll
    // would then wait for ever.
    std::vector<pollfd> fds;
    for (const Child& c : running) fds.push_back({c.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) return std::nullopt;
    for (std::size_t i = 0; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[4096];
        ssize_t n = read(running[i].fd, buf, sizeof buf);
        // A child that has closed its pipe may still have text in it. read hands that out first
        // and returns 0 only after it, so the end is taken from read and not from POLLHUP.
        if (n <= 0) return i;
        running[i].text.append(buf, static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

// Every move open where this run went beyond its plan is a run of its own.
void branch(const LevelExplorer::Run& r, std::deque<LevelExplorer::Plan>& queue) {
    // Choices inside the plan were branched by the run that created it, so starting after them
    // keeps an order from being queued twice. With an empty plan, played A, B and open {A, B,
    // wait} then {B, wait}, this queues B; wait; and A, wait.
    for (std::size_t i = r.plan.moves.size(); i < r.played.size() && i < r.openAt.size(); ++i)
        for (const auto& alt : r.openAt[i])
            if (alt != r.played[i]) {
                LevelExplorer::Plan next{r.plan.gap, {r.played.begin(), r.played.begin() + i}};
                next.moves.push_back(alt);
                queue.push_back(next);
            }
}

// The reported runs, then the summary line; the exit status.
int report(const LevelExplorer::Options& o, std::vector<LevelExplorer::Run>& runs, int pruned,
           bool truncated, std::chrono::steady_clock::time_point started, std::ostream& out,
           LevelSurvey* survey) {
    using Run = LevelExplorer::Run;
    // Children finish in varying order; sorting by gap and then by moves gives the same listing
    // each time.
    std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
        return a.plan.gap != b.plan.gap ? a.plan.gap < b.plan.gap : a.played < b.played;
    });
    int problems = 0, errors = 0, wins = 0, losses = 0;
    int level = 0, templateNumber = 0;
    for (const Run& r : runs) {
        if (r.level) level = r.level, templateNumber = r.templateNumber;
        const std::string what =
            "gap " + gapText(r.plan.gap) + ": " + LevelExplorer::movesText(r.played);
        // An error outranks a problem, so a run is counted under one of them at most. Wins and
        // losses are counted separately, and an unintended win is also a win.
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
    // Runs that could not be played outrank reported ones. A search cut short gives 2 even without
    // a problem, because some orders were left untried.
    if (errors > 0) return 1;
    return problems > 0 || truncated ? 2 : 0;
}

}  // namespace

// The text is compared with IntendedSolution::orderOf in play(), so a change of separator here
// would make intended wins look unintended.
std::string LevelExplorer::movesText(const std::vector<std::string>& moves) {
    std::string s;
    for (const auto& m : moves) s += (s.empty() ? "" : ", ") + m;
    return s.empty() ? "(no move)" : s;
}

LevelExplorer::Run LevelExplorer::play(const Options& o, const Plan& plan) {
    Run run;
    run.plan = plan;
    std::string pattern = (fs::temp_directory_path() / "prankhouse-explore-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in the string itself, so pattern holds the real
    // path from here on.
    if (!mkdtemp(pattern.data())) {
        run.error = "cannot make a temporary data directory";
        return run;
    }
    const fs::path dataDir = pattern;
    {
        // The inner block destroys the game before its data directory is removed below.
        PlanRun played(o, plan, run);
        if (played.start(dataDir)) played.play();
    }
    std::error_code ec;
    fs::remove_all(dataDir, ec);
    std::vector<std::string> moves;
    // Waits are left out, so an intended order still counts as intended when the player paused
    // along the way.
    for (const auto& m : run.played)
        if (m != kWait) moves.push_back(m);
    // A level that names no intended solution is not judged: a win by any order is then accepted.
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
            // The limit counts runs started, pruned ones included. Children still running are read
            // to the end, and whatever they add to the queue is cleared here again.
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
        // Clearing the queue may leave nothing to wait for, and poll must not be called without
        // children.
        if (running.empty()) break;
        std::optional<std::size_t> finished = readUntilOneEnds(running);
        if (!finished) continue;
        Run r = collect(running[*finished]);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(*finished));
        if (r.pruned) {
            ++pruned;
            continue;
        }
        // Branching reads the run, so it must come before the move into runs.
        branch(r, queue);
        runs.push_back(std::move(r));
    }
    return report(o, runs, pruned, truncated, started, out, survey);
}
