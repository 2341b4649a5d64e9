#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/util/DataFolder.h"

namespace engine {

// Clips by game path ("Audio/Click" is data/Audio/Click.wav, else .ogg), each
// decoded once. A path that fails is logged once and stays failed until clear().
class AudioClips {
public:
    explicit AudioClips(std::filesystem::path dataRoot = {});

    const std::filesystem::path& root() const { return folder_.root(); }
    void setRoot(std::filesystem::path dataRoot);

    // Null (with one logged error per path) when missing, refused or undecodable.
    std::shared_ptr<const AudioClip> get(std::string_view gamePath);
    // The file behind a game path; refuses absolute paths and paths that leave the data folder.
    std::optional<std::filesystem::path> resolve(std::string_view gamePath,
                                                 std::string& error) const;
    static std::optional<std::filesystem::path> resolveIn(const DataFolder& folder,
                                                          std::string_view gamePath,
                                                          std::string& error);
    std::size_t loadedCount() const;
    void clear() { cache_.clear(); }

    // The sounds are still on their way (the web page fetches them once the game runs): a clip
    // not there yet is no error and is looked for again at the next ask.
    static void setArriving(bool arriving) { arriving_ = arriving; }
    static bool arriving() { return arriving_; }

private:
    std::shared_ptr<const AudioClip> load(std::string_view gamePath, std::string& error) const;

    DataFolder folder_;
    static inline bool arriving_ = false;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache_;
};

}  // namespace engine
