/*
 * Turns JSON into immutable, shared animation clips and works out a curve's value at a given time.
 * A data field reaches read through the codec at the end, either directly with an inline object or
 * by way of load with a path. Reading carries on after most mistakes, so that one pass reports as
 * many as it can, and the clip is thrown away at the end if any were added. Playback relies on
 * what read enforces: rising key times, at least one key per curve and a length above 0. clipTime
 * maps running time into the clip, and sample takes a time on that scale.
 */
#include "engine/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/DataLoader.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Leaves out untouched when the name is unknown; the error reported here is what makes read drop
// the clip.
bool readProperty(const json& j, const JsonPointer& p, LoadContext& ctx,
                  AnimationClip::Property& out) {
    static const std::pair<std::string_view, AnimationClip::Property> kNames[] = {
        {"position", AnimationClip::Property::Position},
        {"rotation", AnimationClip::Property::Rotation},
        {"scale", AnimationClip::Property::Scale},
    };
    if (j.is_string())
        for (auto& [n, v] : kNames)
            if (j.get<std::string>() == n) {
                out = v;
                return true;
            }
    ctx.error(p, "expected one of position, rotation, scale");
    return false;
}

// Event arguments: a boolean, a number, a string or a vector.
bool readArgument(const json& j, const JsonPointer& p, LoadContext& ctx, Value& out) {
    // The JSON type picks the type stored in the Value. The integer test must precede the general
    // number test, which is true for integers too: 2 is stored as an int, 2.0 as a float.
    if (j.is_boolean()) {
        out = j.get<bool>();
    } else if (j.is_number_integer()) {
        int i = 0;
        if (!FieldCodec<int>::read(j, p, ctx, i)) return false;
        out = i;
    } else if (j.is_number()) {
        float f = 0;
        if (!FieldCodec<float>::read(j, p, ctx, f)) return false;
        out = f;
    } else if (j.is_string()) {
        out = j.get<std::string>();
    } else if (j.is_array()) {
        Vec3 v;
        if (!FieldCodec<Vec3>::read(j, p, ctx, v)) return false;
        out = v;
    } else {
        ctx.error(p, "expected a boolean, number, string or vector, found " + describeJsonType(j));
        return false;
    }
    return true;
}

// A negative time has already been stored in out when this returns false, so callers must discard
// the result.
bool readTime(const json& j, const JsonPointer& p, LoadContext& ctx, float& out) {
    if (!FieldCodec<float>::read(j, p, ctx, out)) return false;
    if (out < 0) {
        ctx.error(p, "a time may not be negative");
        return false;
    }
    return true;
}

}  // namespace

// Reports each unknown key at its own path rather than stopping at the first. read ignores the
// returned flag, because the raised error count is enough to reject the clip.
bool checkDataKeys(const json& j, const JsonPointer& pointer, LoadContext& ctx,
                   std::initializer_list<std::string_view> known) {
    bool ok = true;
    for (auto& [key, v] : j.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            ctx.error(pointer.child(key), "unknown field '" + key + "'");
            ok = false;
        }
    return ok;
}

// Prefers the engine that owns the component being loaded and falls back to the current one; null
// if there is neither.
DataLoader* loaderFor(const LoadContext& ctx) {
    if (ctx.owner) return &ctx.owner->engine().loader();
    Engine* e = Engine::currentOrNull();
    return e ? &e->loader() : nullptr;
}

// Holds the first value before the first key and the last value after the last; no keys give a
// default Vec3. In between it blends linearly: with keys at 1 and 3, time 1.5 lies a quarter of
// the way from the first value to the second.
Vec3 AnimationClip::Curve::sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The two early returns above ensure that it is neither
    // the first key nor the end, so both next and the key before it exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    return span > 0 ? Vec3::lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

// For a length of 2, a time of 5 gives 1 in a looping clip and 2 in one that doesn't loop. A
// looping clip is back at 0 when t is exactly 2. The length must not be 0, or fmod has no valid
// result.
float AnimationClip::clipTime(double t) const {
    if (t <= 0) return 0;
    if (!loop) return static_cast<float>(std::min<double>(t, length));
    return static_cast<float>(std::fmod(t, static_cast<double>(length)));
}

