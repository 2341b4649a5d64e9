/*
 * Runs the explorer over each level template and turns the surveys into a text table and, when a
 * file is named, an HTML page with a difficulty curve and start screenshots. exploreAll() leads:
 * it surveys the templates, copies a survey to other levels that play the same template, sorts,
 * prints, and then writes pictures and page. onTheCurve() decides throughout which surveys belong
 * to a level of the default order, so table, curve and screenshots agree. The order of the surveys
 * matters, as curveSvg() joins its points in it and page() matches objectives by index.
 */
#include "app/LevelReport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "game/core/Utilities.h"
#include "game/level/LevelSpawner.h"

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr double kScreenshotAt = 5;  // the loading panel and the level overlay have gone by then
constexpr int kLevels = 29;            // the levels a player meets in the default order

// Works character by character, so the "&" of an entity it has just written is not escaped again.
// Apostrophes pass unchanged, so attributes holding this text must use double quotes.
std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string objectiveOf(const fs::path& dataRoot, int templateNumber) {
    std::ifstream in(dataRoot / "Levels" / ("Level" + std::to_string(templateNumber) + ".json"));
    // With exceptions turned off, a missing or malformed file gives a discarded value, and the
    // level simply has no objective text.
    json level = json::parse(in, nullptr, false);
    if (level.is_discarded()) return {};
    for (const json& c : level.value("components", json::array())) {
        const std::string type = c.value("type", "");
        if (type == "LevelHandler" || type == "LevelData") return c.value("objectiveText", "");
    }
    return {};
}

// The game itself writes each start screenshot, headless, a few at a time.
void takeScreenshots(const LevelExplorer::Options& o, const std::vector<LevelSurvey>& levels,
                     const fs::path& dir, std::ostream& out) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        out << "report: cannot find the game's own binary for the screenshots\n";
        return;
    }
    std::vector<pid_t> running;
    // Blocks until some child ends, whichever it is, and so frees one place for the next.
    auto reapOne = [&] {
        int status = 0;
        pid_t done = wait(&status);
        running.erase(std::remove(running.begin(), running.end(), done), running.end());
    };
    for (const LevelSurvey& s : levels) {
        // Level 0 means that no level was reached. Surveys off the curve get no picture, and
        // page() shows none for them.
        if (!s.level || !LevelReport::onTheCurve(s)) continue;
        const std::string shot = (dir / ("level" + std::to_string(s.level) + ".png")).string();
        // Each run has its own save directory, as several run at once and would otherwise share
        // their saves.
        const std::string saves = (dir / ("saves" + std::to_string(s.level))).string();
        std::vector<std::string> args = {exe.string(),  "--headless",      "--quiet",
                                         "--offline",   "--data-root",     o.game.dataRoot.string(),
                                         "--data-dir",  saves,             "--scene",
                                         "Scenes/MainGame", "--level",     std::to_string(s.level),
                                         "--screenshot", shot,             "--screenshot-at",
                                         std::to_string(kScreenshotAt)};
        while (static_cast<int>(running.size()) >= std::max(1, o.jobs)) reapOne();
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            // execv wants a null-terminated array of plain pointers. They point into args, which
            // therefore must stay alive until the call.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            // The page says what matters; each run's own summary would only drown it.
            int devNull = open("/dev/null", O_WRONLY);
            if (devNull >= 0) dup2(devNull, STDOUT_FILENO), dup2(devNull, STDERR_FILENO);
            execv(argv[0], argv.data());
            // Reached only if execv failed; the child must not carry on with the parent's loop.
            _exit(127);
        }
        if (pid > 0) running.push_back(pid);
    }
    while (!running.empty()) reapOne();
    // The save directories served only the screenshots. Failures to remove them are ignored.
    for (const LevelSurvey& s : levels) fs::remove_all(dir / ("saves" + std::to_string(s.level)), ec);
}

}  // namespace

