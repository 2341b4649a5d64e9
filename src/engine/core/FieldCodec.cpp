/*
 * Turns JSON values into C++ field values and writes the matching JSON Schemas. A reader checks
 * the value, reports a mistake through the LoadContext with the value's JSON pointer, and returns
 * false. References take two stages: the reader keeps the path and registers a fixup with the
 * address of the destination, and the fixup fills it once the object is resolved. Event lists work
 * the same way, and their arguments are converted in the fixup because the operation decides the
 * type. So true means well formed, not yet bound, and destinations must stay in place until the
 * fixups have run.
 */
#include "engine/core/FieldCodec.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/JsonPointer.h"
#include "engine/core/ObjectOperations.h"
#include "engine/core/Registry.h"

namespace engine {

std::string jsonPointerChild(const std::string& pointer, std::string_view key) {
    std::string out = pointer;
    JsonPointer::appendKey(out, key);
    return out;
}

// Pointer "/items" and index 2 give "/items/2". Digits need no escaping in a JSON pointer, so the
// index is appended directly.
std::string jsonPointerIndex(const std::string& pointer, std::size_t index) {
    return pointer + "/" + std::to_string(index);
}

// The words are made to follow "found " in the error messages. Signed and unsigned integers read
// the same, as the difference is only how the library stores them.
std::string describeJsonType(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        // Left for the library's other kinds, such as binary and discarded values.
        default:
            return "an unexpected value";
    }
}

namespace {

// Far beyond any position, size, speed or time a level uses; larger values only
// overflow the conversions to float and int and the physics behind them.
constexpr double kMaxMagnitude = 1e6;

// Empty when `j` is a usable number; otherwise what is wrong with it.
std::string numberProblem(const json& j) {
    if (!j.is_number()) return "expected a number, found " + describeJsonType(j);
    if (j.is_number_float()) {
        double d = j.get<double>();
        // This test must come before the range test: NaN compares false with any limit and would
        // pass there.
        if (!std::isfinite(d)) return "the number is not finite";
        if (std::fabs(d) > kMaxMagnitude) return "the number is out of range (at most 1e6)";
    } else if (j.is_number_unsigned()) {
        // Compared as unsigned, because 18446744073709551615 read as a signed value would be -1
        // and pass.
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxMagnitude))
            return "the number is out of range (at most 1e6)";
    } else if (std::llabs(j.get<std::int64_t>()) > static_cast<std::int64_t>(kMaxMagnitude)) {
        return "the number is out of range (at most 1e6)";
    }
    return {};
}

// Empty when `j` is an integer that fits an int.
std::string intProblem(const json& j) {
    // True for unsigned values as well. A number written as 3.0 is stored as a float and is
    // refused.
    if (!j.is_number_integer()) return "expected an integer, found " + describeJsonType(j);
    // Each storage kind is compared in its own type, and the unsigned one needs no lower bound.
    // 2147483647 passes, 2147483648 does not.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > INT32_MAX
                               : j.get<std::int64_t>() < INT32_MIN ||
                                     j.get<std::int64_t>() > INT32_MAX)
        return "integer out of range";
    return {};
}

}  // namespace

// `out` needs room for maxCount values. Places beyond a shorter array are left untouched, so the
// caller sets their defaults beforehand. A bad element ends the read with the earlier ones already
// written.
bool readNumbers(const json& j, const JsonPointer& p, LoadContext& ctx, std::size_t minCount,
                 std::size_t maxCount, float* out) {
    // Gives "3" for a fixed length and "2 to 3" for a range.
    auto count = [&] {
        return minCount == maxCount ? std::to_string(minCount)
                                    : std::to_string(minCount) + " to " + std::to_string(maxCount);
    };
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) {
        ctx.error(p, "expected an array of " + count() + " numbers, found " + describeJsonType(j));
        return false;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (std::string problem = numberProblem(j[i]); !problem.empty()) {
            ctx.error(p.index(i), problem);
            return false;
        }
        out[i] = static_cast<float>(j[i].get<double>());
    }
    return true;
}

