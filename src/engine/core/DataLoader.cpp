/*
 * Turns JSON data files into trees of objects that are not live yet. A game path goes through
 * resolve() and document(), which reads, parses and caches the text; Build then walks the JSON,
 * with object(), applyKeys() and applyComponent() calling each other down the tree. References
 * between objects are only noted on the way and are assigned by resolveFixups() once the tree
 * stands, after which the finished components are checked. Mistakes go into one shared list and
 * the walk carries on where it can, so one build can report many of them; a build that added an
 * error hands back no tree.
 */
#include "engine/core/DataLoader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/AuthoringCheck.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/util/RegularFile.h"

namespace engine {

namespace {
// Mistakes found since `from`, leaving out warnings.
std::size_t countErrors(const std::vector<DataError>& errors, std::size_t from) {
    // `from` is the list's size when the build began, so mistakes the caller had already collected
    // do not fail this build.
    std::size_t n = 0;
    for (std::size_t i = from; i < errors.size(); ++i)
        if (!errors[i].warning) ++n;
    return n;
}
}  // namespace

namespace fs = std::filesystem;

DataLoader::DataLoader(fs::path root) {
    setRoot(std::move(root));
}

// The cache is keyed by game path, not by file, so it has to go with the old folder:
// "Levels/Level4" would otherwise still give the old folder's document. Pointers handed out by
// document() end here too.
void DataLoader::setRoot(fs::path root) {
    folder_.setRoot(root);
    cache_.clear();
}

// The path is checked twice: first as written, before it is joined to the root, then as a finished
// file name, since only the real location shows where a link leads. On failure `error` holds the
// text and the caller adds the file and position.
std::optional<fs::path> DataLoader::resolve(std::string_view gamePath, std::string& error) const {
    if (auto problem = DataFolder::check(gamePath); problem != DataFolder::PathProblem::None) {
        error = DataFolder::describe(problem, "data path", gamePath);
        return std::nullopt;
    }
    fs::path file = root() / fs::path(gamePath);
    // Appends instead of replacing, so a dot in a name survives: "Boss.v2" becomes "Boss.v2.json",
    // while "Boss.json" stays as it is.
    if (file.extension() != ".json") file += ".json";
    // A link inside data/ must not lead outside it either.
    if (!folder_.staysInside(file)) {
        error = DataFolder::describe(DataFolder::PathProblem::LeavesFolder, "data path", gamePath);
        return std::nullopt;
    }
    return file;
}

namespace {

// Far above any real level (the largest is about 70 KB, 12 levels deep, 40 entries an
// array): the loader and the scene walk recurse by depth, and several passes grow with counts.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
// Arrays and objects count alike, so an array of objects uses two levels.
constexpr std::size_t kMaxDepth = 128;
constexpr std::size_t kMaxArrayEntries = 10000;

// Checks nesting and array sizes on the text, before the parser builds anything.
std::string shapeProblem(const std::string& text) {
    // The size of this stack is the current depth. The entry of an open array counts the commas
    // seen directly inside it, so nested arrays do not add to each other.
    std::vector<std::size_t> entries;  // per open array; SIZE_MAX marks an object
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // Tested before the push, so 128 open levels pass and the bracket that would open
                // the 129th is refused.
                if (entries.size() >= kMaxDepth)
                    return "nested more than " + std::to_string(kMaxDepth) + " levels deep";
                entries.push_back(c == '[' ? 0 : SIZE_MAX);
                break;
            case ']':
            case '}':
                // A closing bracket too many, or of the wrong kind, is let through here; the
                // parser reports it as invalid JSON.
                if (!entries.empty()) entries.pop_back();
                break;
            case ',':
                // Commas stand for entries: 10000 entries have 9999 commas and pass, and the
                // 10000th comma announces entry 10001 and is refused.
                if (!entries.empty() && entries.back() != SIZE_MAX &&
                    ++entries.back() >= kMaxArrayEntries)
                    return "an array with more than " + std::to_string(kMaxArrayEntries) +
                           " entries";
                break;
            default:
                break;
        }
    }
    return {};
}