std::vector<int> LevelReport::templates(const fs::path& dataRoot) {
    std::vector<int> out;
    std::error_code ec;
    // With the error code given, a missing directory yields no entries instead of an exception,
    // and the list comes back empty.
    for (const auto& entry : fs::directory_iterator(dataRoot / "Levels", ec)) {
        int n = 0;
        char tail = 0;
        // The final %c proves that the text after the number matched: "Level7.json" converts 2
        // items, "Level7b.json" only 1. "Level7.json.bak" also converts 2, so the extension is
        // checked as well.
        if (std::sscanf(entry.path().filename().string().c_str(), "Level%d.jso%c", &n, &tail) == 2 &&
            entry.path().extension() == ".json")
            out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool LevelReport::onTheCurve(const LevelSurvey& level) {
    // Uses the built-in default order, not the one in force. A template that only a longer order
    // reaches has a level which the default order sends elsewhere, and so is off the curve.
    auto order = LevelSpawner::SplitOrder(
        std::string(Utilities::Default::LevelNoVarient) + Utilities::Default::LevelNoVarient2, {','});
    return LevelSpawner::TemplateNumberFor(level.level, order) == level.templateNumber;
}

std::string LevelReport::curveSvg(const std::vector<LevelSurvey>& levels) {
    constexpr double kW = 900, kH = 360, kLeft = 50, kRight = 20, kTop = 20, kBottom = 40;
    int lastLevel = 1;
    // Starting at 1 keeps the division in y() away from zero when no level has a positive
    // difficulty.
    double top = 1;
    for (const auto& s : levels)
        if (onTheCurve(s)) lastLevel = std::max(lastLevel, s.level), top = std::max(top, s.difficulty);
    top = std::ceil(top);
    // Spreads the levels evenly over the 830 units between the margins: with 29 levels, level 1 is
    // at 50, level 15 at 465 and level 29 at 880. The max avoids dividing by zero when there is
    // only level 1.
    auto x = [&](int level) {
        return kLeft + (kW - kLeft - kRight) * (level - 1) / std::max(1, lastLevel - 1);
    };
    // SVG's y grows downwards, hence 1 - d / top: with a top of 8, difficulty 0 is at 320, 2 at
    // 245 and 8 at 20.
    auto y = [&](double d) { return kTop + (kH - kTop - kBottom) * (1 - d / top); };
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kW << "\" height=\"" << kH
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#fffdf6\"/>\n";
    for (int d = 0; d <= static_cast<int>(top); ++d)
        svg << "<line x1=\"" << kLeft << "\" x2=\"" << kW - kRight << "\" y1=\"" << y(d)
            << "\" y2=\"" << y(d) << "\" stroke=\"#e4dccb\"/><text x=\"" << kLeft - 8 << "\" y=\""
            << y(d) + 4 << "\" text-anchor=\"end\">" << d << "</text>\n";
    std::string line;
    for (const auto& s : levels) {
        if (!onTheCurve(s)) continue;
        svg << "<text x=\"" << x(s.level) << "\" y=\"" << kH - kBottom + 18
            << "\" text-anchor=\"middle\">" << s.level << "</text>\n";
        // A negative difficulty has no place on the scale; the level keeps its number on the axis,
        // and the line runs past it to the next point.
        if (s.difficulty < 0) continue;
        // Points are joined in the order of the list, so the caller must sort it by level first.
        line += std::to_string(x(s.level)) + "," + std::to_string(y(s.difficulty)) + " ";
        svg << "<circle cx=\"" << x(s.level) << "\" cy=\"" << y(s.difficulty) << "\" r=\"4\" fill=\""
            << (s.reported == 0 ? "#c0522d" : "#7a1fa2") << "\"/>\n";
    }
    svg << "<polyline points=\"" << line << "\" fill=\"none\" stroke=\"#c0522d\" stroke-width=\"2\"/>\n"
        << "<text x=\"" << (kW + kLeft) / 2 << "\" y=\"" << kH - 6
        << "\" text-anchor=\"middle\">player's level</text>\n"
        << "<text x=\"14\" y=\"" << kH / 2 << "\" transform=\"rotate(-90 14 " << kH / 2
        << ")\" text-anchor=\"middle\">difficulty</text>\n</svg>\n";
    return svg.str();
}

std::string LevelReport::page(const std::vector<LevelSurvey>& levels,
                              const std::vector<std::string>& objectives,
                              const std::string& picturesDir) {
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Prank House levels</title>\n"
         << "<style>body{font-family:sans-serif;background:#fffdf6;color:#3a2a1a}"
            "td,th{border-bottom:1px solid #e4dccb;padding:4px 8px;vertical-align:top}"
            "img.shot{width:160px}.finding{color:#7a1fa2}</style></head><body>\n"
         << "<h1>Prank House: the level curve</h1>\n"
         << "<p>Difficulty: the moves of the shortest intended solution, plus log2 of the explored "
            "runs per winning run. A purple point is a level the explorer reports.</p>\n"
         << "<p><img src=\"" << escaped(picturesDir) << "/curve.svg\" alt=\"difficulty by level\"></p>\n"
         << "<table><tr><th>level</th><th>template</th><th>objective</th><th>difficulty</th>"
            "<th>moves</th><th>won</th><th>reported</th><th>start</th></tr>\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelSurvey& s = levels[i];
        const bool curve = onTheCurve(s);
        // The level number of a survey off the curve holds only under a longer order, so the page
        // shows a label in its place.
        html << "<tr><td>" << (curve ? std::to_string(s.level) : "(remote order)") << "</td><td>"
             << s.templateNumber << "</td><td>" << escaped(i < objectives.size() ? objectives[i] : "")
             << "</td><td>" << s.difficultyText() << "</td><td>" << s.intendedMoves << "</td><td>"
             << s.wins << " of " << s.runs << "</td><td>" << s.reported;
        for (const auto& f : s.findings) html << "<div class=\"finding\">" << escaped(f) << "</div>";
        html << "</td><td>";
        if (curve)
            html << "<img class=\"shot\" src=\"" << escaped(picturesDir) << "/level" << s.level
                 << ".png\" alt=\"level " << s.level << " at its start\">";
        html << "</td></tr>\n";
    }
    html << "</table></body></html>\n";
    return html.str();
}

int LevelReport::exploreAll(const LevelExplorer::Options& o, const fs::path& reportFile,
                            std::ostream& out) {
    std::vector<LevelSurvey> levels;
    int status = 0;
    for (int n : templates(o.game.dataRoot)) {
        LevelExplorer::Options one = o;
        one.level.reset();
        one.templateNumber = n;
        LevelSurvey s;
        status = std::max(status, LevelExplorer::explore(one, out, &s));
        // No level was reached, so the survey may not know its template; setting it here lets the
        // table still name the row.
        if (!s.level) s.templateNumber = n;
        levels.push_back(s);
    }
    // A template the order sends more than one level to (23 is the fourth level and the
    // twenty-third) stands on the curve at each of them.
    const auto order = LevelSpawner::SplitOrder(
        std::string(Utilities::Default::LevelNoVarient) + Utilities::Default::LevelNoVarient2, {','});
    // Fixed before the loop because copies are appended to the same list, and they need no copies
    // of their own. Indexes are used since push_back may move the elements.
    const std::size_t explored = levels.size();
    for (std::size_t i = 0; i < explored; ++i)
        for (int level = 1; level <= kLevels; ++level) {
            const bool placed = std::any_of(levels.begin(), levels.end(),
                                            [&](const LevelSurvey& s) { return s.level == level; });
            // Fills only levels that have no survey yet. Template 23, explored as level 4, gets a
            // copy here with its level set to 23.
            if (!placed && LevelSpawner::TemplateNumberFor(level, order) == levels[i].templateNumber &&
                levels[i].level && onTheCurve(levels[i])) {
                LevelSurvey again = levels[i];
                again.level = level;
                levels.push_back(again);
            }
        }
    // Levels on the curve come first, by level, and the others follow. curveSvg() depends on this.
    std::stable_sort(levels.begin(), levels.end(), [](const LevelSurvey& a, const LevelSurvey& b) {
        return onTheCurve(a) != onTheCurve(b) ? onTheCurve(a) : a.level < b.level;
    });
    out << "level  template  difficulty  moves  won\n";
    for (const auto& s : levels) {
        char row[96];
        std::snprintf(row, sizeof row, "%5s  %8d  %10s  %5d  %d of %d\n",
                      onTheCurve(s) ? std::to_string(s.level).c_str() : "-", s.templateNumber,
                      s.difficultyText().c_str(), s.intendedMoves, s.wins, s.runs);
        out << row;
    }
    if (reportFile.empty()) return status;

    const fs::path page = fs::absolute(reportFile);
    // "levels.html" gets its pictures in "levels-files" beside it. The page refers to them by that
    // relative name, so both can be moved together.
    const std::string picturesName = page.stem().string() + "-files";
    const fs::path pictures = page.parent_path() / picturesName;
    std::error_code ec;
    fs::create_directories(pictures, ec);
    takeScreenshots(o, levels, pictures, out);
    std::vector<std::string> objectives;
    // Built after the sort, so that entry i belongs to survey i.
    for (const auto& s : levels) objectives.push_back(objectiveOf(o.game.dataRoot, s.templateNumber));
    std::ofstream(pictures / "curve.svg") << curveSvg(levels);
    std::ofstream file(page);
    // The class name is needed because the local path called page hides the method.
    file << LevelReport::page(levels, objectives, picturesName);
    // Closing flushes the buffer, so a write that fails only then still shows in the test below.
    file.close();
    if (!file) {
        out << "report: cannot write " << page.string() << "\n";
        return 1;
    }
    out << "report: " << page.string() << "\n";
    return status;
}
