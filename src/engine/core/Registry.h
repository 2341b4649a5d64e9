#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Value.h"

namespace engine {

// A field that data may set on an owner (a component, or a record inside one).
template <class Owner>
struct FieldEntry {
    std::string name;
    json schema;
    std::function<bool(Owner&, const json&, const std::string&, LoadContext&)> set;
    // For arrays: the current length, so parallel arrays can be checked.
    std::function<std::optional<std::size_t>(const Owner&)> length;
};

template <class Owner, class Target>
class FieldListBuilder {
public:
    explicit FieldListBuilder(std::vector<FieldEntry<Owner>>& fields) : fields_(fields) {}

    template <class M>
    void field(std::string name, M Target::*member) {
        FieldEntry<Owner> e;
        e.name = name;
        e.schema = FieldCodec<M>::schema();
        e.set = [member](Owner& o, const json& j, const std::string& p, LoadContext& ctx) {
            return FieldCodec<M>::read(j, p, ctx, static_cast<Target&>(o).*member);
        };
        if constexpr (requires(M m) {
                          m.size();
                          m.begin();
                      } &&
                      !std::is_same_v<M, std::string>)
            e.length = [member](const Owner& o) -> std::optional<std::size_t> {
                return (static_cast<const Target&>(o).*member).size();
            };
        fields_.push_back(std::move(e));
    }

    // A field with its own reader, for values that need more than a plain assignment.
    void field(std::string name, json schema,
               std::function<bool(Target&, const json&, const std::string&, LoadContext&)> set) {
        FieldEntry<Owner> e;
        e.name = std::move(name);
        e.schema = std::move(schema);
        e.set = [set = std::move(set)](Owner& o, const json& j, const std::string& p,
                                       LoadContext& ctx) {
            return set(static_cast<Target&>(o), j, p, ctx);
        };
        fields_.push_back(std::move(e));
    }

private:
    std::vector<FieldEntry<Owner>>& fields_;
};

template <class S>
class StructBuilder : public FieldListBuilder<S, S> {
public:
    explicit StructBuilder(std::vector<FieldEntry<S>>& f) : FieldListBuilder<S, S>(f) {}
};

template <class S>
const std::vector<FieldEntry<S>>& structFieldList() {
    static const std::vector<FieldEntry<S>> fields = [] {
        std::vector<FieldEntry<S>> f;
        StructBuilder<S> b(f);
        StructFields<S>::describe(b);
        return f;
    }();
    return fields;
}

template <DescribedStruct S>
bool FieldCodec<S>::read(const json& j, const std::string& p, LoadContext& ctx, S& out) {
    if (!j.is_object()) {
        ctx.error(p, "expected an object, found " + describeJsonType(j));
        return false;
    }
    const auto& fields = structFieldList<S>();
    bool ok = true;
    for (auto& [key, value] : j.items()) {
        auto it =
            std::find_if(fields.begin(), fields.end(), [&](auto& f) { return f.name == key; });
        if (it == fields.end()) {
            ctx.error(jsonPointerChild(p, key), "unknown field '" + key + "'");
            ok = false;
            continue;
        }
        ok = it->set(out, value, jsonPointerChild(p, key), ctx) && ok;
    }
    return ok;
}

template <DescribedStruct S>
json FieldCodec<S>::schema() {
    json props = json::object();
    for (auto& f : structFieldList<S>()) props[f.name] = f.schema;
    return {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
}

// An operation that data may call by name (bound event lists, delayed calls).
struct OperationInfo {
    std::string name;
    ValueKind arg = ValueKind::None;
    // For enumeration arguments: the value names data may write (stored as Int).
    std::vector<std::string> enumNames;
    std::function<void(Component&, const Value&)> call;
    // For component arguments: picks the wanted component from an object.
    std::function<Component*(Object&)> pickComponent;
};

class ComponentType {
public:
    std::string name;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::vector<FieldEntry<Component>> fields;
    std::vector<OperationInfo> operations;
    std::vector<std::vector<std::string>> parallelArrays;
    // Rules across fields, checked once a load has set them: a field name and a
    // test that answers a message when the component breaks the rule.
    struct Rule {
        std::string field;
        std::function<std::string(const Component&)> test;
    };
    std::vector<Rule> rules;
    std::vector<const ComponentType*> bases;
    std::function<bool(const Component&)> isInstance;

    const FieldEntry<Component>* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;
    bool isA(const ComponentType& other) const;
};

namespace detail {
template <class A>
struct OpArg;
template <>
struct OpArg<void> {
    static constexpr ValueKind kind = ValueKind::None;
};
template <>
struct OpArg<bool> {
    static constexpr ValueKind kind = ValueKind::Bool;
    static bool get(const Value& v) { return std::get<bool>(v); }
};
template <>
struct OpArg<int> {
    static constexpr ValueKind kind = ValueKind::Int;
    static int get(const Value& v) { return std::get<int>(v); }
};
template <>
struct OpArg<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static float get(const Value& v) { return std::get<float>(v); }
};
template <>
struct OpArg<std::string> {
    static constexpr ValueKind kind = ValueKind::String;
    static std::string get(const Value& v) { return std::get<std::string>(v); }
};
template <>
struct OpArg<Vec3> {
    static constexpr ValueKind kind = ValueKind::Vector;
    static Vec3 get(const Value& v) { return std::get<Vec3>(v); }
};
template <>
struct OpArg<Object*> {
    static constexpr ValueKind kind = ValueKind::ObjectRef;
    static Object* get(const Value& v) { return std::get<Ref<Object>>(v).get(); }
};
template <NamedEnum E>
struct OpArg<E> {
    static constexpr ValueKind kind = ValueKind::Int;
    static E get(const Value& v) { return static_cast<E>(std::get<int>(v)); }
};
template <class C>
requires(std::is_base_of_v<Component, C>) struct OpArg<C*> {
    static constexpr ValueKind kind = ValueKind::ComponentRef;
    static C* get(const Value& v) { return dynamic_cast<C*>(std::get<Ref<Component>>(v).get()); }
};
template <class A>
using Plain = std::remove_cvref_t<A>;
}  // namespace detail

template <class T>
class TypeBuilder : public FieldListBuilder<Component, T> {
public:
    TypeBuilder(ComponentType& type, class Registry& registry)
        : FieldListBuilder<Component, T>(type.fields), type_(type), registry_(registry) {}

