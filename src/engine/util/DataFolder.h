#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// The game's data folder as the loaders see it: game paths are relative to it, and no file
// they name may lead outside it, through ".." or through a link inside it.
class DataFolder {
public:
    explicit DataFolder(const std::filesystem::path& root = {});
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // The folder itself, with its own links followed.
    const std::filesystem::path& root() const { return root_; }
    void setRoot(const std::filesystem::path& root);

    enum class PathProblem { None, Empty, NotRelative, LeavesFolder };
    // What is wrong with a game path as written, before any file is looked at.
    static PathProblem check(std::string_view gamePath);
    // The problem in words, with `what` naming the kind of path ("data path").
    static std::string describe(PathProblem problem, std::string_view what,
                                std::string_view gamePath);
    // Whether a file under root() stays inside it once every link is followed. Only links
    // below the root can lead out, so a folder known to hold none is not looked at again:
    // each file costs one lstat, not a readlink per part of its path.
    bool staysInside(const std::filesystem::path& file) const;

private:
    bool followedInside(const std::filesystem::path& path) const;

    std::filesystem::path root_;
    mutable std::mutex mutex_;
    // Folders below the root already looked at, and whether they stay inside.
    mutable std::unordered_map<std::string, bool> folders_;
};

}  // namespace engine