void refSchema(json& out, std::string_view what) {
    // Null is allowed beside a path, as readRefPath takes it for an empty reference.
    out = {{"type", json::array({"string", "null"})},
           {"description", "path from the file's root to the " + std::string(what)}};
}

void eventListSchema(json& out) {
    // Mirrors the checks of readEventList: target and call are required, and other keys are
    // refused. The schema of arg is empty and so accepts any value, since the right type depends
    // on the operation and is checked by bindArgument.
    json entry = {{"type", "object"},
                  {"properties",
                   {{"target", {{"type", "string"}}},
                    {"component", {{"type", "string"}}},
                    {"call", {{"type", "string"}}},
                    {"arg", json::object()}}},
                  {"required", json::array({"target", "call"})},
                  {"additionalProperties", false}};
    out = {{"type", "array"}, {"items", entry}};
}

namespace {

// Converts the written argument to what the operation takes.
std::string bindArgument(const OperationInfo* op, ValueKind kind, const json& arg,
                         const PathResolver& resolve, Value& out) {
    // An empty return means `out` holds the value; otherwise `out` is untouched and the text says
    // what is wrong. A missing arg and a written null both arrive here as null and mean the same.
    const bool absent = arg.is_null();
    // `op` may be null, so the message has a general word to fall back on.
    auto wrong = [&](const char* expected) {
        return std::string("argument of '") + (op ? op->name : "operation") + "' must be " +
               expected + ", found " + describeJsonType(arg);
    };
    switch (kind) {
        case ValueKind::None:
            if (!absent) return wrong("absent");
            out = std::monostate{};
            return {};
        case ValueKind::Bool:
            if (!arg.is_boolean()) return wrong("a boolean");
            out = arg.get<bool>();
            return {};
        case ValueKind::Int:
            // An enumeration is written by name and passed on as its position in enumNames: with
            // the names A, B and C, "C" gives 2. A number is refused here.
            if (op && !op->enumNames.empty()) {
                if (arg.is_string())
                    for (std::size_t i = 0; i < op->enumNames.size(); ++i)
                        if (op->enumNames[i] == arg.get<std::string>()) {
                            out = static_cast<int>(i);
                            return {};
                        }
                return wrong("an enumeration value name");
            }
            if (!intProblem(arg).empty()) return wrong("an integer");
            out = static_cast<int>(arg.get<std::int64_t>());
            return {};
        case ValueKind::Float:
            if (!numberProblem(arg).empty()) return wrong("a finite number of at most 1e6");
            out = static_cast<float>(arg.get<double>());
            return {};
        case ValueKind::String:
            if (!arg.is_string()) return wrong("a string");
            out = arg.get<std::string>();
            return {};
        case ValueKind::Vector:
            if (!arg.is_array() || arg.size() < 2 || arg.size() > 3) return wrong("2 or 3 numbers");
            // Checked in full before the vector is built, so a bad number leaves `out` unchanged.
            for (auto& n : arg)
                if (!numberProblem(n).empty()) return wrong("2 or 3 finite numbers");
            out = Vec3{static_cast<float>(arg[0].get<double>()),
                       static_cast<float>(arg[1].get<double>()),
                       arg.size() > 2 ? static_cast<float>(arg[2].get<double>()) : 0.0f};
            return {};
        case ValueKind::ObjectRef:
        case ValueKind::ComponentRef: {
            if (absent) {
                // Even an empty reference keeps its kind, so the value holds the type of Ref that
                // the operation's argument kind calls for.
                out = kind == ValueKind::ObjectRef ? Value(Ref<Object>()) : Value(Ref<Component>());
                return {};
            }
            if (!arg.is_string()) return wrong("an object path");
            // Needs the resolver that the fixup receives, which is why arguments are not bound
            // while the JSON is being read.
            Object* o = resolve(arg.get<std::string>());
            if (!o) return "argument path '" + arg.get<std::string>() + "' resolves to nothing";
            if (kind == ValueKind::ObjectRef) {
                out = Ref<Object>(o);
                return {};
            }
            // Without an operation or its picker the wanted type is unknown, and that is reported
            // like a missing component.
            Component* c = op && op->pickComponent ? op->pickComponent(*o) : nullptr;
            if (!c)
                return "argument object '" + o->path() + "' has no component of the wanted type";
            out = Ref<Component>(c);
            return {};
        }
    }
    // Every case above returns, so only a kind without a case gets here.
    return "unsupported argument";
}

}  // namespace