// Messages name the file by `label`, the path inside the data folder, not by its place on disk.
// `out` is assigned only after a complete parse, so a failure leaves it as it was.
bool parseFile(const fs::path& file, const std::string& label, nlohmann::json& out,
               std::vector<DataError>& errors) {
    std::error_code ec;
    // Only regular files: a FIFO or a device would block or never end.
    if (!fs::is_regular_file(file, ec)) {
        // The second look at the disk only picks the wording; either way the file is not opened.
        errors.push_back(
            {label, "", fs::exists(file, ec) ? "not a regular file" : "file not found"});
        return false;
    }
    // Opened without blocking, in one go: the file may have been swapped since the look above.
    std::string why;
    auto read = RegularFile::read(file, kMaxFileBytes, why);
    if (!read) {
        errors.push_back({label, "", "cannot be read: " + why});
        return false;
    }
    const std::string& text = *read;
    // Has to come before the parse, since the limits are there to bound the work and memory the
    // parse itself would take.
    if (std::string problem = shapeProblem(text); !problem.empty()) {
        errors.push_back({label, "", "refused: " + problem});
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // also a number too large for a double
        errors.push_back({label, "", std::string("not valid JSON: ") + e.what()});
        return false;
    }
    return true;
}

}  // namespace

// Returns a pointer into the cache. Map nodes do not move when others are added, so a document
// stays valid while the templates it names are loaded during the same build; clearCache() and
// setRoot() end it.
const nlohmann::json* DataLoader::document(std::string_view gamePath,
                                           std::vector<DataError>& errors) {
    // Only successful parses are stored. A file that failed is read again on the next request and
    // reports its mistake again.
    if (auto it = cache_.find(gamePath); it != cache_.end()) return &it->second;
    std::string err;
    auto file = resolve(gamePath, err);
    if (!file) {
        errors.push_back({std::string(gamePath), "", err});
        return nullptr;
    }
    nlohmann::json doc;
    if (!parseFile(*file, std::string(gamePath) + ".json", doc, errors)) return nullptr;
    return &cache_.emplace(std::string(gamePath), std::move(doc)).first->second;
}

// One build: the trees being made, the references to fix up, every mistake.
struct DataLoader::Build {
    // These references must outlive the build, which both build functions ensure by keeping Build
    // as a local variable.
    DataLoader& loader;
    Engine& engine;
    std::vector<DataError>& errors;
    // Shared by the contexts of all files in the build, so a scene and the templates in it are
    // fixed up together at the end.
    std::vector<RefFixup> fixups;
    // Templates now being built, outermost first. An entry leaves when its template is done, so
    // using one template twice side by side is allowed and only nesting inside itself is refused.
    std::vector<std::string> templateStack;
    // Where a component was written, kept because the checks run after the walk, when the JSON
    // position is no longer at hand.
    struct Placed {
        // Not owned. An object is never dropped once object() has made it, so this stays valid
        // until the build function returns.
        Component* component;
        std::string file;
        std::string pointer;
    };
    std::vector<Placed> placed;

    // `root` and `sceneRoots` decide where reference paths start: a template has a root, while a
    // scene has no single top object and uses its list of roots.
    LoadContext context(const std::string& file, Object* root, std::vector<Object*>* sceneRoots) {
        LoadContext ctx(errors, fixups);
        ctx.file = file;
        ctx.root = root;
        ctx.sceneRoots = sceneRoots;
        ctx.dataFolder = loader.root().empty() ? nullptr : &loader.folder_;
        return ctx;
    }

    // A null `fileRoot` without `sceneRoots` means this object is the top of a template file; with
    // `sceneRoots` it belongs to a scene. Null comes back only when nothing could be made, and the
    // mistake is then already in the list.
    std::unique_ptr<Object> object(const json& j, const JsonPointer& ptr, const std::string& file,
                                   Object* fileRoot, std::vector<Object*>* sceneRoots);
    void applyKeys(Object& o, const json& j, const JsonPointer& ptr, LoadContext& ctx,
                   bool isInstance, std::vector<Object*>* sceneRoots);
    // With `mayOverride` set, an entry changes an existing component of the same type instead of
    // adding another.
    void applyComponent(Object& o, const json& j, const JsonPointer& ptr, LoadContext& ctx,
                        bool mayOverride);
    std::unique_ptr<Object> instanceOf(const std::string& templatePath, const JsonPointer& ptr,
                                       LoadContext& ctx);
    void resolveFixups();
    void checkAuthoring(const std::vector<Object*>& roots, bool inScene);
    void checkParallel();
};