    template <class R>
    void op(std::string name, R (T::*fn)()) {
        OperationInfo info;
        info.name = std::move(name);
        info.call = [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); };
        type_.operations.push_back(std::move(info));
    }
    template <class R, class A>
    void op(std::string name, R (T::*fn)(A)) {
        using P = detail::Plain<A>;
        OperationInfo info;
        info.name = std::move(name);
        info.arg = detail::OpArg<P>::kind;
        info.call = [fn](Component& c, const Value& v) {
            (static_cast<T&>(c).*fn)(detail::OpArg<P>::get(v));
        };
        if constexpr (NamedEnum<P>)
            for (auto& [v, n] : EnumNames<P>::values) info.enumNames.emplace_back(n);
        if constexpr (std::is_pointer_v<P> && !std::is_same_v<P, Object*>)
            info.pickComponent = [](Object& o) -> Component* {
                return o.getComponent<std::remove_pointer_t<P>>();
            };
        type_.operations.push_back(std::move(info));
    }

    // Arrays matched by index: data must give them the same length.
    void parallel(std::vector<std::string> fieldNames) {
        type_.parallelArrays.push_back(std::move(fieldNames));
    }

    // A rule the loaded values must keep; test answers an error message, or empty when
    // they keep it. The error points at field.
    void rule(std::string field, std::function<std::string(const T&)> test) {
        type_.rules.push_back({std::move(field), [test = std::move(test)](const Component& c) {
                                   return test(static_cast<const T&>(c));
                               }});
    }

    // Takes over the fields and operations of a registered base class.
    template <class Base>
    void inherit();

private:
    ComponentType& type_;
    class Registry& registry_;
};

// Every component type with its fields and operations, declared next to each class.
class Registry {
public:
    static Registry& instance();

    template <class T>
    static bool declare(const char* name, void (*describe)(TypeBuilder<T>&)) {
        declarations().push_back({name, typeid(T), [describe](Registry& r, ComponentType& type) {
                                      type.cppType = typeid(T);
                                      if constexpr (!std::is_abstract_v<T>)
                                          type.create = [] { return std::make_unique<T>(); };
                                      type.isInstance = [](const Component& c) {
                                          return dynamic_cast<const T*>(&c) != nullptr;
                                      };
                                      TypeBuilder<T> b(type, r);
                                      describe(b);
                                  }});
        return true;
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* find(std::type_index type) const;
    template <class T>
    const ComponentType* typeOf() const {
        return find(typeid(T));
    }
    // The registered type of a live component: its exact class, else its nearest registered base.
    const ComponentType* typeOf(const Component& component) const;
    std::vector<const ComponentType*> all() const;
    json exportSchema() const;
    // Builds a component of a registered type, or null for an unknown or abstract one.
    std::unique_ptr<Component> create(const ComponentType& type) const;

    const ComponentType& built(std::type_index type);

private:
    struct Declaration {
        std::string name;
        std::type_index type;
        std::function<void(Registry&, ComponentType&)> build;
    };
    static std::vector<Declaration>& declarations();
    Registry() = default;
    void buildAll();

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
    std::map<std::type_index, ComponentType*> byType_;
    std::map<std::type_index, bool> building_;
};

template <class T>
template <class Base>
void TypeBuilder<T>::inherit() {
    const ComponentType& base = registry_.built(typeid(Base));
    for (auto& f : base.fields) type_.fields.push_back(f);
    for (auto& o : base.operations) type_.operations.push_back(o);
    for (auto& pa : base.parallelArrays) type_.parallelArrays.push_back(pa);
    for (auto& r : base.rules) type_.rules.push_back(r);
    type_.bases.push_back(&base);
    for (auto* b : base.bases) type_.bases.push_back(b);
}

}  // namespace engine

// Declares a component type; the block that follows describes its fields and operations:
//   PH_COMPONENT(PinHandler) { t.field("openPosition", &PinHandler::openPosition); }
#define PH_COMPONENT(Type)                                             \
    static void ph_describe_##Type(::engine::TypeBuilder<Type>& t);    \
    [[maybe_unused]] static const bool ph_registered_##Type =          \
        ::engine::Registry::declare<Type>(#Type, &ph_describe_##Type); \
    static void ph_describe_##Type([[maybe_unused]] ::engine::TypeBuilder<Type>& t)

// In a header, after the record: lets data fill it field by field.
#define PH_STRUCT_DECLARE(S)                                 \
    template <>                                              \
    struct engine::StructFields<S> {                         \
        static constexpr bool isDescribed = true;            \
        static void describe(::engine::StructBuilder<S>& b); \
    }
// In the record's source file: the block names its fields with b.field(...).
#define PH_STRUCT_DESCRIBE(S) \
    void engine::StructFields<S>::describe([[maybe_unused]] ::engine::StructBuilder<S>& b)