// Goes on after a bad entry, so that one load reports the mistakes of the whole list. Even after
// true, an operation or argument can still fail in its fixup. The old entries are replaced, but
// listeners added at run time stay.
bool readEventList(const json& j, const JsonPointer& p, LoadContext& ctx, EventList& out) {
    if (!j.is_array()) {
        ctx.error(p, "expected an array of calls, found " + describeJsonType(j));
        return false;
    }
    out.entries.clear();
    // Sized once, because each fixup keeps a pointer to its slot and growing the vector would
    // leave it dangling. A refused entry keeps an empty slot, which EventList::invoke skips for
    // want of a target.
    out.entries.resize(j.size());
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const json& e = j[i];
        const JsonPointer ep = p.index(i);
        if (!e.is_object()) {
            ctx.error(ep, "expected a call object, found " + describeJsonType(e));
            ok = false;
            continue;
        }
        // Collects the problems of the whole entry: one with an unknown field and no target
        // reports both.
        bool entryOk = true;
        for (auto& [key, v] : e.items())
            if (key != "target" && key != "component" && key != "call" && key != "arg") {
                ctx.error(ep.child(key), "unknown field '" + key + "'");
                entryOk = false;
            }
        // contains must come first, as operator[] on a const object requires the key to exist.
        if (!e.contains("target") || !e["target"].is_string()) {
            ctx.error(ep.child("target"), "expected the target object's path");
            entryOk = false;
        }
        if (!e.contains("call") || !e["call"].is_string()) {
            ctx.error(ep.child("call"), "expected the operation's name");
            entryOk = false;
        }
        // Stays null when the entry names no component, which leaves the choice of receiver to
        // ObjectOperations::resolve.
        const ComponentType* wanted = nullptr;
        if (e.contains("component")) {
            if (!e["component"].is_string() ||
                !(wanted = Registry::instance().find(e["component"].get<std::string>()))) {
                ctx.error(ep.child("component"), "unknown component type");
                entryOk = false;
            }
        }
        if (!entryOk) {
            ok = false;
            continue;
        }
        EventEntry* slot = &out.entries[i];
        slot->operation = e["call"].get<std::string>();
        slot->componentType = wanted ? wanted->name : "";
        // A missing arg becomes null. The fixup holds its own copy, so it does not depend on the
        // parsed JSON outliving this call.
        json arg = e.value("arg", json());
        ctx.addFixup(
            e["target"].get<std::string>(), ep.child("target"),
            [slot, wanted, arg](Object* target, const PathResolver& resolve) -> std::string {
                slot->target = target;
                const std::string& name = slot->operation;
                if (wanted) {
                    for (Component* c : target->components()) {
                        // The first component of the wanted type settles the entry: if the type
                        // lacks the operation, that is an error and no later component is tried.
                        if (!wanted->isInstance(*c)) continue;
                        const OperationInfo* op = wanted->operation(name);
                        if (!op)
                            return "component " + wanted->name + " has no operation '" + name + "'";
                        slot->component = c;
                        return bindArgument(op, op->arg, arg, resolve, slot->argument);
                    }
                    return "object '" + target->path() + "' has no " + wanted->name + " component";
                }
                OperationTarget t = ObjectOperations::resolve(*target, name);
                if (!t) return "object '" + target->path() + "' has no operation '" + name + "'";
                // invoke reads these two fields to choose between an operation on the object and
                // one on the component.
                slot->objectOperation = t.objectOperation;
                slot->component = t.component;
                return bindArgument(t.operation, t.arg, arg, resolve, slot->argument);
            });
    }
    return ok;
}

// The plain codecs.

