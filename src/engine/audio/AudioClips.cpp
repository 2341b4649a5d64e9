/*
 * Finds the sound file behind a game path and keeps the loaded clips. get looks in the cache
 * first, then goes through load and resolve, and remembers failures as null entries so that a
 * broken clip is logged once, not on each request.
 */
#include "engine/audio/AudioClips.h"

#include <vector>

#include "engine/util/Log.h"

namespace fs = std::filesystem;

namespace engine {
AudioClips::AudioClips(fs::path dataRoot) {
    setRoot(std::move(dataRoot));
}

void AudioClips::setRoot(fs::path dataRoot) {
    folder_.setRoot(dataRoot);
    // Entries are keyed by game path, which may name another file under the new root. Clips
    // already handed out live on through their shared pointers.
    cache_.clear();
}

std::optional<fs::path> AudioClips::resolve(std::string_view gamePath, std::string& error) const {
    return resolveIn(folder_, gamePath, error);
}

std::optional<fs::path> AudioClips::resolveIn(const DataFolder& folder, std::string_view gamePath,
                                              std::string& error) {
    const std::string quoted = "'" + std::string(gamePath) + "'";
    // Malformed paths are refused before the disk is touched.
    if (auto problem = DataFolder::check(gamePath); problem != DataFolder::PathProblem::None) {
        error = DataFolder::describe(problem, "audio clip path", gamePath);
        return std::nullopt;
    }
    const fs::path rel(gamePath);
    const fs::path& root = folder.root();
    std::vector<fs::path> candidates;
    if (rel.extension() == ".wav" || rel.extension() == ".ogg") {
        candidates.push_back(root / rel);
    } else {
        // Appends rather than replaces, so "Audio/v1.2" looks for "v1.2.wav". When both files
        // exist, the WAV wins.
        candidates.push_back(fs::path(root / rel) += ".wav");
        candidates.push_back(fs::path(root / rel) += ".ogg");
    }
    for (auto& file : candidates) {
        std::error_code ec;
        // With the error code this does not throw; a file that cannot be examined counts as
        // absent.
        if (!fs::is_regular_file(file, ec)) continue;
        // A link inside data/ must not lead outside it either.
        if (!folder.staysInside(file)) {
            error = DataFolder::describe(DataFolder::PathProblem::LeavesFolder, "audio clip path",
                                         gamePath);
            return std::nullopt;
        }
        return file;
    }
    error = "audio clip " + quoted + " not found: no " +
            (candidates.size() == 1 ? candidates[0].string()
                                    : candidates[0].string() + " or " + candidates[1].string());
    return std::nullopt;
}

std::shared_ptr<const AudioClip> AudioClips::load(std::string_view gamePath,
                                                  std::string& error) const {
    auto file = resolve(gamePath, error);
    if (!file) return nullptr;
    std::string why;
    std::shared_ptr<AudioClip> clip;
    if (file->extension() == ".wav")
        clip = AudioClip::fromWavFile(*file, std::string(gamePath), why);
    else
        clip = AudioClip::fromOggFile(*file, std::string(gamePath), why);
    if (!clip)
        error = "audio clip '" + std::string(gamePath) + "' (" + file->string() + "): " + why;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClips::get(std::string_view gamePath) {
    if (auto it = cache_.find(gamePath); it != cache_.end()) return it->second;
    std::string error;
    auto clip = load(gamePath, error);
    // While sounds are still arriving, a missing file is neither cached nor logged, so a later
    // call can find it. A file that is there but would not load is remembered as a failure.
    if (!clip && arriving_ && !resolve(gamePath, error)) return nullptr;
    if (!clip) Log::error(error);
    cache_.emplace(std::string(gamePath), clip);
    return clip;
}

// Null entries stand for failed loads and are not counted.
std::size_t AudioClips::loadedCount() const {
    std::size_t n = 0;
    for (auto& [path, clip] : cache_)
        if (clip) ++n;
    return n;
}

}  // namespace engine