namespace {

// Template and Path have no branch of their own in applyKeys(): object() reads the first, and an
// override's path is taken out before its keys are applied. They are listed so that they do not
// count as unknown.
enum class ObjectKey {
    Name, Tag, Layer, Active, Position, Rotation, Scale, Components, Children, Template,
    Overrides, Path, Unknown
};

// Compared as views, so a key of another length costs one comparison of sizes.
ObjectKey objectKey(std::string_view key) {
    using namespace std::string_view_literals;
    static constexpr std::pair<std::string_view, ObjectKey> keys[] = {
        {"name"sv, ObjectKey::Name},           {"tag"sv, ObjectKey::Tag},
        {"layer"sv, ObjectKey::Layer},         {"active"sv, ObjectKey::Active},
        {"position"sv, ObjectKey::Position},   {"rotation"sv, ObjectKey::Rotation},
        {"scale"sv, ObjectKey::Scale},         {"components"sv, ObjectKey::Components},
        {"children"sv, ObjectKey::Children},   {"template"sv, ObjectKey::Template},
        {"overrides"sv, ObjectKey::Overrides}, {"path"sv, ObjectKey::Path}};
    for (auto& [name, k] : keys)
        if (name == key) return k;
    return ObjectKey::Unknown;
}

// In a template the whole path is searched below the root. In a scene the first part names a root
// object: "Level/Door" looks for "Door" below a root named "Level".
Object* resolvePath(Object* root, std::vector<Object*>* sceneRoots, const std::string& path) {
    if (root) return root->findChild(path);
    if (!sceneRoots) return nullptr;
    // Without a slash this is npos, and substr(0, npos) then takes the whole path as the root's
    // name.
    auto slash = path.find('/');
    std::string first = path.substr(0, slash);
    // Roots may share a name. If the first "Level" has no "Door", the next "Level" is tried before
    // giving up.
    for (Object* r : *sceneRoots)
        if (r->name() == first)
            if (Object* o = slash == std::string::npos ? r : r->findChild(path.substr(slash + 1)))
                return o;
    return nullptr;
}

}  // namespace

std::unique_ptr<Object> DataLoader::Build::instanceOf(const std::string& templatePath,
                                                      const JsonPointer& ptr, LoadContext& ctx) {
    // If A contains B and B contains A, the stack is A, B when A is asked for again, and the build
    // stops there instead of recursing forever.
    for (auto& t : templateStack)
        if (t == templatePath) {
            ctx.error(ptr, "template '" + templatePath + "' includes itself");
            return nullptr;
        }
    const json* doc = loader.document(templatePath, errors);
    if (!doc) {
        // Say where the missing template was asked for, too.
        ctx.error(ptr, "template '" + templatePath + "' could not be loaded");
        return nullptr;
    }
    // An "objects" key marks a scene, which has many roots and cannot stand in for a single
    // object.
    if (!doc->is_object() || doc->contains("objects")) {
        ctx.error(ptr, "'" + templatePath + "' is not an object template");
        return nullptr;
    }
    templateStack.push_back(templatePath);
    // Both root arguments are null, so references written in the template resolve inside its own
    // tree, whichever file uses it.
    auto built = object(*doc, JsonPointer(), templatePath + ".json", nullptr, nullptr);
    templateStack.pop_back();
    return built;
}

// Builds the object first, plain or from a template, then applies this entry's keys on top. Keys
// next to "template" therefore win over what the template set.
std::unique_ptr<Object> DataLoader::Build::object(const json& j, const JsonPointer& ptr,
                                                  const std::string& file, Object* fileRoot,
                                                  std::vector<Object*>* sceneRoots) {
    // Mistakes found before the object exists are reported from the same context.
    LoadContext ctx = context(file, fileRoot, sceneRoots);
    if (!j.is_object()) {
        ctx.error(ptr, "expected an object, found " + describeJsonType(j));
        return nullptr;
    }
    std::unique_ptr<Object> obj;
    bool isInstance = false;
    if (j.contains("template")) {
        const json& t = j["template"];
        if (!t.is_string()) {
            ctx.error(ptr.child("template"), "expected a template path");
            return nullptr;
        }
        obj = instanceOf(t.get<std::string>(), ptr.child("template"), ctx);
        // instanceOf() has already reported why. The entry's other keys are not looked at, since
        // there is no object to apply them to.
        if (!obj) return nullptr;
        isInstance = true;
    } else {
        // A name of the wrong type is reported by applyKeys.
        auto name = j.find("name");
        obj = std::make_unique<Object>(
            engine, name != j.end() && name->is_string() ? name->get<std::string>() : "Object");
        // While live_ is false the engine's refresh functions return at once, so no hook sees a
        // half-built tree. Engine::adopt() and Engine::loadSceneNow() set it when the tree is
        // complete.
        obj->live_ = false;
    }
    // References written in this file resolve from the top of this file's tree.
    ctx.root = fileRoot ? fileRoot : (sceneRoots ? nullptr : obj.get());
    applyKeys(*obj, j, ptr, ctx, isInstance, sceneRoots);
    return obj;
}

