/*
 * Turns JSON into a controller with some clips replaced. The field codec chooses between null, an
 * inline object and a path; a path goes through load, which fetches the document and hands it to
 * read. There the base is resolved before the clips, because setClip checks names against it. The
 * swaps stay in their own map until controller() applies them to a copy, so the shared base is not
 * altered.
 */
#include "engine/anim/AnimatorOverride.h"

#include <nlohmann/json.hpp>

#include "engine/core/DataLoader.h"

namespace engine {

using json = nlohmann::json;

bool AnimatorOverride::setClip(const std::string& name, std::shared_ptr<const AnimationClip> clip) {
    if (!base_ || !base_->clips.contains(name)) return false;
    clips_[name] = std::move(clip);
    return true;
}

std::shared_ptr<const AnimatorController> AnimatorOverride::controller() const {
    if (!base_) return nullptr;
    // Without swaps the shared base itself is handed out. With swaps each call asks for a new
    // copy, so keep the result rather than calling this repeatedly.
    return clips_.empty() ? base_ : base_->withClips(clips_);
}

AnimatorOverride AnimatorOverride::read(const json& j, const JsonPointer& p, LoadContext& ctx,
                                        DataLoader& loader) {
    if (!describes(j)) {
        ctx.error(p, "expected an override {\"base\": ..., \"clips\": {...}}");
        return {};
    }
    // ctx may arrive with errors from elsewhere, so success means that none were added: 2 before
    // and 2 after passes, 2 and 3 fails.
    const std::size_t before = ctx.errorCount();
    checkDataKeys(j, p, ctx, {"base", "clips"});
    const JsonPointer bp = p.child("base");
    std::shared_ptr<const AnimatorController> base;
    // describes() has already established that the key exists, which operator[] on a const json
    // requires.
    if (j["base"].is_string()) {
        std::vector<DataError> inner;
        std::string path = j["base"].get<std::string>();
        // The document is looked at before it is loaded as a controller, so overrides cannot be
        // chained.
        if (const json* doc = loader.document(path, inner); doc && describes(*doc))
            ctx.error(bp, "the base must be a controller, not another override");
        else if (doc)
            base = AnimatorController::load(loader, path, inner);
        // These errors point into the other file, so they are reported as text at the place that
        // names it.
        for (auto& e : inner) ctx.error(bp, "in " + e.toString());
    } else if (j["base"].is_object()) {
        base = AnimatorController::read(j["base"], bp, ctx);
    } else {
        ctx.error(bp, "expected a controller path or a controller object");
    }
    AnimatorOverride out(base);
    // Without a base every clip name would be rejected, burying the real error.
    if (base && j.contains("clips")) {
        const json& clips = j["clips"];
        const JsonPointer cp = p.child("clips");
        if (!clips.is_object()) {
            ctx.error(cp, "expected an object of clips by name, found " + describeJsonType(clips));
        } else {
            for (auto& [name, value] : clips.items()) {
                const JsonPointer ip = cp.child(name);
                std::shared_ptr<const AnimationClip> clip;
                if (value.is_object()) {
                    clip = AnimationClip::read(value, ip, ctx, name);
                } else if (value.is_string()) {
                    std::vector<DataError> inner;
                    clip = AnimationClip::load(loader, value.get<std::string>(), inner);
                    for (auto& e : inner) ctx.error(ip, "in " + e.toString());
                } else {
                    ctx.error(ip, "expected a clip path or a clip object");
                }
                // base is set here, so setClip can only fail on an unknown name.
                if (clip && !out.setClip(name, clip))
                    ctx.error(ip, "the base controller has no clip named '" + name + "'");
            }
        }
    }
    if (ctx.errorCount() != before) return {};
    return out;
}

AnimatorOverride AnimatorOverride::load(DataLoader& loader, std::string_view path,
                                        std::vector<DataError>& errors) {
    const json* doc = loader.document(path, errors);
    if (!doc) return {};
    std::vector<RefFixup> fixups;
    LoadContext ctx(errors, fixups);
    // Paths are given without extension: "Animators/Needle" is reported as
    // "Animators/Needle.json".
    ctx.file = std::string(path) + ".json";
    return read(*doc, JsonPointer(), ctx, loader);
}

bool FieldCodec<AnimatorOverride>::read(const json& j, const JsonPointer& p, LoadContext& ctx,
                                        AnimatorOverride& out) {
    // Null clears the field and succeeds, whereas a failed load also leaves it empty but returns
    // false.
    if (j.is_null()) {
        out = {};
        return true;
    }
    DataLoader* loader = loaderFor(ctx);
    if (!loader) {
        ctx.error(p, "no data folder to load the override from");
        return false;
    }
    if (j.is_object()) {
        out = AnimatorOverride::read(j, p, ctx, *loader);
        return !out.empty();
    }
    if (!j.is_string()) {
        ctx.error(p,
                  "expected an override path or an override object, found " + describeJsonType(j));
        return false;
    }
    std::vector<DataError> inner;
    out = AnimatorOverride::load(*loader, j.get<std::string>(), inner);
    for (auto& e : inner) ctx.error(p, "in " + e.toString());
    return !out.empty();
}

void FieldCodec<AnimatorOverride>::schema(json& out) {
    out = {{"oneOf", json::array({{{"type", "string"}}, {{"type", "object"}}})}};
}

}  // namespace engine