std::shared_ptr<const AnimationClip> AnimationClip::read(const json& j, const JsonPointer& p,
                                                         LoadContext& ctx, std::string name) {
    if (!j.is_object()) {
        ctx.error(p, "expected a clip object, found " + describeJsonType(j));
        return nullptr;
    }
    // The context may already hold errors from other data, so success is judged by whether the
    // count has grown since here.
    const std::size_t before = ctx.errorCount();
    checkDataKeys(j, p, ctx, {"length", "loop", "curves", "events"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    if (j.contains("loop"))
        FieldCodec<bool>::read(j["loop"], p.child("loop"), ctx, clip->loop);

    // Latest time among the accepted keys and events, needed below to check the length or to
    // supply a missing one.
    float lastTime = 0;
    if (j.contains("curves")) {
        const json& cs = j["curves"];
        const JsonPointer cp = p.child("curves");
        if (!cs.is_array()) {
            ctx.error(cp, "expected an array of curves, found " + describeJsonType(cs));
        } else {
            for (std::size_t i = 0; i < cs.size(); ++i) {
                const json& c = cs[i];
                const JsonPointer ip = cp.index(i);
                if (!c.is_object()) {
                    ctx.error(ip, "expected a curve object, found " + describeJsonType(c));
                    continue;
                }
                checkDataKeys(c, ip, ctx, {"path", "property", "keys"});
                Curve curve;
                if (c.contains("path"))
                    FieldCodec<std::string>::read(c["path"], ip.child("path"), ctx,
                                                  curve.path);
                // No early exit here: the keys are still read, so their mistakes are reported in
                // the same pass.
                if (!c.contains("property"))
                    ctx.error(ip.child("property"), "a curve needs a property");
                else
                    readProperty(c["property"], ip.child("property"), ctx,
                                 curve.property);
                const JsonPointer kp = ip.child("keys");
                // The contains test has to come first, since indexing a const JSON object with a
                // missing key is undefined.
                if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty()) {
                    ctx.error(kp, "a curve needs an array of at least one key");
                    continue;
                }
                for (std::size_t k = 0; k < c["keys"].size(); ++k) {
                    const json& key = c["keys"][k];
                    const JsonPointer kip = kp.index(k);
                    if (!key.is_object() || !key.contains("time") || !key.contains("value")) {
                        ctx.error(kip, "expected a key {\"time\": ..., \"value\": [x, y, z]}");
                        continue;
                    }
                    checkDataKeys(key, kip, ctx, {"time", "value"});
                    Key out;
                    if (!readTime(key["time"], kip.child("time"), ctx, out.time))
                        continue;
                    if (!FieldCodec<Vec3>::read(key["value"], kip.child("value"), ctx,
                                                out.value))
                        continue;
                    // Compared with the last accepted key, and equal times are refused as well: in
                    // 0, 0.5, 0.5 the third key is an error. sample's binary search depends on
                    // this order.
                    if (!curve.keys.empty() && out.time <= curve.keys.back().time) {
                        ctx.error(kip.child("time"), "key times must rise");
                        continue;
                    }
                    lastTime = std::max(lastTime, out.time);
                    curve.keys.push_back(out);
                }
                clip->curves.push_back(std::move(curve));
            }
        }
    }

    if (j.contains("events")) {
        const json& es = j["events"];
        const JsonPointer ep = p.child("events");
        if (!es.is_array()) {
            ctx.error(ep, "expected an array of events, found " + describeJsonType(es));
        } else {
            for (std::size_t i = 0; i < es.size(); ++i) {
                const json& e = es[i];
                const JsonPointer ip = ep.index(i);
                if (!e.is_object() || !e.contains("time") || !e.contains("call")) {
                    ctx.error(ip, "expected an event {\"time\": ..., \"call\": \"Operation\"}");
                    continue;
                }
                checkDataKeys(e, ip, ctx, {"time", "call", "arg"});
                Event ev;
                if (!readTime(e["time"], ip.child("time"), ctx, ev.time)) continue;
                if (!FieldCodec<std::string>::read(e["call"], ip.child("call"), ctx,
                                                   ev.operation))
                    continue;
                if (ev.operation.empty()) {
                    ctx.error(ip.child("call"), "an event needs an operation name");
                    continue;
                }
                if (e.contains("arg") &&
                    !readArgument(e["arg"], ip.child("arg"), ctx, ev.argument))
                    continue;
                lastTime = std::max(lastTime, ev.time);
                clip->events.push_back(std::move(ev));
            }
        }
    }
    // Unlike keys, events may be listed in any order. The stable sort keeps those with the same
    // time in the order they were written.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });

    if (j.contains("length")) {
        const JsonPointer lp = p.child("length");
        if (FieldCodec<float>::read(j["length"], lp, ctx, clip->length)) {
            if (clip->length <= 0)
                ctx.error(lp, "a clip's length must be more than 0");
            else if (lastTime > clip->length)
                ctx.error(lp, "keys or events lie beyond the clip's length");
        }
    } else {
        // Without a length the clip ends at its last key or event, such as 1.5. If everything sits
        // at time 0 it gets 1, which keeps the length above 0 for clipTime.
        clip->length = lastTime > 0 ? lastTime : 1.0f;
    }
    if (ctx.errorCount() != before) return nullptr;
    return clip;
}

// The part after '#' picks one clip from the document's "clips" object: "props/door#open" loads
// "props/door" and takes "open". With no such part the whole document is the clip.
std::shared_ptr<const AnimationClip> AnimationClip::load(DataLoader& loader, std::string_view path,
                                                         std::vector<DataError>& errors) {
    std::string file(path);
    std::string inner;
    if (auto hash = file.find('#'); hash != std::string::npos) {
        inner = file.substr(hash + 1);
        file.resize(hash);
    }
    const json* doc = loader.document(file, errors);
    if (!doc) return nullptr;
    std::vector<RefFixup> fixups;
    LoadContext ctx(errors, fixups);
    ctx.file = file + ".json";
    if (inner.empty()) {
        // Names the clip after the last part of the path. Without a slash, rfind gives npos, and
        // adding 1 wraps to 0, so the whole path is the name.
        std::string name = file.substr(file.rfind('/') + 1);
        return read(*doc, JsonPointer(), ctx, name);
    }
    const json* clips = doc->is_object() && doc->contains("clips") ? &(*doc)["clips"] : nullptr;
    if (!clips || !clips->is_object() || !clips->contains(inner)) {
        ctx.error("/clips", "no clip named '" + inner + "'");
        return nullptr;
    }
    const JsonPointer root;
    // The pointer is rebuilt from the document's root, so errors show the full place, such as
    // /clips/open/length.
    return read((*clips)[inner], root.child("clips").child(inner), ctx, inner);
}

// Null clears the field and counts as success. An inline object is named after the field it stands
// in. On a failed read or load, out ends up null.
bool FieldCodec<std::shared_ptr<const AnimationClip>>::read(
    const json& j, const JsonPointer& p, LoadContext& ctx,
    std::shared_ptr<const AnimationClip>& out) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (j.is_object()) {
        out = AnimationClip::read(j, p, ctx, ctx.field);
        return out != nullptr;
    }
    if (!j.is_string()) {
        ctx.error(p, "expected a clip path or a clip object, found " + describeJsonType(j));
        return false;
    }
    DataLoader* loader = loaderFor(ctx);
    if (!loader) {
        ctx.error(p, "no data folder to load the clip from");
        return false;
    }
    // The clip file's errors are gathered apart and then reported again at this field, so that a
    // message shows both where the clip was asked for and what is wrong inside it.
    std::vector<DataError> inner;
    out = AnimationClip::load(*loader, j.get<std::string>(), inner);
    for (auto& e : inner) ctx.error(p, "in " + e.toString());
    return out != nullptr;
}

// Tells only the two JSON types apart; the contents of an inline clip are checked by read.
void FieldCodec<std::shared_ptr<const AnimationClip>>::schema(json& out) {
    out = {{"oneOf", json::array({{{"type", "string"}}, {{"type", "object"}}})}};
}

}  // namespace engine
