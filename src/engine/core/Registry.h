#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Value.h"

namespace engine {

// A field that data may set on an owner (a component, or a record inside one). Its reader
// is a plain function shared by every field of the same class and type, with the member
// kept as bytes, so describing a type compiles to tables rather than closures.
template <class Owner>
struct FieldEntry {
    using SetFn = bool (*)(const FieldEntry&, Owner&, const json&, const JsonPointer&,
                           LoadContext&);
    using LengthFn = std::size_t (*)(const FieldEntry&, const Owner&);

    std::string name;
    SchemaFn schemaFn = nullptr;
    SetFn setFn = nullptr;
    LengthFn lengthFn = nullptr;  // arrays only: so parallel arrays can be checked
    alignas(std::max_align_t) unsigned char target[16] = {};  // member pointer or reader

    bool set(Owner& o, const json& j, const JsonPointer& p, LoadContext& ctx) const {
        return setFn(*this, o, j, p, ctx);
    }
    // The current length of an array field, or none for other fields.
    std::optional<std::size_t> length(const Owner& o) const {
        if (!lengthFn) return std::nullopt;
        return lengthFn(*this, o);
    }
    template <class P>
    P stored() const {
        P value;
        std::memcpy(&value, target, sizeof(P));
        return value;
    }
    template <class P>
    void store(P value) {
        static_assert(sizeof(P) <= sizeof(target) && std::is_trivially_copyable_v<P>);
        std::memcpy(target, &value, sizeof(P));
    }
};

namespace detail {
template <class Owner, class Target, class M>
bool setMember(const FieldEntry<Owner>& e, Owner& o, const json& j, const JsonPointer& p,
               LoadContext& ctx) {
    return FieldCodec<M>::read(j, p, ctx, static_cast<Target&>(o).*(e.template stored<M Target::*>()));
}
template <class Owner, class Target, class M>
std::size_t memberLength(const FieldEntry<Owner>& e, const Owner& o) {
    return (static_cast<const Target&>(o).*(e.template stored<M Target::*>())).size();
}
template <class Target>
using CustomReader = bool (*)(Target&, const json&, const JsonPointer&, LoadContext&);
template <class Owner, class Target>
bool setCustom(const FieldEntry<Owner>& e, Owner& o, const json& j, const JsonPointer& p,
               LoadContext& ctx) {
    return e.template stored<CustomReader<Target>>()(static_cast<Target&>(o), j, p, ctx);
}
}  // namespace detail

template <class Owner, class Target>
class FieldListBuilder {
public:
    explicit FieldListBuilder(std::vector<FieldEntry<Owner>>& fields) : fields_(fields) {}

    template <class M>
    void field(std::string name, M Target::*member) {
        FieldEntry<Owner> e;
        e.name = std::move(name);
        e.schemaFn = &FieldCodec<M>::schema;
        e.setFn = &detail::setMember<Owner, Target, M>;
        e.store(member);
        if constexpr (requires(M m) {
                          m.size();
                          m.begin();
                      } &&
                      !std::is_same_v<M, std::string>)
            e.lengthFn = &detail::memberLength<Owner, Target, M>;
        fields_.push_back(std::move(e));
    }

