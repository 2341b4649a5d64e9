#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/FieldCodec.h"

namespace engine {

class Engine;

// A clip named in data by its game path ("Audio/BUTTON_CLICK"). It is decoded
// through the engine's clip cache only when someone needs the sound or its length.
class AudioClipRef {
public:
    AudioClipRef() = default;
    explicit AudioClipRef(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }
    explicit operator bool() const { return !empty(); }

    // Null when the engine has no Audio system or the file cannot be used.
    std::shared_ptr<const AudioClip> get(const Engine& engine) const;
    // Seconds; 0 when the clip cannot be had.
    double length(const Engine& engine) const;

    friend bool operator==(const AudioClipRef&, const AudioClipRef&) = default;

private:
    std::string path_;
};

// Data writes the game path, or null for no clip. A path with no file behind it
// is a load error at the field, not a silent gap found when the sound is due.
template <>
struct FieldCodec<AudioClipRef> {
    static bool read(const json& j, const JsonPointer& p, LoadContext& ctx, AudioClipRef& out);
    static void schema(json& out);
};

}  // namespace engine
