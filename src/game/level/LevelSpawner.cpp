/*
 * Brings the selected level onto the screen. The first frame starts a routine that raises the
 * loading panel, reads the level order, loads the template and hides it, waits, then swaps the
 * panel for the level, its overlay and its objective line. The order only picks a number;
 * LoadTemplate decides which template is really used, falling back when one does not load. The
 * wait comes after the loading, so the level is ready when the panel drops.
 */
#include "game/level/LevelSpawner.h"

#include <algorithm>

#include "game/analytics/RemoteConfigValue.h"
#include "game/core/Utilities.h"
#include "game/level/LevelData.h"
#include "game/level/LevelHandler.h"
#include "game/menus/HUD.h"
#include "engine/core/Engine.h"
#include "engine/device/Application.h"
#include "engine/util/Log.h"
#include "engine/core/Registry.h"

PH_COMPONENT(LevelSpawner) {
    t.field("levelObject", &LevelSpawner::levelObject);
    t.field("OverlayObject", &LevelSpawner::OverlayObject);
    t.field("LevelNo", &LevelSpawner::LevelNo);
    t.field("LevelNoOnOverLay", &LevelSpawner::LevelNoOnOverLay);
    t.field("isLevelStarted", &LevelSpawner::isLevelStarted);
    t.field("loadingPanel", &LevelSpawner::loadingPanel);
}

namespace {

std::string templatePath(int number) {
    return "Levels/Level" + std::to_string(number);
}

}  // namespace

std::vector<std::string> LevelSpawner::SplitOrder(const std::string& order,
                                                  const std::vector<char>& separators) {
    // Starts with one entry, so the result is never empty: "3,,5" gives "3", "" and "5", and an
    // empty order gives a single empty entry.
    std::vector<std::string> out(1);
    for (char c : order) {
        if (std::find(separators.begin(), separators.end(), c) != separators.end())
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// Levels count from 1, entries from 0. With the order "4,2,9", level 1 gets template 4 and level 2
// gets template 2, but level 3 falls outside the comparison and keeps its own number, 3.
int LevelSpawner::TemplateNumberFor(int level, const std::vector<std::string>& order) {
    // The last entry is never used: the order is read with a strict comparison.
    if (level < 1 || static_cast<std::size_t>(level) >= order.size()) return level;
    const std::string& entry = order[static_cast<std::size_t>(level - 1)];
    // Entries come from remote configuration and are read the same way as its numbers.
    if (auto number = RemoteConfigValue::parseWholeNumber(entry)) return *number;
    engine::Log::info("Level order entry '" + entry + "' for level " + std::to_string(level) +
                      " is not a number; using the level's own template");
    return level;
}

void LevelSpawner::onFirstFrame() {
    startRoutine(StartLevel());
}

engine::Object* LevelSpawner::LoadTemplate(int templateNumber, int level) {
    // Keeps a number from being tried twice when the candidates coincide: template 4 for level 2
    // tries 4, 2, 1, while template 1 for level 1 tries 1 once.
    std::vector<int> tried;
    for (int number : {templateNumber, level, 1}) {
        if (std::find(tried.begin(), tried.end(), number) != tried.end()) continue;
        if (!tried.empty())
            engine::Log::info("Template " + templatePath(tried.back()) + " did not load; trying " +
                              templatePath(number));
        tried.push_back(number);
        if (engine::Object* loaded = engine().instantiate(templatePath(number))) return loaded;
    }
    // Reached only when every candidate has failed. The caller gets null and must carry on without
    // a level.
    const std::string what = "No level template could be loaded for level " + std::to_string(level);
    engine::Log::error(what);
    engine::Application::reportMissingData(what);
    return nullptr;
}

engine::Routine LevelSpawner::StartLevel() {
    if (loadingPanel) loadingPanel->setActive(true);
    // The two parts are joined with nothing between them, so a separator has to be part of one of
    // them: "1,2" and "3,4" would read as 1, 23, 4.
    str = Utilities::LevelNoVarient + Utilities::LevelNoVarient2;
    splits = SplitOrder(str, separator);

    const int level = Utilities::currentSelectedLevel;
    const std::string label = "LEVEL " + std::to_string(level);
    if (LevelNo) LevelNo->SetText(label);
    if (LevelNoOnOverLay) LevelNoOnOverLay->SetText(label);

    levelObject = LoadTemplate(TemplateNumberFor(level, splits), level);
    // Hidden in the same step as it is loaded, before the routine first gives up control.
    if (levelObject) levelObject->setActive(false);

    co_await engine::WaitSeconds{Utilities::WaitBeforeLevelStart};

    // Shown even without a template, so the player is never left on the panel.
    isLevelStarted = true;
    // From here to the end there is no further wait, so the panel and the overlay change places in
    // one step. LevelInputGate tests both, so the pieces stay blocked until the overlay goes too.
    if (loadingPanel) loadingPanel->setActive(false);
    if (levelObject) levelObject->setActive(true);
    if (OverlayObject) OverlayObject->setActive(true);
    ShowObjective();
}

// The handler's record wins when a root carries both, even if its text is empty. A root with
// neither gives an empty line.
std::string LevelSpawner::ObjectiveOf(const engine::Object& level) {
    if (auto* handler = level.getComponent<LevelHandler>()) return handler->objectiveText;
    if (auto* data = level.getComponent<LevelData>()) return data->objectiveText;
    return {};
}

void LevelSpawner::ShowObjective() {
    if (!levelObject || !HUD::_instance) return;
    const std::string text = ObjectiveOf(*levelObject);
    // An empty line is not sent, so the HUD is left as it was.
    if (!text.empty()) HUD::_instance->ShowObjective(text);
}
