#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Trackable.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Engine;

// A scene object: name, tag, layer, own active flag, transform, components.
// Owned by its parent, or by the engine when it is a root.
class Object : public Trackable {
public:
    Object(Engine& engine, std::string name);
    ~Object();

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Object* parent() const { return parent_; }
    std::vector<Object*> children() const;
    // Path of child names separated by '/'; ".." climbs to the parent.
    Object* findChild(std::string_view path) const;
    // "Root/Child/Leaf" from the topmost ancestor, for messages.
    std::string path() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    Component* addComponent(std::unique_ptr<Component> component) {
        Component* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    std::vector<Component*> components() const;
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDying(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDying(*c)) out.push_back(t);
        return out;
    }
    // Depth-first over this object and its descendants.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        return findInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // By registered type name, exact or a registered base.
    Component* getComponentByTypeName(std::string_view typeName) const;

    bool destroyPending() const { return destroyPending_; }

private:
    friend class Engine;
    friend class Component;
    friend class DataLoader;

    void attach(std::unique_ptr<Component> component);
    static bool isDying(const Component& c);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        collectBelow<T>(out, includeInactive);
    }
    // Per-frame searches of the whole scene come here: below an inactive object everything is
    // inactive, so that subtree is skipped rather than each descendant walking up to find out.
    template <class T>
    void collectBelow(std::vector<T*>& out, bool includeInactive) const {
        for (auto& c : components_)
            if (mayBe<T>(*c))
                if (auto* t = dynamic_cast<T*>(c.get()); t && !isDying(*c)) out.push_back(t);
        for (auto& c : children_)
            if (includeInactive || c->activeSelf_) c->collectBelow<T>(out, includeInactive);
    }
    // Whether a component of this concrete class can be a T, found by one cast per class: a
    // cast that fails compares type names all the way up the hierarchy, every time.
    template <class T>
    static bool mayBe(const Component& c) {
        thread_local std::unordered_map<const std::type_info*, bool> known;
        const std::type_info* type = &typeid(c);
        auto it = known.find(type);
        if (it == known.end())
            it = known.emplace(type, dynamic_cast<const T*>(&c) != nullptr).first;
        return it->second;
    }
    // The first match of getComponentInChildren, skipping inactive subtrees the same way.
    template <class T>
    T* findInChildren(bool includeInactive) const {
        if (!includeInactive && !activeSelf_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (auto& c : children_)
            if (T* t = c->findInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    // False while the loader is still building the tree: no lifecycle yet.
    bool live_ = true;
    bool surviveSceneLoads_ = false;
    Object* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
