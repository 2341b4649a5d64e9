#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSrc = fs::weakly_canonical(fs::path(PH_TEST_FIXTURES) / ".." / ".." / "src");

// One quoted include of a file under a source root, resolved as the compiler resolves it:
// beside the including file first, then from the root (the include path every layer has).
struct Include {
    std::string from;     // the including file, from the root
    std::string written;  // as the #include spells it
    std::string to;       // the file it reaches, from the root
};

std::optional<std::string> underRoot(const fs::path& root, const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    const fs::path rel = fs::weakly_canonical(file).lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return rel.generic_string();
}

std::vector<Include> includesUnder(const fs::path& root) {
    std::vector<Include> out;
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = entry.path().lexically_relative(root).generic_string();
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            if (!std::regex_search(line, m, include)) continue;
            const std::string written = m[1].str();
            auto to = underRoot(root, entry.path().parent_path() / written);
            if (!to) to = underRoot(root, root / written);
            if (to) out.push_back({file, written, *to});  // else a system header
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Include& a, const Include& b) { return a.from < b.from; });
    return out;
}

// engine/core, game/level ...; the other layers are one folder each.
std::string folderOf(const std::string& path) {
    const auto first = path.find('/');
    const std::string top = path.substr(0, first);
    // "engine/core/Engine.h" gives "engine/core" and "render/Painter.h" gives "render". A file
    // lying directly in engine/ has no second slash and gives "engine".
    if ((top == "engine" || top == "game") && first != std::string::npos) {
        const auto second = path.find('/', first + 1);
        if (second != std::string::npos) return path.substr(0, second);
    }
    return top;
}

std::string layerOf(const std::string& path) {
    return path.substr(0, path.find('/'));
}

std::string sameFile(const std::string& path) {
    return path;
}

struct Graph {
    std::map<std::string, std::set<std::string>> edges;
    std::map<std::pair<std::string, std::string>, std::string> example;
};

Graph graphOf(const std::vector<Include>& includes,
              const std::function<std::string(const std::string&)>& node) {
    Graph g;
    for (const Include& i : includes) {
        const std::string from = node(i.from), to = node(i.to);
        if (from == to) continue;
        g.edges[from].insert(to);
        g.example.emplace(std::pair{from, to}, i.from + " includes " + i.written);
    }
    return g;
}

// The graph's circles: each set of nodes that reach each other (Tarjan), as "a -> b -> a"
// with the include behind each arrow.
std::vector<std::set<std::string>> circlesOf(const Graph& g) {
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::set<std::string>> found;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        if (auto it = g.edges.find(v); it != g.edges.end())
            for (const std::string& w : it->second) {
                if (!index.contains(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.contains(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v]) return;
        std::set<std::string> circle;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            circle.insert(w);
        } while (w != v);
        if (circle.size() > 1) found.push_back(circle);
    };
    for (const auto& [v, _] : g.edges)
        if (!index.contains(v)) visit(v);
    return found;
}

std::string describe(const Graph& g, const std::set<std::string>& circle) {
    std::string s;
    for (const std::string& from : circle)
        for (const std::string& to : g.edges.at(from))
            if (circle.contains(to))
                s += "  " + from + " -> " + to + " (" + g.example.at({from, to}) + ")\n";
    return s;
}

std::string circlesText(const Graph& g) {
    std::string s;
    for (const auto& circle : circlesOf(g)) s += "a circle:\n" + describe(g, circle);
    return s;
}

// What each layer may include besides itself: app -> render, services, game -> engine.
const std::map<std::string, std::set<std::string>> kLayersBelow = {
    {"engine", {}},
    {"services", {"engine"}},
    {"game", {"engine"}},
    {"render", {"engine"}},
    {"app", {"engine", "services", "game", "render"}},
};

// Includes that break a rule: one written other than from the root (so "../" cannot walk
// round the layers' include paths), or one reaching a layer its own may not use.
std::string brokenRules(const std::vector<Include>& includes) {
    std::string s;
    for (const Include& i : includes) {
        if (i.written != i.to)
            s += i.from + " includes \"" + i.written + "\": name it from src/, as \"" + i.to +
                 "\"\n";
        const std::string from = layerOf(i.from), to = layerOf(i.to);
        auto below = kLayersBelow.find(from);
        if (from != to && below != kLayersBelow.end() && !below->second.contains(to))
            s += i.from + " includes \"" + i.written + "\": the " + from +
                 " layer may not use the " + to + " layer\n";
    }
    return s;
}

// src/ read once for all the tests here.
const std::vector<Include>& srcIncludes() {
    static const std::vector<Include> includes = includesUnder(kSrc);
    return includes;
}

void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace

// Folders of src/ (and the engine's and the game's areas) include each other one way only.
TEST(SourceLayout, NoFolderIncludesItselfThroughOthers) {
    const Graph g = graphOf(srcIncludes(), folderOf);
    ASSERT_FALSE(g.edges.empty());
    EXPECT_EQ(circlesText(g), "");
}

// Files include each other one way only: a circle of headers compiles or not by which of
// them a file names first.
TEST(SourceLayout, NoFileIncludesItselfThroughOthers) {
    const Graph g = graphOf(srcIncludes(), sameFile);
    ASSERT_FALSE(g.edges.empty());
    EXPECT_EQ(circlesText(g), "");
}

TEST(SourceLayout, EveryIncludeIsNamedFromSrcAndKeepsToTheLayers) {
    const auto& includes = srcIncludes();
    ASSERT_GT(includes.size(), 1000u);
    EXPECT_EQ(brokenRules(includes), "");
}

// The checks themselves, on a small tree: a relative include that walks round the layers'
// include paths is resolved as the compiler resolves it, and a circle of headers is found
// (a source including its own header is none).
TEST(SourceLayout, RelativeIncludesAndHeaderCirclesAreCaught) {
    TempDirectory dir;
    const fs::path root = dir.path();
    writeFile(root / "game/core/Utilities.h", "#pragma once\n");
    writeFile(root / "engine/core/Clock.h", "#include \"../../game/core/Utilities.h\"\n");
    writeFile(root / "engine/core/Timer.h", "#include \"Clock.h\"\n#include <vector>\n");
    writeFile(root / "engine/core/Timer.cpp", "#include \"engine/core/Timer.h\"\n");
    writeFile(root / "engine/util/Ring.h", "#pragma once\n#include \"engine/util/Bell.h\"\n");
    writeFile(root / "engine/util/Bell.h", "#pragma once\n#include \"engine/util/Ring.h\"\n");

    const auto includes = includesUnder(root);
    EXPECT_EQ(brokenRules(includes),
              "engine/core/Clock.h includes \"../../game/core/Utilities.h\": name it from src/, "
              "as \"game/core/Utilities.h\"\n"
              "engine/core/Clock.h includes \"../../game/core/Utilities.h\": the engine layer "
              "may not use the game layer\n"
              "engine/core/Timer.h includes \"Clock.h\": name it from src/, as "
              "\"engine/core/Clock.h\"\n");
    const Graph files = graphOf(includes, sameFile);
    EXPECT_EQ(circlesText(files),
              "a circle:\n"
              "  engine/util/Bell.h -> engine/util/Ring.h (engine/util/Bell.h includes "
              "engine/util/Ring.h)\n"
              "  engine/util/Ring.h -> engine/util/Bell.h (engine/util/Ring.h includes "
              "engine/util/Bell.h)\n");
    EXPECT_EQ(circlesText(graphOf(includes, folderOf)), "");
}