// Serves plain objects, template instances and single overrides alike. Each value is read into a
// local first, so one that cannot be read leaves the object's present value, such as the
// template's, in place.
void DataLoader::Build::applyKeys(Object& o, const json& j, const JsonPointer& ptr,
                                  LoadContext& ctx, bool isInstance,
                                  std::vector<Object*>* sceneRoots) {
    // nlohmann::json keeps its keys sorted, so they come alphabetically and not in file order:
    // children, then components, then overrides. An override can therefore also reach a child that
    // this same entry adds.
    for (auto& [key, v] : j.items()) {
        const JsonPointer p = ptr.child(key);
        const ObjectKey k = objectKey(key);
        if (k == ObjectKey::Unknown) {
            ctx.error(p, "unknown key '" + key + "'");
            continue;
        }
        if (k == ObjectKey::Name) {
            std::string name;
            if (FieldCodec<std::string>::read(v, p, ctx, name)) o.setName(name);
        } else if (k == ObjectKey::Tag) {
            std::string tag;
            if (FieldCodec<std::string>::read(v, p, ctx, tag)) o.setTag(tag);
        } else if (k == ObjectKey::Layer) {
            int layer = 0;
            if (FieldCodec<int>::read(v, p, ctx, layer)) {
                if (layer < 0 || layer > 31)
                    ctx.error(p, "layer must be 0 to 31");
                else
                    o.setLayer(layer);
            }
        } else if (k == ObjectKey::Active) {
            bool a = true;
            // Written straight to the field: the tree is not live, and hooks follow from the
            // activity found when it becomes so.
            if (FieldCodec<bool>::read(v, p, ctx, a)) o.activeSelf_ = a;
        } else if (k == ObjectKey::Position) {
            Vec3 pos;
            if (FieldCodec<Vec3>::read(v, p, ctx, pos)) o.transform().setLocalPosition(pos);
        } else if (k == ObjectKey::Rotation) {
            Quat q;
            if (FieldCodec<Quat>::read(v, p, ctx, q)) o.transform().setLocalRotation(q);
        } else if (k == ObjectKey::Scale) {
            Vec3 s;
            if (FieldCodec<Vec3>::read(v, p, ctx, s)) {
                // A scale needs a z that keeps depth unchanged, so anything but an array of three
                // or more gets 1: [2, 3] scales by 2, 3, 1.
                if (!v.is_array() || v.size() < 3) s.z = 1;
                o.transform().setLocalScale(s);
            }
        } else if (k == ObjectKey::Components) {
            if (!v.is_array()) {
                ctx.error(p, "expected an array of components");
                continue;
            }
            // In a template instance the entries may change components that the template made; in
            // a plain object each entry adds one.
            for (std::size_t i = 0; i < v.size(); ++i)
                applyComponent(o, v[i], p.index(i), ctx, isInstance);
        } else if (k == ObjectKey::Children) {
            if (!v.is_array()) {
                ctx.error(p, "expected an array of objects");
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) {
                // The child gets this file's root, not `o`, so references in the whole file start
                // from the same place however deep they are written.
                auto child = object(v[i], p.index(i), ctx.file, ctx.root, sceneRoots);
                // A child that could not be made has reported its mistake; its siblings are still
                // built so that theirs are reported in the same run.
                if (!child) continue;
                // Linked by hand because the engine's own reparenting works on children and roots
                // that are already owned by a tree.
                child->parent_ = &o;
                o.children_.push_back(std::move(child));
            }
        } else if (k == ObjectKey::Overrides) {
            // In a plain object there is nothing from a template to change, and its children can
            // be written out directly.
            if (!isInstance) {
                ctx.error(p, "overrides belong to a template instance");
                continue;
            }
            if (!v.is_array()) {
                ctx.error(p, "expected an array of overrides");
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) {
                const JsonPointer op = p.index(i);
                const json& ov = v[i];
                if (!ov.is_object() || !ov.contains("path") || !ov["path"].is_string()) {
                    ctx.error(op, "an override needs the \"path\" of the object it changes");
                    continue;
                }
                // Only reports. These keys are left out of the copy below, and the remaining ones
                // are still applied so that their mistakes show as well.
                for (auto& [set, x] : ov.items())
                    if (set == "children" || set == "template" || set == "overrides")
                        ctx.error(op.child(set), "an override cannot set '" + set + "'");
                // The path starts at the instance's top object. That object itself is changed by
                // the keys beside "template".
                Object* target = o.findChild(ov["path"].get<std::string>());
                if (!target) {
                    ctx.error(op.child("path"),
                              "no object '" + ov["path"].get<std::string>() + "' in the template");
                    continue;
                }
                // A copy, since the document is cached and shared by later builds. "path" goes
                // because it chose the target and is no property of it.
                json rest = ov;
                rest.erase("path");
                rest.erase("children");
                rest.erase("template");
                rest.erase("overrides");
                // Passing true lets the override's components merge into those of the target. The
                // context is still the instantiating file's, so a reference written here resolves
                // in that file and not in the template.
                applyKeys(*target, rest, op, ctx, true, sceneRoots);
            }
        }
    }
}

