/*
 * Reads the quoted includes of the source tree and fails when its folders depend on each other in
 * a circle. includeGraph() reduces each include to an edge between two folder names, and
 * findCycle() searches the edges depth first and returns the loop as text, or an empty string when
 * there is none. Comparing that text with "" makes a failure print the loop itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSrc = fs::path(PH_TEST_FIXTURES) / ".." / ".." / "src";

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

struct Graph {
    std::map<std::string, std::set<std::string>> edges;
    std::map<std::pair<std::string, std::string>, std::string> example;
};

Graph includeGraph() {
    Graph g;
    const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(kSrc)) {
        if (!entry.is_regular_file()) continue;
        const std::string file = fs::relative(entry.path(), kSrc).generic_string();
        const std::string from = folderOf(file);
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line)) {
            // Include paths are looked up from the root of src, and those not found there are
            // skipped. The match points into `line`, so it must be used before the next line is
            // read.
            if (!std::regex_search(line, m, include) || !fs::exists(kSrc / m[1].str())) continue;
            const std::string to = folderOf(m[1].str());
            // An edge from a folder to itself would count as a cycle.
            if (to == from) continue;
            g.edges[from].insert(to);
            // emplace keeps the first include found for a pair of folders and ignores later ones.
            g.example.emplace(std::pair{from, to}, file + " includes " + m[1].str());
        }
    }
    return g;
}

// A cycle through the graph as "a -> b -> a", with the include behind each arrow.
std::string findCycle(const Graph& g) {
    std::map<std::string, int> state;  // 1 on the path, 2 done
    std::vector<std::string> path;
    std::string found;
    std::function<bool(const std::string&)> visit = [&](const std::string& v) {
        state[v] = 1;
        path.push_back(v);
        if (auto it = g.edges.find(v); it != g.edges.end())
            for (const std::string& w : it->second) {
                if (state[w] == 1) {
                    // Only the path from w onward is the loop: with a, b, c on the path and an
                    // edge from c to b, it prints b -> c and c -> b and leaves a out.
                    auto start = std::find(path.begin(), path.end(), w);
                    for (auto p = start; p != path.end(); ++p) {
                        const std::string& next = (p + 1 == path.end()) ? w : *(p + 1);
                        found += *p + " -> " + next + " (" + g.example.at({*p, next}) + ")\n";
                    }
                    return true;
                }
                if (state[w] == 0 && visit(w)) return true;
            }
        path.pop_back();
        // A finished folder leads to no cycle, so reaching it again by another way needs no second
        // visit.
        state[v] = 2;
        return false;
    };
    for (const auto& [v, _] : g.edges)
        if (state[v] == 0 && visit(v)) break;
    return found;
}

}  // namespace

// Folders of src/ (and the engine's and the game's areas) include each other one way only.
TEST(SourceLayout, NoFolderIncludesItselfThroughOthers) {
    const Graph g = includeGraph();
    // An empty graph has no cycle, so without this a run that found no includes would pass.
    ASSERT_FALSE(g.edges.empty());
    EXPECT_EQ(findCycle(g), "");
}
