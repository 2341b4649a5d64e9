#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>

#include "engine/core/Registry.h"
#include "support/TextFiles.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = fs::path(PH_TEST_FIXTURES) / ".." / "..";

// Game components no scene, prefab or level needs to carry, and why.
const std::map<std::string, std::string> kExempt = {
    {"Demo", "a developer's logger of the consent popups' hooks, not part of any screen"},
};

// Game components waiting for a level template still to come that will use them (none since
// templates 14 and 26 to 29 landed): take each off as its template lands; the test says when
// one is used already.
const std::set<std::string> kAwaitingTheirLevel = {};

// The types registered from the game's own sources (the engine's are not required here).
std::set<std::string> gameComponents() {
    static const std::regex declared(R"(PH_COMPONENT\((\w+)\))");
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "src" / "game")) {
        if (e.path().extension() != ".cpp") continue;
        const std::string text = readTextFile(e.path());
        for (std::sregex_iterator m(text.begin(), text.end(), declared), end; m != end; ++m)
            out.insert((*m)[1]);
    }
    return out;
}

void collectTypes(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        if (auto c = j.find("components"); c != j.end() && c->is_array())
            for (const auto& entry : *c)
                if (entry.is_object() && entry.contains("type") && entry["type"].is_string())
                    out.insert(entry["type"].get<std::string>());
        for (const auto& [key, value] : j.items()) collectTypes(value, out);
    } else if (j.is_array()) {
        for (const auto& value : j) collectTypes(value, out);
    }
}

// Every component type a scene, template or prefab under data/ names.
std::set<std::string> typesInData() {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / "data")) {
        if (e.path().extension() != ".json") continue;
        auto j = nlohmann::json::parse(readTextFile(e.path()), nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << e.path();
        collectTypes(j, out);
    }
    return out;
}

// A type counts as used when data names it or a type derived from it (the result popups'
// base, the characters' base).
bool used(const engine::ComponentType& type, const std::set<std::string>& named) {
    const auto& registry = engine::Registry::instance();
    for (const std::string& name : named)
        if (const auto* t = registry.find(name); t && t->isA(type)) return true;
    return false;
}

TEST(ComponentUsage, EveryGameComponentIsUsedByTheGameData) {
    const auto& registry = engine::Registry::instance();
    const std::set<std::string> game = gameComponents(), named = typesInData();
    ASSERT_FALSE(game.empty());
    std::string unused, stale;
    for (const std::string& name : game) {
        const engine::ComponentType* type = registry.find(name);
        ASSERT_NE(type, nullptr) << name << " is declared under src/game but not registered";
        const bool isUsed = used(*type, named);
        if (kAwaitingTheirLevel.count(name)) {
            if (isUsed) stale += " " + name;
        } else if (!isUsed && !kExempt.count(name)) {
            unused += " " + name;
        }
    }
    EXPECT_EQ(unused, "") << "game components no scene, prefab or level uses:" << unused;
    EXPECT_EQ(stale, "") << "used now, so take them off the awaiting list:" << stale;
    for (const auto& [name, why] : kExempt)
        EXPECT_TRUE(game.count(name)) << name << " is exempt but no longer a game component";

    // The engine's components are not required, only noted.
    std::string engineUnused;
    for (const engine::ComponentType* type : registry.all())
        if (!game.count(type->name) && !used(*type, named)) engineUnused += " " + type->name;
    RecordProperty("engine_components_unused", engineUnused);
}

}  // namespace