void DataLoader::Build::applyComponent(Object& o, const json& j, const JsonPointer& ptr,
                                       LoadContext& ctx, bool mayOverride) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
        ctx.error(ptr, "a component needs a \"type\"");
        return;
    }
    std::string typeName = j["type"].get<std::string>();
    const ComponentType* type = Registry::instance().find(typeName);
    if (!type) {
        ctx.error(ptr.child("type"), "unknown component type '" + typeName + "'");
        return;
    }
    Component* target = nullptr;
    // Types are compared by identity and the first match wins. With two components of one type on
    // an object only the first can be changed, and two entries of that type in an instance both go
    // to it.
    if (mayOverride)
        for (Component* c : o.components())
            if (c->type() == type) {
                target = c;
                break;
            }
    // Only a component set again (an override) can hold fixups of an earlier value.
    const bool overriding = target != nullptr;
    if (!target) {
        // Such a type can still be looked up by name, but it has no function to make one.
        if (!type->create) {
            ctx.error(ptr.child("type"),
                      "component type '" + typeName + "' is abstract");
            return;
        }
        auto made = Registry::instance().create(*type);
        target = o.addComponent(std::move(made));
    }
    // Looked at again after the build: types with parallel arrays, and all when validating.
    if (!type->parallelArrays.empty() || loader.authoringChecks_)
        placed.push_back({target, ctx.file, ptr.str()});
    // The fields' context is this one with the owner set, put back as it was afterwards.
    Component* const outerOwner = ctx.owner;
    // The context is shared with the components and children that follow, so what this component
    // changes in it is put back at the end.
    std::string outerField = std::move(ctx.field);
    using namespace std::string_view_literals;
    for (auto& [key, v] : j.items()) {
        if (std::string_view(key) == "type"sv) continue;
        const JsonPointer p = ptr.child(key);
        // "enabled" belongs to the component base and not to the type's registered fields, so the
        // field lookup below would call it unknown.
        if (std::string_view(key) == "enabled"sv) {
            ctx.owner = outerOwner;
            bool en = true;
            if (FieldCodec<bool>::read(v, p, ctx, en)) target->enabled_ = en;
            continue;
        }
        const FieldEntry<Component>* f = type->field(key);
        if (!f) {
            ctx.error(p, "unknown field '" + key + "' of " + typeName);
            continue;
        }
        // Owner and field name go with the value being read, so that a reference noted now can
        // later be found by dropFixups().
        ctx.owner = target;
        ctx.field = key;
        // Must come before the new value is set, because setting may note a fixup of its own.
        // Without it the path from the template would still be assigned after the build, over the
        // value given here.
        if (overriding) ctx.dropFixups(target, key);
        f->set(*target, v, p, ctx);
    }
    ctx.owner = outerOwner;
    ctx.field = std::move(outerField);
}

