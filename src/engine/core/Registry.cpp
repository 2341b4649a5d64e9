/*
 * Turns the component declarations queued during static initialisation into finished type tables,
 * then answers lookups, creation and schema export from them. The first call to
 * Registry::instance() builds the queue; building a type recurses through TypeBuilder::inherit, so
 * a base is complete before its entries are copied. types_ owns the results, while byType_ and
 * byName_ hold plain pointers to them. The detail functions are the non-template half of reading
 * and describing records, called from FieldCodec in the header.
 */
#include "engine/core/Registry.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

// inherit() appends the base entries at the point where it is called, so a describe block must
// call it before redeclaring a field for its own version to win.
const FieldEntry<Component>* ComponentType::field(std::string_view n) const {
    // Later entries win, so a subclass can redeclare a base field.
    for (auto it = fields.rbegin(); it != fields.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

const OperationInfo* ComponentType::operation(std::string_view n) const {
    for (auto it = operations.rbegin(); it != operations.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

namespace detail {

// Sets count only on success; on failure the error is already recorded and the caller just returns
// false.
bool readStructObject(const json& j, const JsonPointer& p, LoadContext& ctx, std::size_t& count) {
    if (!j.is_object()) {
        ctx.error(p, "expected an object, found " + describeJsonType(j));
        return false;
    }
    count = j.size();
    return true;
}

void forEachMember(const json& j, const JsonPointer& p,
                   void (*each)(void* state, const std::string& key, const json& value,
                                const JsonPointer& pointer),
                   void* state) {
    for (auto& [key, value] : j.items()) each(state, key, value, p.child(key));
}

void unknownField(LoadContext& ctx, const JsonPointer& pointer, const std::string& key) {
    ctx.error(pointer, "unknown field '" + key + "'");
}

void objectSchema(json& out, const std::vector<std::pair<std::string, SchemaFn>>& fields) {
    json props = json::object();
    for (auto& [name, schema] : fields) schema(props[name]);
    out = {{"type", "object"}, {"properties", props}, {"additionalProperties", false}};
}

}  // namespace detail

// bases is already flattened, so one search is enough: if C inherits B and B inherits A, C's list
// holds both B and A.
bool ComponentType::isA(const ComponentType& other) const {
    if (&other == this) return true;
    return std::find(bases.begin(), bases.end(), &other) != bases.end();
}

// A function-local static, because declare() runs from static initialisers in other source files,
// whose order is not fixed.
std::vector<Registry::Declaration>& Registry::declarations() {
    static std::vector<Declaration> d;
    return d;
}

// A describe block must use the registry it is handed: calling instance() during the build would
// re-enter this static's initialisation. The registry is never deleted, so its pointers stay valid
// until exit.
Registry& Registry::instance() {
    static Registry* r = [] {
        auto* reg = new Registry();
        reg->buildAll();
        return reg;
    }();
    return *r;
}

const ComponentType& Registry::built(std::type_index type) {
    if (auto it = byType_.find(type); it != byType_.end()) return *it->second;
    auto& decls = declarations();
    auto d = std::find_if(decls.begin(), decls.end(), [&](auto& x) { return x.type == type; });
    if (d == decls.end()) throw std::logic_error("base component type is not registered");
    // Finished types have returned above, so a flag already set means this type's build has
    // started but not completed. If A inherits B and B inherits A, the second request for A throws
    // instead of recursing forever.
    if (building_[type]) throw std::logic_error("component type inherits from itself: " + d->name);
    building_[type] = true;
    auto t = std::make_unique<ComponentType>();
    t->name = d->name;
    // May re-enter built() for a base. d is used again afterwards, so nothing may add declarations
    // meanwhile.
    d->build(*this, *t, d->describe);
    ComponentType* raw = t.get();
    byType_[type] = raw;
    auto placed = types_.insert_or_assign(d->name, std::move(t)).first;
    // The key is a view, so it must refer to the string inside the map node, which does not move
    // as types_ grows.
    byName_[placed->first] = raw;
    return *raw;
}

void Registry::buildAll() {
    for (auto& d : declarations()) built(d.type);
}

const ComponentType* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* Registry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

const ComponentType* Registry::typeOf(const Component& component) const {
    if (auto* t = find(typeid(component))) return t;
    // An unregistered subclass: the most derived registered type it is an instance of.
    const ComponentType* best = nullptr;
    // Name order does not matter along one inheritance chain: a base found first is replaced by
    // its subclass, and a base found later fails isA.
    for (auto& [name, t] : types_)
        if (t->isInstance && t->isInstance(component))
            if (!best || t->isA(*best)) best = t.get();
    return best;
}

std::vector<const ComponentType*> Registry::all() const {
    std::vector<const ComponentType*> out;
    for (auto& [name, t] : types_) out.push_back(t.get());
    return out;
}

std::unique_ptr<Component> Registry::create(const ComponentType& type) const {
    return type.create ? type.create() : nullptr;
}

json Registry::exportSchema() const {
    json defs = json::object();
    json variants = json::array();
    for (auto& [name, t] : types_) {
        // An abstract type gets no variant; its fields already sit in the types that inherit it.
        if (!t->create) continue;
        json props = {{"type", {{"const", name}}}, {"enabled", {{"type", "boolean"}}}};
        // A redeclared field writes to the same key again, so the later entry has the last word,
        // as in field().
        for (auto& f : t->fields) f.schemaFn(props[f.name]);
        json ops = json::array();
        for (auto& o : t->operations)
            ops.push_back({{"name", o.name}, {"arg", std::string(kindName(o.arg))}});
        defs[name] = {{"type", "object"},
                      {"properties", props},
                      {"required", json::array({"type"})},
                      {"additionalProperties", false},
                      {"x-operations", ops}};
        variants.push_back({{"$ref", "#/$defs/" + name}});
    }
    json vec3;
    FieldCodec<Vec3>::schema(vec3);
    json object = {{"type", "object"},
                   {"properties",
                    {{"name", {{"type", "string"}}},
                     {"tag", {{"type", "string"}}},
                     {"layer", {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}}},
                     {"active", {{"type", "boolean"}}},
                     {"position", vec3},
                     {"rotation", vec3},
                     {"scale", vec3},
                     {"template", {{"type", "string"}}},
                     {"components", {{"type", "array"}, {"items", {{"oneOf", variants}}}}},
                     {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/_object"}}}}},
                     {"overrides", {{"type", "array"}, {"items", {{"type", "object"}}}}}}},
                   {"additionalProperties", false}};
    defs["_object"] = object;
    // Exactly one form can match: the second requires "objects", which the first rejects as an
    // additional property.
    return {{"$schema", "https://json-schema.org/draft/2020-12/schema"},
            {"title", "Prank House data file"},
            {"$defs", defs},
            {"oneOf",
             json::array(
                 {{{"$ref", "#/$defs/_object"}},
                  {{"type", "object"},
                   {"properties",
                    {{"name", {{"type", "string"}}},
                     {"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/_object"}}}}}}},
                   {"required", json::array({"objects"})}}})}};
}

}  // namespace engine
