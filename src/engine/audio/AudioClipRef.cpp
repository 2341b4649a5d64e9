#include "engine/audio/AudioClipRef.h"

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClips.h"
#include "engine/core/Engine.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClipRef::get(const Engine& engine) const {
    if (path_.empty()) return nullptr;
    Audio* audio = Audio::of(engine);
    return audio ? audio->clips().get(path_) : nullptr;
}

double AudioClipRef::length(const Engine& engine) const {
    auto clip = get(engine);
    return clip ? clip->length() : 0.0;
}

bool FieldCodec<AudioClipRef>::read(const json& j, const JsonPointer& p, LoadContext& ctx,
                                    AudioClipRef& out) {
    if (j.is_null()) {
        out = AudioClipRef();
        return true;
    }
    if (!j.is_string()) {
        ctx.error(p, "expected an audio clip path, found " + describeJsonType(j));
        return false;
    }
    std::string path = j.get<std::string>();
    // Without a data folder (a document built in memory) there is nothing to check against.
    if (ctx.dataFolder) {
        std::string error;
        // A well-formed path to a sound still on its way is taken on trust.
        const bool mayArrive =
            AudioClips::arriving() && DataFolder::check(path) == DataFolder::PathProblem::None;
        if (!AudioClips::resolveIn(*ctx.dataFolder, path, error) && !mayArrive) {
            ctx.error(p, error);
            return false;
        }
    }
    out = AudioClipRef(std::move(path));
    return true;
}

void FieldCodec<AudioClipRef>::schema(json& out) {
    out = {{"type", json::array({"string", "null"})},
            {"description", "game path of an audio clip, \"Audio/Name\""}};
}

}  // namespace engine