bool FieldCodec<bool>::read(const json& j, const JsonPointer& p, LoadContext& ctx, bool& out) {
    // The numbers 0 and 1 are not taken as booleans.
    if (!j.is_boolean()) {
        ctx.error(p, "expected a boolean, found " + describeJsonType(j));
        return false;
    }
    out = j.get<bool>();
    return true;
}
void FieldCodec<bool>::schema(json& out) { out = {{"type", "boolean"}}; }

bool FieldCodec<int>::read(const json& j, const JsonPointer& p, LoadContext& ctx, int& out) {
    // The whole int range is open here; the 1e6 limit applies to floating-point fields and vectors
    // only.
    if (std::string problem = intProblem(j); !problem.empty()) {
        ctx.error(p, problem);
        return false;
    }
    out = static_cast<int>(j.get<std::int64_t>());
    return true;
}
void FieldCodec<int>::schema(json& out) { out = {{"type", "integer"}}; }

bool FieldCodec<float>::read(const json& j, const JsonPointer& p, LoadContext& ctx, float& out) {
    // Integers are accepted too: 3 reads as 3.0f.
    if (std::string problem = numberProblem(j); !problem.empty()) {
        ctx.error(p, problem);
        return false;
    }
    out = static_cast<float>(j.get<double>());
    return true;
}
void FieldCodec<float>::schema(json& out) { out = {{"type", "number"}}; }

bool FieldCodec<std::string>::read(const json& j, const JsonPointer& p, LoadContext& ctx,
                                   std::string& out) {
    if (!j.is_string()) {
        ctx.error(p, "expected a string, found " + describeJsonType(j));
        return false;
    }
    out = j.get<std::string>();
    return true;
}
void FieldCodec<std::string>::schema(json& out) { out = {{"type", "string"}}; }

namespace {
// Equal limits fix the length, so 2 and 2 describe exactly a pair.
json numbersSchema(int minItems, int maxItems) {
    return {{"type", "array"},
            {"items", {{"type", "number"}}},
            {"minItems", minItems},
            {"maxItems", maxItems}};
}
}  // namespace

bool FieldCodec<Vec2>::read(const json& j, const JsonPointer& p, LoadContext& ctx, Vec2& out) {
    float v[2] = {0, 0};
    if (!readNumbers(j, p, ctx, 2, 2, v)) return false;
    out = {v[0], v[1]};
    return true;
}
void FieldCodec<Vec2>::schema(json& out) { out = numbersSchema(2, 2); }