// Runs after the whole walk because a path may name an object that stands later in the file or in
// a root not built yet.
void DataLoader::Build::resolveFixups() {
    // Resolving may add fixups (event arguments); take them in passes.
    std::vector<RefFixup> todo = std::move(fixups);
    fixups.clear();
    for (auto& f : todo) {
        Object* target = resolvePath(f.root, f.sceneRoots, f.path);
        if (!target) {
            // Reported at the place where the path was written, which may be a template file and
            // not the one asked for.
            errors.push_back({f.file, f.pointer, "path '" + f.path + "' resolves to nothing"});
            continue;
        }
        // Gives the assignment a way to look up further paths from the same starting point as the
        // fixup itself.
        PathResolver resolver = [&f](const std::string& path) {
            return resolvePath(f.root, f.sceneRoots, path);
        };
        // An empty text means success; otherwise it says why the object found does not fit the
        // field.
        std::string err = f.assign(target, resolver);
        if (!err.empty()) errors.push_back({f.file, f.pointer, err});
    }
}

void DataLoader::Build::checkAuthoring(const std::vector<Object*>& roots, bool inScene) {
    if (!loader.authoringChecks_) return;
    for (auto& pl : placed) {
        AuthoringCheck check(errors, pl.file, pl.pointer, roots, inScene, loader.authoringScenes_);
        pl.component->checkAuthoring(check);
    }
}

// Compares arrays that are matched by index. The first one in a group that has a length sets the
// measure: with lengths 3, none and 2 the second is skipped and the third is reported.
void DataLoader::Build::checkParallel() {
    for (auto& pl : placed) {
        const ComponentType* t = pl.component->type();
        if (!t) continue;
        for (auto& group : t->parallelArrays) {
            std::optional<std::size_t> first;
            std::string firstName;
            for (auto& name : group) {
                const FieldEntry<Component>* f = t->field(name);
                if (!f) continue;
                auto len = f->length(*pl.component);
                // A field without a length takes no part, so it neither sets the measure nor
                // counts as 0.
                if (!len) continue;
                if (!first) {
                    first = len;
                    firstName = name;
                } else if (*len != *first) {
                    errors.push_back({pl.file, jsonPointerChild(pl.pointer, name),
                                      "'" + name + "' has " + std::to_string(*len) +
                                          " entries but '" + firstName + "' has " +
                                          std::to_string(*first) + "; they are matched by index"});
                }
            }
        }
    }
}

std::unique_ptr<Object> DataLoader::buildTemplate(Engine& engine, std::string_view gamePath,
                                                  std::vector<DataError>& errors) {
    // The list may already hold entries, so success is judged only by what is added from here on.
    std::size_t before = errors.size();
    Build b{*this, engine, errors, {}, {}, {}};
    const json* doc = document(gamePath, errors);
    if (!doc) return nullptr;
    if (!doc->is_object() || doc->contains("objects")) {
        errors.push_back({std::string(gamePath) + ".json", "", "not an object template"});
        return nullptr;
    }
    // The template itself goes on the stack first, so that one that names itself directly is
    // caught at the first level.
    b.templateStack.push_back(std::string(gamePath));
    auto tree = b.object(*doc, JsonPointer(), std::string(gamePath) + ".json", nullptr, nullptr);
    b.resolveFixups();
    b.checkParallel();
    // Components judge their configuration only in a build that added nothing to the list, not
    // even a warning; in a broken tree a missing reference would produce follow-up complaints.
    if (tree && errors.size() == before) b.checkAuthoring({tree.get()}, false);
    // Warnings alone do not stop the tree from being returned.
    if (countErrors(errors, before) != 0) return nullptr;
    return tree;
}

