#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

// Maps the selected level through the level order to a template, loads it
// hidden behind the loading panel and shows it after the start wait.
class LevelSpawner : public engine::Component {
public:
    engine::Ref<engine::Object> levelObject;
    engine::Ref<engine::Object> OverlayObject;
    engine::Ref<engine::Text> LevelNo;
    engine::Ref<engine::Text> LevelNoOnOverLay;
    std::vector<std::string> splits;
    std::vector<char> separator{','};
    std::string str;
    bool isLevelStarted = false;
    engine::Ref<engine::Object> loadingPanel;

    // Every separator starts a new entry, so empty entries are kept.
    static std::vector<std::string> SplitOrder(const std::string& order,
                                               const std::vector<char>& separators);
    // The template number the order gives for a level; an entry that is not a
    // decimal integer gives the level number itself.
    static int TemplateNumberFor(int level, const std::vector<std::string>& order);

    void onFirstFrame() override;

    // The level's objective line, from whichever family's record its root carries.
    static std::string ObjectiveOf(const engine::Object& level);

private:
    void ShowObjective();
    engine::Routine StartLevel();
    // Instantiates "Levels/Level<number>", falling back to the level's own
    // template and then to template 1; null when none of them loads.
    engine::Object* LoadTemplate(int templateNumber, int level);
};