    // A field with its own reader, for values that need more than a plain assignment.
    void field(std::string name, SchemaFn schema, detail::CustomReader<Target> read) {
        FieldEntry<Owner> e;
        e.name = std::move(name);
        e.schemaFn = schema;
        e.setFn = &detail::setCustom<Owner, Target>;
        e.store(read);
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

namespace detail {
bool readStructObject(const json& j, const JsonPointer& p, LoadContext& ctx, std::size_t& count);
// Calls `each(key, value, pointer)` for every member of an object already checked.
void forEachMember(const json& j, const JsonPointer& p,
                   void (*each)(void* state, const std::string& key, const json& value,
                                const JsonPointer& pointer),
                   void* state);
void unknownField(LoadContext& ctx, const JsonPointer& pointer, const std::string& key);
void objectSchema(json& out, const std::vector<std::pair<std::string, SchemaFn>>& fields);
}  // namespace detail

template <class S>
bool FieldCodec<S, std::enable_if_t<DescribedStruct<S>>>::read(const json& j,
                                                                const JsonPointer& p,
                                                                LoadContext& ctx, S& out) {
    std::size_t count = 0;
    if (!detail::readStructObject(j, p, ctx, count)) return false;
    struct State {
        S* out;
        LoadContext* ctx;
        bool ok = true;
    } state{&out, &ctx};
    detail::forEachMember(
        j, p,
        [](void* raw, const std::string& key, const json& value, const JsonPointer& pointer) {
            auto& st = *static_cast<State*>(raw);
            const auto& fields = structFieldList<S>();
            for (const auto& f : fields)
                if (f.name == key) {
                    st.ok = f.set(*st.out, value, pointer, *st.ctx) && st.ok;
                    return;
                }
            detail::unknownField(*st.ctx, pointer, key);
            st.ok = false;
        },
        &state);
    return state.ok;
}

template <class S>
void FieldCodec<S, std::enable_if_t<DescribedStruct<S>>>::schema(json& out) {
    std::vector<std::pair<std::string, SchemaFn>> fields;
    for (const auto& f : structFieldList<S>()) fields.emplace_back(f.name, f.schemaFn);
    detail::objectSchema(out, fields);
}

// An operation that data may call by name (bound event lists, delayed calls).
struct OperationInfo {
    using CallFn = void (*)(const OperationInfo&, Component&, const Value&);

    std::string name;
    ValueKind arg = ValueKind::None;
    // For enumeration arguments: the value names data may write (stored as Int).
    std::vector<std::string> enumNames;
    CallFn callFn = nullptr;
    // For component arguments: picks the wanted component from an object.
    Component* (*pickComponent)(Object&) = nullptr;
    alignas(std::max_align_t) unsigned char method[16] = {};  // the member function pointer

    void call(Component& c, const Value& v) const { callFn(*this, c, v); }
};

class ComponentType {
public:
    std::string name;
    std::type_index cppType = typeid(void);
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract types
    std::vector<FieldEntry<Component>> fields;
    std::vector<OperationInfo> operations;
    std::vector<std::vector<std::string>> parallelArrays;
    std::vector<const ComponentType*> bases;
    bool (*isInstance)(const Component&) = nullptr;
    // The class (or a base below Component) overrides onFrame; the engine calls only those.
    bool hasFrameWork = true;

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
        storeMethod(info, fn);
        info.callFn = [](const OperationInfo& self, Component& c, const Value&) {
            (static_cast<T&>(c).*loadMethod<R (T::*)()>(self))();
        };
        type_.operations.push_back(std::move(info));
    }
    template <class R, class A>
    void op(std::string name, R (T::*fn)(A)) {
        using P = detail::Plain<A>;
        OperationInfo info;
        info.name = std::move(name);
        info.arg = detail::OpArg<P>::kind;
        storeMethod(info, fn);
        info.callFn = [](const OperationInfo& self, Component& c, const Value& v) {
            (static_cast<T&>(c).*loadMethod<R (T::*)(A)>(self))(detail::OpArg<P>::get(v));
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

    // Takes over the fields and operations of a registered base class.
    template <class Base>
    void inherit();

private:
    template <class F>
    static void storeMethod(OperationInfo& info, F fn) {
        static_assert(sizeof(F) <= sizeof(info.method) && std::is_trivially_copyable_v<F>);
        std::memcpy(info.method, &fn, sizeof(F));
    }
    template <class F>
    static F loadMethod(const OperationInfo& info) {
        F fn;
        std::memcpy(&fn, info.method, sizeof(F));
        return fn;
    }

    ComponentType& type_;
    class Registry& registry_;
};

// Every component type with its fields and operations, declared next to each class.
class Registry {
public:
    static Registry& instance();

    template <class T>
    static bool declare(const char* name, void (*describe)(TypeBuilder<T>&)) {
        declarations().push_back(
            {name, typeid(T), &buildType<T>, reinterpret_cast<void (*)()>(describe)});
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
        void (*build)(Registry&, ComponentType&, void (*describe)());
        void (*describe)();
    };
    template <class T>
    static void buildType(Registry& r, ComponentType& type, void (*describe)()) {
        type.cppType = typeid(T);
        if constexpr (!std::is_abstract_v<T>)
            type.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        type.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        // &T::onFrame names the class of the final overrider, Component when there is none.
        type.hasFrameWork = !std::is_same_v<decltype(&T::onFrame), void (Component::*)()>;
        TypeBuilder<T> b(type, r);
        reinterpret_cast<void (*)(TypeBuilder<T>&)>(describe)(b);
    }
    static std::vector<Declaration>& declarations();
    Registry() = default;
    void buildAll();

    // In name order for listings; the two hashed indexes serve the loader's lookups, one per
    // component it builds, in constant time.
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
    std::unordered_map<std::string_view, ComponentType*> byName_;  // views types_'s keys
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::map<std::type_index, bool> building_;
};

template <class T>
template <class Base>
void TypeBuilder<T>::inherit() {
    const ComponentType& base = registry_.built(typeid(Base));
    for (auto& f : base.fields) type_.fields.push_back(f);
    for (auto& o : base.operations) type_.operations.push_back(o);
    for (auto& pa : base.parallelArrays) type_.parallelArrays.push_back(pa);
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