bool FieldCodec<Vec3>::read(const json& j, const JsonPointer& p, LoadContext& ctx, Vec3& out) {
    // The zeros serve as the default for z: [1, 2] reads as (1, 2, 0).
    float v[3] = {0, 0, 0};
    if (!readNumbers(j, p, ctx, 2, 3, v)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}
void FieldCodec<Vec3>::schema(json& out) { out = numbersSchema(2, 3); }

bool FieldCodec<Quat>::read(const json& j, const JsonPointer& p, LoadContext& ctx, Quat& out) {
    float v[3] = {0, 0, 0};
    // All three angles are required, unlike a Vec3, whose last number may be left out.
    if (!readNumbers(j, p, ctx, 3, 3, v)) return false;
    out = Quat::euler(v[0], v[1], v[2]);
    return true;
}
void FieldCodec<Quat>::schema(json& out) { out = numbersSchema(3, 3); }

bool FieldCodec<Color>::read(const json& j, const JsonPointer& p, LoadContext& ctx, Color& out) {
    // A string that does not parse falls through to the same error as a value of another type, and
    // `out` keeps its old value.
    if (j.is_string())
        if (auto c = Color::parse(j.get<std::string>())) {
            out = *c;
            return true;
        }
    ctx.error(p, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + describeJsonType(j));
    return false;
}
void FieldCodec<Color>::schema(json& out) {
    // Anchored at both ends: six hex digits, or eight with the alpha pair, and nothing around
    // them.
    out = {{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}};
}

bool FieldCodec<EventList>::read(const json& j, const JsonPointer& p, LoadContext& ctx,
                                 EventList& out) {
    return readEventList(j, p, ctx, out);
}
void FieldCodec<EventList>::schema(json& out) { eventListSchema(out); }

bool FieldCodec<Ref<Object>>::read(const json& j, const JsonPointer& p, LoadContext& ctx,
                                   Ref<Object>& out) {
    std::string path;
    switch (codec::readRefPath(j, p, ctx, path)) {
        case codec::RefPath::Null:
            // Null names no object, so it is settled at once without a fixup.
            out.reset();
            return true;
        case codec::RefPath::Bad:
            return false;
        case codec::RefPath::Path:
            break;
    }
    // The fixup writes through this address, so the field must not move or be destroyed before the
    // load resolves its references.
    Ref<Object>* slot = &out;
    ctx.addFixup(path, p, [slot](Object* target, const PathResolver&) {
        *slot = target;
        // An empty string tells the load that the binding succeeded.
        return std::string();
    });
    return true;
}
void FieldCodec<Ref<Object>>::schema(json& out) { refSchema(out, "object"); }

// The helpers of the generic codecs.

namespace codec {

bool readEnum(const json& j, const JsonPointer& p, LoadContext& ctx, const EnumTable& table,
              int& out) {
    // Names must match exactly, case included. The result is the number paired with the name, not
    // its position in the table: a name listed first with the value 4 gives 4. On failure `out` is
    // untouched.
    if (j.is_string()) {
        const auto& name = j.get_ref<const std::string&>();
        for (auto& [v, n] : table)
            if (n == name) {
                out = v;
                return true;
            }
    }
    // With the names Low and High, a value "Mid" reports: unknown enumeration value 'Mid'
    // (expected one of Low, High).
    std::string expected;
    for (auto& [v, n] : table) expected += (expected.empty() ? "" : ", ") + std::string(n);
    std::string found = j.is_string() ? "'" + j.get<std::string>() + "'" : describeJsonType(j);
    ctx.error(p, "unknown enumeration value " + found + " (expected one of " + expected + ")");
    return false;
}

void enumSchema(json& out, const EnumTable& table) {
    json names = json::array();
    // Taken from the same table that readEnum searches, so the schema and the reader accept the
    // same names.
    for (auto& [v, n] : table) names.push_back(std::string(n));
    out = {{"type", "string"}, {"enum", names}};
}

// `length` is set on success only. An empty array succeeds with 0.
bool arrayLength(const json& j, const JsonPointer& p, LoadContext& ctx, std::size_t& length) {
    if (!j.is_array()) {
        ctx.error(p, "expected an array, found " + describeJsonType(j));
        return false;
    }
    length = j.size();
    return true;
}

// The index must be below the length that arrayLength gave, as this operator[] does not check it.
// Being compiled here, it lets the header's templates do with the JSON library's forward
// declarations.
const json& element(const json& j, std::size_t index) { return j[index]; }

void arraySchema(json& out, SchemaFn items) {
    json itemSchema;
    // Calls the element codec's own schema function, so a vector of vectors nests one array schema
    // in another.
    items(itemSchema);
    out = {{"type", "array"}, {"items", itemSchema}};
}

// `path` is set only when the result is Path. Bad has already been reported, so the caller just
// returns false.
RefPath readRefPath(const json& j, const JsonPointer& p, LoadContext& ctx, std::string& path) {
    if (j.is_null()) return RefPath::Null;
    if (!j.is_string()) {
        ctx.error(p, "expected an object path, found " + describeJsonType(j));
        return RefPath::Bad;
    }
    path = j.get<std::string>();
    return RefPath::Path;
}

// `pick` and `assign` know the component type, while the slot is untyped here. `assign` casts the
// slot back, so it must match the reference type the slot really has, and the slot must outlive
// the fixup.
void addComponentFixup(LoadContext& ctx, const std::string& path, const JsonPointer& p,
                       Component* (*pick)(Object&), void (*assign)(void* slot, Component*),
                       void* slot) {
    ctx.addFixup(path, p, [pick, assign, slot](Object* target, const PathResolver&) {
        Component* c = pick(*target);
        // The object exists but lacks the component: the slot keeps its old value and the text
        // goes back as the error.
        if (!c) return "object '" + target->path() + "' has no component of the wanted type";
        assign(slot, c);
        return std::string();
    });
}

}  // namespace codec

}  // namespace engine
