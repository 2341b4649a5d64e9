#include "app/WholeGameScript.h"

#include "game/store/StyleCatalog.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/core/Utilities.h"
#include "game/level/LevelSpawner.h"

namespace fs = std::filesystem;

namespace {

fs::path templateFile(const fs::path& dataRoot, int number) {
    return dataRoot / "Levels" / ("Level" + std::to_string(number) + ".json");
}

// Parsing with exceptions off turns a missing or malformed file into a discarded value, which is
// not an object, so such a template counts as not legacy instead of stopping the run.
bool isLegacy(const fs::path& file) {
    std::ifstream in(file);
    auto root = nlohmann::json::parse(in, nullptr, false);
    if (!root.is_object() || !root.contains("components") || !root["components"].is_array())
        return false;
    // value() throws when called on anything but an object, so is_object() has to be tested first.
    for (const auto& c : root["components"])
        if (c.is_object() && c.value("type", "") == "GameManager_Old") return true;
    return false;
}

// A solution script's own lines, less those that hold only for a player on a first level of
// their own: the saved preferences (the scenario checks them itself, with the values a whole
// game reaches) and, after the first level, the tutorial hint, which a player sees once.
void writeSolution(const WholeGameScript::Level& l, bool firstLevel, std::ostream& out) {
    std::ifstream in(l.solution);
    out << "# " << l.solution.filename().string() << "\n";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("assert-pref ", 0) == 0) continue;
        // The trailing space in the match limits it to a path that ends in Tutorial and is
        // followed by another argument; a longer name such as TutorialHint is kept.
        if (!firstLevel && line.find("/Tutorial ") != std::string::npos) continue;
        // An include is relative to the solution, wherever this script is written.
        if (line.rfind("include ", 0) == 0)
            line = "include " + (l.solution.parent_path() / line.substr(8)).string();
        out << line << "\n";
    }
}

// Must be written while the script is on the main menu. Waiting for the highest-numbered tile, not
// just the state, keeps the tile checks that follow from starting before that tile is active.
void openLevelSelection(std::ostream& out) {
    out << "tap Canvas/BottomBar/LevelsButton\n"
           "wait-state LEVEL_SELECTION 2\n"
           "wait-active LevelSelectionPopup/Levels/Level"
        << Utilities::TOTAL_LEVELS
        << " 2\n"
           "wait-frames 2\n";
}

// Waits for the popup to go inactive as well as for the state, so that the next tap on the menu
// comes after both.
void closeLevelSelection(std::ostream& out) {
    out << "tap LevelSelectionPopup/Close\n"
           "wait-state MAINMENU 2\n"
           "wait-inactive LevelSelectionPopup 2\n";
}

}  // namespace

std::vector<WholeGameScript::Level> WholeGameScript::levels(const fs::path& dataRoot,
                                                            std::string& error) {
    // The two constants are joined with nothing between them before the split, so together they
    // must read as one comma-separated list.
    const auto order = LevelSpawner::SplitOrder(
        std::string(Utilities::Default::LevelNoVarient) + Utilities::Default::LevelNoVarient2,
        {','});
    std::vector<Level> out;
    for (int level = 1; level <= Utilities::TOTAL_LEVELS; ++level) {
        Level l;
        l.level = level;
        // The spawner's own fallbacks: the order's template, the level's own, then the first.
        for (int number : {LevelSpawner::TemplateNumberFor(level, order), level, 1}) {
            // The first file that exists wins. If the order sends level 3 to template 7 and
            // Level7.json is missing, Level3.json is tried, then Level1.json; templateNumber stays
            // 0 only when none is there.
            if (fs::is_regular_file(templateFile(dataRoot, number))) {
                l.templateNumber = number;
                break;
            }
        }
        // A failure drops the levels already gathered, because callers take an empty list as the
        // sign of an error.
        if (l.templateNumber == 0) {
            error = "no level template for level " + std::to_string(level);
            return {};
        }
        l.legacy = isLegacy(templateFile(dataRoot, l.templateNumber));
        // Named by the template and not by the player's level, so levels that share a template
        // share its solution.
        l.solution =
            dataRoot / "Scripts" / ("Level" + std::to_string(l.templateNumber) + "-solution.txt");
        if (!fs::is_regular_file(l.solution)) {
            error =
                "no solution script " + l.solution.string() + " for level " + std::to_string(level);
            return {};
        }
        out.push_back(l);
    }
    return out;
}

void WholeGameScript::writeTileChecks(int savedLevel, std::ostream& out) {
    const std::string tiles = "LevelSelectionPopup/Levels/Level";
    for (int n = 1; n <= Utilities::TOTAL_LEVELS; ++n) {
        const bool completed = n < savedLevel, current = n == savedLevel;
        const std::string tile = tiles + std::to_string(n);
        auto shows = [&](const char* part, bool on) {
            out << "assert-active " << tile << "/" << part << (on ? " true" : " false") << "\n";
        };
        // A tick and a star only for a level played to its end.
        shows("Tick", completed);
        shows("Number", current);
        shows("Spinner", current);
        shows("GreenStar", completed);
        shows("OrangeStars", false);
        shows("Lock", !completed && !current);
        // Every level of this run is won at the first try without a hint: three stars lit.
        for (const char* star :
             {"EarnedStars", "EarnedStars/Star1", "EarnedStars/Star2", "EarnedStars/Star3"})
            shows(star, completed);
    }
}

