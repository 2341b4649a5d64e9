#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/util/EnumNames.h"
#include "engine/core/EventList.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace engine {

using json = nlohmann::json;

class Component;

std::string jsonPointerChild(const std::string& pointer, std::string_view key);
std::string jsonPointerIndex(const std::string& pointer, std::size_t index);
std::string describeJsonType(const json& j);
// Reads an event list from data; the targets are bound when the load resolves references.
bool readEventList(const json& j, const std::string& pointer, LoadContext& ctx, EventList& out);
json eventListSchema();
json refSchema(std::string_view what);

// Specialised (through PH_STRUCT_DECLARE) for plain records that data fills field by field.
template <class S>
struct StructFields;

template <class S>
concept DescribedStruct = requires {
    StructFields<S>::isDescribed;
};

template <class S>
class StructBuilder;

// Reads one field's JSON into its C++ value, reporting mistakes with the JSON pointer.
template <class M, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(M) == 0, "no data codec for this field type");
};

template <>
struct FieldCodec<bool> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, bool& out) {
        if (!j.is_boolean()) {
            ctx.error(p, "expected a boolean, found " + describeJsonType(j));
            return false;
        }
        out = j.get<bool>();
        return true;
    }
    static json schema() { return {{"type", "boolean"}}; }
};

template <>
struct FieldCodec<int> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, int& out) {
        if (j.is_number_integer()) {
            auto v = j.get<long long>();
            if (v < INT32_MIN || v > INT32_MAX) {
                ctx.error(p, "integer out of range");
                return false;
            }
            out = static_cast<int>(v);
            return true;
        }
        ctx.error(p, "expected an integer, found " + describeJsonType(j));
        return false;
    }
    static json schema() { return {{"type", "integer"}}; }
};

template <>
struct FieldCodec<float> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, float& out) {
        if (!j.is_number()) {
            ctx.error(p, "expected a number, found " + describeJsonType(j));
            return false;
        }
        out = j.get<float>();
        return true;
    }
    static json schema() { return {{"type", "number"}}; }
};

template <>
struct FieldCodec<std::string> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, std::string& out) {
        if (!j.is_string()) {
            ctx.error(p, "expected a string, found " + describeJsonType(j));
            return false;
        }
        out = j.get<std::string>();
        return true;
    }
    static json schema() { return {{"type", "string"}}; }
};

bool readNumbers(const json& j, const std::string& p, LoadContext& ctx, std::size_t minCount,
                 std::size_t maxCount, float* out);

template <>
struct FieldCodec<Vec2> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, Vec2& out) {
        float v[2] = {0, 0};
        if (!readNumbers(j, p, ctx, 2, 2, v)) return false;
        out = {v[0], v[1]};
        return true;
    }
    static json schema() {
        return {
            {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}};
    }
};

template <>
struct FieldCodec<Vec3> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, Vec3& out) {
        float v[3] = {0, 0, 0};
        if (!readNumbers(j, p, ctx, 2, 3, v)) return false;
        out = {v[0], v[1], v[2]};
        return true;
    }
    static json schema() {
        return {
            {"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 3}};
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, Quat& out) {
        float v[3] = {0, 0, 0};
        if (!readNumbers(j, p, ctx, 3, 3, v)) return false;
        out = Quat::euler(v[0], v[1], v[2]);
        return true;
    }
    static json schema() { return FieldCodec<Vec3>::schema(); }
};

template <>
struct FieldCodec<Color> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, Color& out) {
        if (j.is_string())
            if (auto c = Color::parse(j.get<std::string>())) {
                out = *c;
                return true;
            }
        ctx.error(p,
                  "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + describeJsonType(j));
        return false;
    }
    static json schema() {
        return {{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}};
    }
};

template <NamedEnum E>
struct FieldCodec<E> {
    static std::string expected() {
        std::string s;
        for (auto& [v, n] : EnumNames<E>::values) s += (s.empty() ? "" : ", ") + std::string(n);
        return s;
    }
    static bool read(const json& j, const std::string& p, LoadContext& ctx, E& out) {
        if (j.is_string())
            if (auto v = enumFromName<E>(j.get<std::string>())) {
                out = *v;
                return true;
            }
        std::string found = j.is_string() ? "'" + j.get<std::string>() + "'" : describeJsonType(j);
        ctx.error(p,
                  "unknown enumeration value " + found + " (expected one of " + expected() + ")");
        return false;
    }
    static json schema() {
        json names = json::array();
        for (auto& [v, n] : EnumNames<E>::values) names.push_back(std::string(n));
        return {{"type", "string"}, {"enum", names}};
    }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, std::vector<X>& out) {
        if (!j.is_array()) {
            ctx.error(p, "expected an array, found " + describeJsonType(j));
            return false;
        }
        // Sized once so that references fixed up later keep pointing at live elements.
        out.clear();
        out.resize(j.size());
        bool ok = true;
        for (std::size_t i = 0; i < j.size(); ++i)
            ok = FieldCodec<X>::read(j[i], jsonPointerIndex(p, i), ctx, out[i]) && ok;
        return ok;
    }
    static json schema() { return {{"type", "array"}, {"items", FieldCodec<X>::schema()}}; }
};

template <>
struct FieldCodec<Ref<Object>> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, Ref<Object>& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) {
            ctx.error(p, "expected an object path, found " + describeJsonType(j));
            return false;
        }
        Ref<Object>* slot = &out;
        ctx.addFixup(j.get<std::string>(), p, [slot](Object* target, const PathResolver&) {
            *slot = target;
            return std::string();
        });
        return true;
    }
    static json schema() { return refSchema("object"); }
};

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, Ref<C>& out) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        if (!j.is_string()) {
            ctx.error(p, "expected an object path, found " + describeJsonType(j));
            return false;
        }
        Ref<C>* slot = &out;
        ctx.addFixup(j.get<std::string>(), p, [slot](Object* target, const PathResolver&) {
            C* c = target->getComponent<C>();
            if (!c) return "object '" + target->path() + "' has no component of the wanted type";
            *slot = c;
            return std::string();
        });
        return true;
    }
    static json schema() { return refSchema("component"); }
};

template <>
struct FieldCodec<EventList> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, EventList& out) {
        return readEventList(j, p, ctx, out);
    }
    static json schema() { return eventListSchema(); }
};

template <DescribedStruct S>
struct FieldCodec<S> {
    static bool read(const json& j, const std::string& p, LoadContext& ctx, S& out);
    static json schema();
};

}  // namespace engine
