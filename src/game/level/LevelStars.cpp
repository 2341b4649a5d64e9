/*
 * Rates a win from two stored marks per level, a hint and an earlier loss. LevelHint and the
 * failed popup set the marks; the completed popup turns them into stars when it becomes active,
 * saves the best and colours the images.
 */
#include "game/level/LevelStars.h"

#include <algorithm>
#include <string>

#include "engine/core/Registry.h"
#include "engine/data/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"

PH_COMPONENT(LevelStars) {
    t.field("stars", &LevelStars::stars);
    t.field("unearned", &LevelStars::unearned);
    t.field("countsFailure", &LevelStars::countsFailure);
}

namespace {

std::string key(const char* what, int level) {
    return std::string("Stars") + what + std::to_string(level);
}

int read(const std::string& k) {
    auto* store = engine::PreferenceStore::current();
    return store ? store->getInt(k, 0) : 0;
}

void write(const std::string& k, int value) {
    if (auto* store = engine::PreferenceStore::current()) store->setInt(k, value);
}

}  // namespace

// Stores a mark, not a count, so further hints or losses cost nothing more: with both marks a win
// earns 3 - 1 - 1 = 1.
void LevelStars::noteHint(int level) {
    write(key("Hint", level), 1);
}

void LevelStars::noteFailure(int level) {
    write(key("Lost", level), 1);
}

int LevelStars::earned(int level) {
    return std::max(1, kMost - read(key("Hint", level)) - read(key("Lost", level)));
}

int LevelStars::best(int level) {
    return PreferenceHandler::bestStars(level);
}

void LevelStars::onBecameActive() {
    const int level = Utilities::currentSelectedLevel;
    if (countsFailure) {
        noteFailure(level);
        return;
    }
    const int now = earned(level);
    PreferenceHandler::setBestStars(level, std::max(best(level), now));
    for (std::size_t i = 0; i < stars.size(); ++i) {
        auto* image = stars[i] ? stars[i]->getComponent<engine::Image>() : nullptr;
        // The colour is saved before the first tint; read later, it could be the unearned one. A
        // star without an image still takes a slot, which keeps the indexes aligned.
        if (lit_.size() <= i) lit_.push_back(image ? image->color : engine::Color{});
        if (image) image->color = static_cast<int>(i) < now ? lit_[i] : unearned;
    }
}