namespace {

void writeStart(std::ostream& out) {
    out << "# The whole game from a fresh install, in the EEA: consent, the menu, level "
           "selection,\n"
           "# every level in the player's order won and continued from, round to level 1.\n"
           "wait-consent-form consent 10\n"
           "consent-accept\n"
           "wait-active MainMenuHandler 30\n"
           "wait 0.5\n"
           "assert-stack MAINMENU\n"
           "assert-utilities currentSelectedLevel 1\n"
           "# A fresh install: level 1 current, everything after it locked.\n";
    openLevelSelection(out);
    WholeGameScript::writeTileChecks(1, out);
    closeLevelSelection(out);
    out << "tap Canvas/BottomBar/PlayButton\n"
           "wait-state GAMEPLAY 10\n";
}

// One level won and continued from; coins is what the save holds after it.
void writeLevel(const WholeGameScript::Level& l, int coins, std::ostream& out) {
    const int last = Utilities::TOTAL_LEVELS;
    const int next = l.level == last ? 1 : l.level + 1;
    out << "\nprint level " << l.level << ": template " << l.templateNumber << "\n"
        << "assert-utilities currentSelectedLevel " << l.level << "\n";
    // A fresh install has written no saved level yet.
    if (l.level > 1) out << "assert-pref int Level " << l.level << "\n";
    writeSolution(l, l.level == 1, out);
    out << "wait-state LEVEL_COMPLETE 20\n"
        << "wait-active LevelCompletePopup/ContinueParent/ContinueButton 5\n"
        << "assert-pref int Level" << l.level << " 1\n"
        << "assert-pref int Level " << l.level + 1 << "\n"
        << "assert-pref int Coins " << coins << "\n"
        << "assert-utilities currentSelectedLevel " << l.level << "\n"
        << "tap LevelCompletePopup/ContinueParent/ContinueButton\n"
        // An interstitial may play on the way out; the player taps nothing until it ends.
        << "wait-state LOADING 2\n"
        << "assert-utilities currentSelectedLevel " << next << "\n"
        << "wait-state GAMEPLAY 20\n"
        << "wait-ad-gone 10\n";
}

// The run's coins buy Milo's cheapest style in the shop, and the next level shows him in it.
void writeStyleBought(int coins, std::ostream& out) {
    const Style* style = StyleCatalog::of(StyleWearerKind::Milo).at(1);
    out << "\n# The run's coins buy a style; the next level dresses Milo in it.\n"
           "tap Canvas/BottomBar/CustomizationButton\n"
           "wait-active StyleShopPopup 5\n"
           "wait-frames 2\n"
           "tap StyleShopPopup/Tiles/Tile1\n"
           "wait-frames 2\n"
           "tap StyleShopPopup/Action\n"
           "wait-frames 2\n"
        << "assert-owned " << style->id << " true\n"
        << "assert-pref int Coins " << coins - style->price << "\n"
        << "tap StyleShopPopup/Close\n"
           "wait-state MAINMENU 5\n"
           "tap Canvas/BottomBar/PlayButton\n"
           "wait-state GAMEPLAY 20\n"
           "wait-ad-gone 10\n"
           "wait-active LevelCanvas/Overlay 10\n"
           "wait-inactive LevelCanvas/Overlay 5\n"
        << "assert-wearing Characters/Milo " << style->id << "\n";
}

void writeEnd(int firstTemplate, int coins, std::ostream& out) {
    const int last = Utilities::TOTAL_LEVELS;
    out << "\n# After the last level the game starts again from the first; the saved level stays.\n"
           "wait-active LevelCanvas/Overlay 10\n"
           "wait-inactive LevelCanvas/Overlay 5\n"
           "assert-active Level"
        << firstTemplate
        << " true\n"
           "assert-utilities currentSelectedLevel 1\n"
           "assert-pref int Level "
        << last + 1
        << "\n"
           "assert-pref int Coins "
        << coins
        << "\n"
           "tap HUD/PauseButton\n"
           "wait-state PAUSED 2\n"
           "tap PausePopup/Home\n"
           "wait-state MAINMENU 20\n"
           "wait-ad-gone 10\n"
           "assert-stack MAINMENU\n"
           "assert-utilities currentSelectedLevel 1\n"
           "# This run's second opening of the menu greets the player.\n"
           "wait-active Canvas/WelcomePopup/ContinueButton 5\n"
           "tap Canvas/WelcomePopup/ContinueButton\n"
           "wait-frames 2\n"
           "assert-pref int Coins "
        << coins + Utilities::Default::coinsOnWelcomeBack
        << "\n"
           "# Every level completed.\n";
    openLevelSelection(out);
    WholeGameScript::writeTileChecks(last + 1, out);
    closeLevelSelection(out);
}

}  // namespace

bool WholeGameScript::write(const fs::path& dataRoot, std::ostream& out, std::string& error) {
    const auto all = levels(dataRoot, error);
    if (all.empty()) return false;
    writeStart(out);
    int coins = 0;
    for (const Level& l : all) {
        // The older family's manager pays the level's coins before the popup pays its own.
        coins += Utilities::Default::coinsOnLevelComplete * (l.legacy ? 2 : 1);
        writeLevel(l, coins, out);
    }
    writeEnd(all.front().templateNumber, coins, out);
    writeStyleBought(coins + Utilities::Default::coinsOnWelcomeBack, out);
    return true;
}
