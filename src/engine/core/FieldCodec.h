#pragma once

#include <nlohmann/json_fwd.hpp>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/EventList.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/util/EnumNames.h"

namespace engine {

using json = nlohmann::json;

class Component;

// The same pointers spelled out at once, for places reported outside the field readers.
std::string jsonPointerChild(const std::string& pointer, std::string_view key);
std::string jsonPointerIndex(const std::string& pointer, std::size_t index);
std::string describeJsonType(const json& j);

// Writes a field type's JSON Schema into `out`. Codecs write through a reference so that
// this header needs only the JSON library's declarations.
using SchemaFn = void (*)(json& out);

// Reads an event list from data; the targets are bound when the load resolves references.
bool readEventList(const json& j, const JsonPointer& pointer, LoadContext& ctx, EventList& out);
void eventListSchema(json& out);
void refSchema(json& out, std::string_view what);
bool readNumbers(const json& j, const JsonPointer& p, LoadContext& ctx, std::size_t minCount,
                 std::size_t maxCount, float* out);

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
// The codecs of plain types are compiled once, in FieldCodec.cpp; the generic ones below
// hand every JSON operation to the same compiled helpers.
template <class M, class Enable = void>
struct FieldCodec {
    static_assert(sizeof(M) == 0, "no data codec for this field type");
};

#define PH_PLAIN_FIELD_CODEC(T)                                                            \
    template <>                                                                            \
    struct FieldCodec<T> {                                                                 \
        static bool read(const json& j, const JsonPointer& p, LoadContext& ctx, T& out); \
        static void schema(json& out);                                                     \
    }
PH_PLAIN_FIELD_CODEC(bool);
PH_PLAIN_FIELD_CODEC(int);
PH_PLAIN_FIELD_CODEC(float);
PH_PLAIN_FIELD_CODEC(std::string);
PH_PLAIN_FIELD_CODEC(Vec2);
PH_PLAIN_FIELD_CODEC(Vec3);
PH_PLAIN_FIELD_CODEC(Quat);  // Euler angles in degrees
PH_PLAIN_FIELD_CODEC(Color);
PH_PLAIN_FIELD_CODEC(EventList);
PH_PLAIN_FIELD_CODEC(Ref<Object>);
#undef PH_PLAIN_FIELD_CODEC

namespace codec {

using EnumTable = std::vector<std::pair<int, std::string_view>>;

template <NamedEnum E>
const EnumTable& enumTable() {
    static const EnumTable table = [] {
        EnumTable t;
        for (auto& [v, n] : EnumNames<E>::values) t.emplace_back(static_cast<int>(v), n);
        return t;
    }();
    return table;
}
bool readEnum(const json& j, const JsonPointer& p, LoadContext& ctx, const EnumTable& table,
              int& out);
void enumSchema(json& out, const EnumTable& table);

// Checks for an array and gives its length; element(j, i) is its i-th value.
bool arrayLength(const json& j, const JsonPointer& p, LoadContext& ctx, std::size_t& length);
const json& element(const json& j, std::size_t index);
void arraySchema(json& out, SchemaFn items);

enum class RefPath { Null, Path, Bad };
RefPath readRefPath(const json& j, const JsonPointer& p, LoadContext& ctx, std::string& path);
// Binds a component reference once the object is resolved; `pick` finds the wanted component.
void addComponentFixup(LoadContext& ctx, const std::string& path, const JsonPointer& p,
                       Component* (*pick)(Object&), void (*assign)(void* slot, Component*),
                       void* slot);

}  // namespace codec

template <NamedEnum E>
struct FieldCodec<E> {
    static bool read(const json& j, const JsonPointer& p, LoadContext& ctx, E& out) {
        int v = 0;
        if (!codec::readEnum(j, p, ctx, codec::enumTable<E>(), v)) return false;
        out = static_cast<E>(v);
        return true;
    }
    static void schema(json& out) { codec::enumSchema(out, codec::enumTable<E>()); }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static bool read(const json& j, const JsonPointer& p, LoadContext& ctx, std::vector<X>& out) {
        std::size_t n = 0;
        if (!codec::arrayLength(j, p, ctx, n)) return false;
        // Sized once so that references fixed up later keep pointing at live elements.
        out.clear();
        out.resize(n);
        bool ok = true;
        for (std::size_t i = 0; i < n; ++i)
            ok = FieldCodec<X>::read(codec::element(j, i), p.index(i), ctx, out[i]) &&
                 ok;
        return ok;
    }
    static void schema(json& out) { codec::arraySchema(out, &FieldCodec<X>::schema); }
};

// Its elements are not addressable, so each is read into a plain bool first.
template <>
struct FieldCodec<std::vector<bool>> {
    static bool read(const json& j, const JsonPointer& p, LoadContext& ctx, std::vector<bool>& out) {
        std::size_t n = 0;
        if (!codec::arrayLength(j, p, ctx, n)) return false;
        out.assign(n, false);
        bool ok = true;
        for (std::size_t i = 0; i < n; ++i) {
            bool value = false;
            ok = FieldCodec<bool>::read(codec::element(j, i), p.index(i), ctx, value) && ok;
            out[i] = value;
        }
        return ok;
    }
    static void schema(json& out) { codec::arraySchema(out, &FieldCodec<bool>::schema); }
};

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool read(const json& j, const JsonPointer& p, LoadContext& ctx, Ref<C>& out) {
        std::string path;
        switch (codec::readRefPath(j, p, ctx, path)) {
            case codec::RefPath::Null:
                out.reset();
                return true;
            case codec::RefPath::Bad:
                return false;
            case codec::RefPath::Path:
                break;
        }
        codec::addComponentFixup(
            ctx, path, p, [](Object& o) -> Component* { return o.getComponent<C>(); },
            [](void* slot, Component* c) { *static_cast<Ref<C>*>(slot) = static_cast<C*>(c); },
            &out);
        return true;
    }
    static void schema(json& out) { refSchema(out, "component"); }
};

// Through the Enable slot rather than a constrained specialisation, so that clang 14 (the
// fuzz build) matches the member definitions in Registry.h.
template <class S>
struct FieldCodec<S, std::enable_if_t<DescribedStruct<S>>> {
    static bool read(const json& j, const JsonPointer& p, LoadContext& ctx, S& out);
    static void schema(json& out);
};

}  // namespace engine