std::vector<std::unique_ptr<Object>> DataLoader::buildScene(Engine& engine,
                                                            std::string_view gamePath,
                                                            std::vector<DataError>& errors,
                                                            std::string& sceneName) {
    std::vector<std::unique_ptr<Object>> out;
    std::size_t before = errors.size();
    const json* doc = document(gamePath, errors);
    if (!doc) return out;
    std::string file = std::string(gamePath) + ".json";
    if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
        errors.push_back({file, "", "a scene needs an \"objects\" array"});
        return out;
    }
    // Reported without stopping, so the objects are still built and their mistakes appear in the
    // same run.
    for (auto& [key, v] : doc->items())
        if (key != "name" && key != "objects")
            errors.push_back({file, jsonPointerChild("", key), "unknown key '" + key + "'"});
    // The path serves as the name until a valid "name" replaces it.
    sceneName = std::string(gamePath);
    if (auto name = doc->find("name"); name != doc->end()) {
        if (name->is_string())
            sceneName = name->get<std::string>();
        else
            errors.push_back(
                {file, "/name", "expected a string, found " + describeJsonType(*name)});
    }
    Build b{*this, engine, errors, {}, {}, {}};
    std::vector<Object*> roots;
    const json& objs = (*doc)["objects"];
    const JsonPointer top;
    const JsonPointer objects = top.child("objects");
    for (std::size_t i = 0; i < objs.size(); ++i) {
        // `roots` is still filling at this point. Fixups keep its address and not its contents, so
        // they see the full list when they are resolved below.
        auto o = b.object(objs[i], objects.index(i), file, nullptr, &roots);
        if (!o) continue;
        roots.push_back(o.get());
        out.push_back(std::move(o));
    }
    b.resolveFixups();
    b.checkParallel();
    if (errors.size() == before) b.checkAuthoring(roots, true);
    // No part of a scene is returned when there was an error. An empty result alone does not mean
    // failure, since a scene may have no objects.
    if (countErrors(errors, before) != 0) out.clear();
    return out;
}

std::vector<DataError> DataLoader::validateFile(const fs::path& dataRoot, const fs::path& file) {
    std::vector<DataError> errors;
    // Becomes the current engine until it is destroyed at the end. It is declared before the
    // consulted scenes so that their objects go first, while their engine still exists.
    Engine scratch(dataRoot);
    // Scenes the checks consult are built once, without checks of their own.
    std::map<std::string, std::vector<std::unique_ptr<Object>>, std::less<>> consulted;
    std::map<std::string, std::vector<Object*>, std::less<>> consultedRoots;
    scratch.loader().authoringChecks_ = true;
    // Captures locals by reference, which holds because it is called only by checks during the
    // builds below.
    scratch.loader().authoringScenes_ = [&](std::string_view path) -> const std::vector<Object*>* {
        if (auto it = consultedRoots.find(path); it != consultedRoots.end()) return &it->second;
        DataLoader& loader = scratch.loader();
        // Checks are off while a consulted scene is built. Otherwise its components would consult
        // scenes in turn, and two that refer to each other would never finish.
        loader.authoringChecks_ = false;
        std::vector<DataError> ignored;
        std::string name;
        auto built = loader.buildScene(scratch, path, ignored, name);
        loader.authoringChecks_ = true;
        // A scene that failed or has no objects counts as missing and is not remembered, so
        // another question about it builds it again.
        if (built.empty()) return nullptr;
        auto& roots = consultedRoots[std::string(path)];
        for (auto& o : built) roots.push_back(o.get());
        // Moving the vector of owners does not move the objects, so the raw pointers taken above
        // stay valid.
        consulted[std::string(path)] = std::move(built);
        return &roots;
    };
    // Turns the file back into a game path: with the root "data", "data/Levels/Level4.json"
    // becomes "Levels/Level4", with forward slashes on every platform.
    fs::path rel = fs::relative(file, scratch.loader().root());
    std::string gamePath = rel.replace_extension().generic_string();
    const json* doc = scratch.loader().document(gamePath, errors);
    if (!doc) return errors;
    if (doc->is_object() && doc->contains("objects")) {
        std::string name;
        // The tree is dropped at once; only the entries added to `errors` matter here.
        scratch.loader().buildScene(scratch, gamePath, errors, name);
    } else {
        scratch.loader().buildTemplate(scratch, gamePath, errors);
    }
    // A template used twice reports its mistakes once.
    std::vector<DataError> unique;
    // The full text, with file, pointer and message, is the key, so only identical reports merge,
    // and the first keeps its place in the order.
    std::set<std::string> seen;
    for (auto& e : errors)
        if (seen.insert(e.toString()).second) unique.push_back(e);
    return unique;
}

}  // namespace engine
