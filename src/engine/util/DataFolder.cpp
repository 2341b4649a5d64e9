/*
 * Keeps game paths within one root folder in two stages. check() judges the written path alone,
 * and describe() words its verdict; staysInside() then looks at the disk for links. Verdicts on
 * folders are remembered in folders_ under the mutex until setRoot() changes the root they were
 * made for.
 */
#include "engine/util/DataFolder.h"

#include <sys/stat.h>

#include <algorithm>

namespace engine {

namespace fs = std::filesystem;

namespace {

bool isLink(const fs::path& path) {
    // lstat reports on the link itself, where stat would report on its target. A path that cannot
    // be read counts as no link.
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace

DataFolder::DataFolder(const fs::path& root) {
    setRoot(root);
}

void DataFolder::setRoot(const fs::path& root) {
    std::error_code ec;
    fs::path canonical = root.empty() ? root : fs::weakly_canonical(root, ec);
    std::lock_guard lock(mutex_);
    root_ = ec ? root : canonical;
    folders_.clear();
}

DataFolder::PathProblem DataFolder::check(std::string_view gamePath) {
    if (gamePath.empty()) return PathProblem::Empty;
    fs::path rel(gamePath);
    if (rel.is_absolute() || rel.has_root_name() || gamePath.front() == '/' ||
        gamePath.find('\\') != std::string_view::npos)
        return PathProblem::NotRelative;
    // Whole parts are compared, so "a/../b" is refused although it would end up inside, while
    // "a..b" passes.
    for (auto& part : rel)
        if (part == "..") return PathProblem::LeavesFolder;
    return PathProblem::None;
}

std::string DataFolder::describe(PathProblem problem, std::string_view what,
                                 std::string_view gamePath) {
    const std::string named = std::string(what) + " '" + std::string(gamePath) + "'";
    switch (problem) {
        case PathProblem::None:
            return {};
        case PathProblem::Empty:
            return "empty " + std::string(what);
        case PathProblem::NotRelative:
            return named + " must be relative to the data folder";
        case PathProblem::LeavesFolder:
            return named + " leaves the data folder";
    }
    return {};
}

bool DataFolder::followedInside(const fs::path& path) const {
    std::error_code ec;
    fs::path real = fs::weakly_canonical(path, ec);
    // A path that cannot be resolved counts as outside.
    if (ec) return false;
    // Component by component, so that a sibling folder like data2/ does not pass.
    return std::mismatch(root_.begin(), root_.end(), real.begin(), real.end()).first ==
           root_.end();
}

bool DataFolder::staysInside(const fs::path& file) const {
    std::lock_guard lock(mutex_);
    fs::path rel = file.lexically_relative(root_);
    // The path does not lie under the root as written, but may still reach it through links, so it
    // is resolved in full.
    if (rel.empty() || *rel.begin() == "..") return followedInside(file);
    // The folders from the root down: each is inside if its parent is and it is no link, or
    // if the link it is leads inside.
    fs::path folder = root_;
    bool inside = true;
    // Stops before the last part: for "ui/icons/a.png" it looks at "ui" and "ui/icons", and the
    // file itself is tested below on every call.
    for (auto part = rel.begin(); inside && std::next(part) != rel.end(); ++part) {
        folder /= *part;
        // The true is a placeholder, replaced at once when the folder is new; a known folder keeps
        // its earlier verdict.
        auto [known, added] = folders_.try_emplace(folder.string(), true);
        if (added) known->second = !isLink(folder) || followedInside(folder);
        inside = known->second;
    }
    if (!inside) return false;
    return !isLink(file) || followedInside(file);
}

}  // namespace engine
