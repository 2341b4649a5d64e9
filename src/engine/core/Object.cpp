/*
 * Keeps a tree of named objects in which a parent owns its children and its components. Active
 * state is worked out by walking up the parents, while setActive stores one flag and has the
 * engine refresh the subtree. Lookups skip what is destroyed, and attach gives a component its
 * owner and type before the engine hears of it.
 */
#include "engine/core/Object.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"

namespace engine {

Object::Object(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
    // Children and components go first, while this object is still whole.
    children_.clear();
    // Left to member order, components_ would go before children_, as it is declared after it.
    components_.clear();
}

void Object::setLayer(int layer) {
    layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void Object::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_.refreshTree(*this);
}

std::vector<Object*> Object::children() const {
    std::vector<Object*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        if (!c->destroyed_) out.push_back(c.get());
    return out;
}

// An empty path gives this object, empty and "." parts are skipped, and ".." above the root gives
// null. From A, "../B/C" climbs to A's parent, then takes its first living child B and that
// child's C.
Object* Object::findChild(std::string_view path) const {
    const Object* cur = this;
    while (!path.empty() && cur) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            continue;
        }
        const Object* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        cur = next;
    }
    return const_cast<Object*>(cur);
}

std::string Object::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// Still lists components that are waiting to be destroyed; getComponentByTypeName leaves those out
// through isDying.
std::vector<Component*> Object::components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (auto& c : components_)
        if (!c->destroyed_) out.push_back(c.get());
    return out;
}

Component* Object::getComponentByTypeName(std::string_view typeName) const {
    const ComponentType* wanted = Registry::instance().find(typeName);
    if (!wanted) return nullptr;
    for (auto& c : components_)
        if (!isDying(*c) && wanted->isInstance && wanted->isInstance(*c)) return c.get();
    return nullptr;
}

bool Object::isDying(const Component& c) {
    return c.destroyed_ || c.destroyPending_;
}

void Object::attach(std::unique_ptr<Component> component) {
    // The reference stays good after the move below, which hands over ownership but leaves the
    // component where it is.
    Component& c = *component;
    c.object_ = this;
    c.type_ = Registry::instance().typeOf(c);
    // A type known only through a registered base may add per-frame work of its own.
    c.hasFrameWork_ = !c.type_ || c.type_->cppType != typeid(c) || c.type_->hasFrameWork;
    components_.push_back(std::move(component));
    if (live_) engine_.componentAdded(c);
}

}  // namespace engine
