/*
 * Owns the object trees and drives them frame by frame. New trees enter through adopt() or
 * loadSceneNow(), which mark them live and list their components; the refresh functions then
 * compare each component's state with what it should be and run the hooks that close the gap.
 * During a frame destroy() only queues, and destroyPending() does the work at the end, so most
 * code in between can keep using its objects. The component lists hold raw pointers whose
 * positions the components know, with nulls for removed ones until compact() closes the holes.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/util/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {
namespace {
// Engines can nest: each remembers the one that was current when it was made and puts it back when
// it goes.
Engine* gCurrent = nullptr;
// A frame never runs more physics steps than this, so a stall cannot snowball.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine(std::filesystem::path dataRoot)
    : routines_(time_), delayed_(time_), loader_(std::move(dataRoot)), previous_(gCurrent) {
    gCurrent = this;
}

Engine::~Engine() {
    // Tear down the whole scene with its hooks, survivors included.
    for (auto& r : roots_) r->surviveSceneLoads_ = false;
    // A copy of the pointers, because destroyNow() takes each root out of roots_ as it goes.
    std::vector<Object*> all;
    for (auto& r : roots_) all.push_back(r.get());
    for (Object* o : all) destroyNow(*o);
    roots_.clear();
    if (gCurrent == this) gCurrent = previous_;
}

Engine& Engine::current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

Engine* Engine::currentOrNull() {
    return gCurrent;
}

Object& Engine::createObject(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(*this, std::move(name));
    return adopt(std::move(obj), parent);
}

// Takes ownership and makes the tree live. The links are set first, since whether a component is
// active depends on its parents.
Object& Engine::adopt(std::unique_ptr<Object> tree, Object* parent) {
    Object& ref = *tree;
    tree->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(tree));
    else
        roots_.push_back(std::move(tree));
    // The tree goes live: its components join the frame, then get their hooks
    // tree-wide, every creation before any activation.
    std::vector<Object*> stack{&ref};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->live_ = true;
        for (auto& c : o->components_) enlist(*c);
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    // Only after every object is live and every component listed, so that a hook can already find
    // the rest of its tree.
    refreshTree(ref);
    return ref;
}

void Engine::componentAdded(Component& c) {
    enlist(c);
    refreshComponent(c);
}

void Engine::enlist(Component& c) {
    // Already listed. This makes a second call harmless.
    if (c.slot_ != Component::kNoSlot) return;
    c.slot_ = components_.size();
    components_.push_back(&c);
    if (c.hasFrameWork_) {
        c.frameSlot_ = perFrame_.size();
        perFrame_.push_back(&c);
    }
    // The next free index is offered as the value: the first component of a new class gets
    // classes_.size() and a list is added at that index, while later ones find the existing entry.
    auto [known, added] = classIndex_.try_emplace(&typeid(c), classes_.size());
    if (added) classes_.emplace_back();
    ClassList& own = classes_[known->second];
    c.classIndex_ = known->second;
    c.classSlot_ = own.list.size();
    own.list.push_back(&c);
}

// Leaves a null instead of erasing, so walks by index and the slots stored in other components
// stay right. The counters tell compact() whether there is anything to do.
void Engine::delist(Component& c) {
    if (c.slot_ != Component::kNoSlot) {
        components_[c.slot_] = nullptr;
        c.slot_ = Component::kNoSlot;
        ++deadComponents_;
    }
    if (c.frameSlot_ != Component::kNoSlot) {
        perFrame_[c.frameSlot_] = nullptr;
        c.frameSlot_ = Component::kNoSlot;
        ++deadPerFrame_;
    }
    if (c.classSlot_ != Component::kNoSlot) {
        ClassList& own = classes_[c.classIndex_];
        own.list[c.classSlot_] = nullptr;
        c.classSlot_ = Component::kNoSlot;
        ++own.dead;
    }
}

// Closes the holes and rewrites the stored slots: in A, null, C the last moves from slot 2 to 1.
// It does nothing during a per-frame walk, whose index would then skip components.
void Engine::compact() {
    if (walking_ > 0) return;
    auto squeeze = [](std::vector<Component*>& list, std::size_t& dead,
                      std::size_t Component::*slot) {
        if (dead == 0) return;
        std::size_t to = 0;
        for (Component* c : list)
            if (c) {
                c->*slot = to;
                list[to++] = c;
            }
        list.resize(to);
        dead = 0;
    };
    squeeze(components_, deadComponents_, &Component::slot_);
    squeeze(perFrame_, deadPerFrame_, &Component::frameSlot_);
    for (ClassList& own : classes_) squeeze(own.list, own.dead, &Component::classSlot_);
}

// The single rule for being active. The refresh functions compare it with activeNow_, which says
// what the component was last told.
bool Engine::wantsActive(const Component& c) const {
    return c.object_ && c.object_->live_ && !c.destroyed_ && c.enabled_ &&
           c.object_->activeInHierarchy();
}

// Gathers references and not plain pointers, because the hooks run from the list may destroy
// components further along in it.
void Engine::collect(Object& o, std::vector<Ref<Component>>& out) {
    for (auto& c : o.components_)
        if (!c->destroyed_) out.emplace_back(c.get());
    for (auto& ch : o.children_)
        if (!ch->destroyed_) collect(*ch, out);
}

void Engine::deactivate(Component& c) {
    // Cleared before the hook, so that a refresh started from inside it does not deactivate the
    // component a second time.
    c.activeNow_ = false;
    routines_.stopAllFor(c);
    c.onBecameInactive();
}

void Engine::refreshTree(Object& root) {
    if (!root.live_) return;
    std::vector<Ref<Component>> comps;
    collect(root, comps);
    // Leaving first, then creation of everything newly active, then activation.
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->activeNow_ && !wantsActive(*c)) deactivate(*c);
    // Creation does not ask for enabled_: a disabled component on an active object gets
    // onCreated() now and onBecameActive() only once it is enabled.
    for (auto& r : comps)
        if (Component* c = r.get(); c && !c->created_ && !c->destroyed_ && c->object_->live_ &&
                                    c->object_->activeInHierarchy()) {
            c->created_ = true;
            c->onCreated();
        }
    // The state is looked at again for each component, since a creation hook above may have
    // switched it or its object off.
    for (auto& r : comps)
        if (Component* c = r.get(); c && !c->activeNow_ && c->created_ && wantsActive(*c)) {
            c->activeNow_ = true;
            if (!c->started_) pendingFirstFrame_.emplace_back(c);
            c->onBecameActive();
        }
}

// The same steps as refreshTree() for one component, for when it is added or its own state
// changes.
void Engine::refreshComponent(Component& c) {
    if (!c.object_ || !c.object_->live_) return;
    Ref<Component> self(&c);
    if (c.activeNow_ && !wantsActive(c)) {
        deactivate(c);
        return;
    }
    if (!c.created_ && !c.destroyed_ && c.object_->activeInHierarchy()) {
        c.created_ = true;
        c.onCreated();
    }
    // `self` is tested first because onCreated() may have destroyed the component, and then `c`
    // must not be touched.
    if (self && !c.activeNow_ && c.created_ && wantsActive(c)) {
        c.activeNow_ = true;
        if (!c.started_) pendingFirstFrame_.emplace_back(&c);
        c.onBecameActive();
    }
}

// Only queues; the object keeps working until destroyPending(). Asking twice has no further
// effect.
void Engine::destroy(Object& object) {
    if (object.destroyPending_ || object.destroyed_) return;
    object.destroyPending_ = true;
    pendingDestroy_.emplace_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.destroyPending_ || component.destroyed_) return;
    component.destroyPending_ = true;
    pendingComponentDestroy_.emplace_back(&component);
}

void Engine::destroyAfter(Object& object, float seconds) {
    timedDestroy_.push_back({&object, time_.time() + seconds});
}

void Engine::markSurviveSceneLoads(Object& object) {
    // A scene load looks at this mark on root objects only, so a child has to become a root to be
    // kept.
    if (object.parent_) reparent(object, nullptr);
    object.surviveSceneLoads_ = true;
}

// Hands ownership to the caller and leaves parent_ as it was. Null means the object was not in the
// list its parent_ points to, so there is nothing to move.
std::unique_ptr<Object> Engine::detach(Object& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &object; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<Object> owned = std::move(*it);
    list.erase(it);
    return owned;
}

void Engine::reparent(Object& object, Object* newParent) {
    if (object.parent_ == newParent) return;
    // Walks up from the new parent. If the object is met on the way, the move would close a circle
    // that no root owns.
    for (Object* p = newParent; p; p = p->parent_)
        if (p == &object) {
            Log::warning("cannot parent " + object.path() + " under its own descendant");
            return;
        }
    std::unique_ptr<Object> owned = detach(object);
    if (!owned) return;
    object.parent_ = newParent;
    if (newParent)
        newParent->children_.push_back(std::move(owned));
    else
        roots_.push_back(std::move(owned));
    // The new parent may be active where the old one was not, or the reverse.
    refreshTree(object);
}

// Runs the hooks but frees nothing; destroyPending() unlists and erases the component afterwards.
// One that was never created gets no destroyed-hook.
void Engine::destroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    if (c.activeNow_) deactivate(c);
    c.destroyed_ = true;
    delayed_.cancelAll(c);
    if (c.created_) c.onDestroyed();
}

void Engine::destroyNow(Object& object) {
    if (object.destroyed_) return;
    std::vector<Ref<Component>> comps;
    collect(object, comps);
    std::vector<Object*> objs;
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        objs.push_back(o);
        // Set throughout the tree before any hook runs, so a hook that calls destroy() on part of
        // it queues nothing.
        o->destroyPending_ = true;
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
    // All components become inactive before the first destroyed-hook, so none of them is still
    // active while its neighbours are torn down.
    for (auto& r : comps)
        if (Component* c = r.get(); c && c->activeNow_) deactivate(*c);
    for (auto& r : comps)
        if (Component* c = r.get(); c && !c->destroyed_) {
            c->destroyed_ = true;
            delayed_.cancelAll(*c);
            if (c->created_) c->onDestroyed();
        }
    for (Object* o : objs) o->destroyed_ = true;
    // No hooks run from here on. Every component leaves the engine's lists before its memory goes,
    // or the next walk would meet a dangling pointer.
    for (Object* o : objs) {
        for (auto& c : o->components_) {
            delist(*c);
            c->expire();
        }
        o->expire();
    }
    std::unique_ptr<Object> owned = detach(object);
    owned.reset();
}

void Engine::destroyPending() {
    // Destroyed-hooks may destroy more; keep going until nothing is left.
    for (int guard = 0; guard < 16; ++guard) {
        if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) break;
        // Taken out of the member first, so that whatever the hooks destroy lands in a fresh list
        // and is handled in the next round. After 16 rounds the remainder waits for the next call.
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) {
                destroyComponentNow(*c);
                delist(*c);
                // Fetched before the erase, which frees the component.
                Object& o = c->object();
                c->expire();
                std::erase_if(o.components_, [c](auto& p) { return p.get() == c; });
            }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& r : objs)
            if (Object* o = r.get()) destroyNow(*o);
    }
    compact();
}

void Engine::runFirstFrames() {
    // Components activated by these hooks are queued for the next frame. One that is inactive now
    // is dropped from the queue and joins again when it becomes active, because started_ is still
    // false.
    auto pending = std::move(pendingFirstFrame_);
    pendingFirstFrame_.clear();
    for (auto& r : pending) {
        Component* c = r.get();
        if (!c || c->started_ || !c->activeNow_ || c->destroyed_) continue;
        c->started_ = true;
        c->onFirstFrame();
    }
}

void Engine::runPerFrame() {
    // Components that join during the walk wait for the next frame.
    ++walking_;
    const std::size_t n = perFrame_.size();
    // Goes by index, since hooks may add components and make the vector move its storage.
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = perFrame_[i];
        if (c && c->started_ && c->activeNow_ && !c->destroyed_) c->onFrame();
    }
    --walking_;
}

// Spends the frame's time in equal steps and carries the rest over: with a step of 0.02, a frame
// of 0.05 runs two steps and keeps 0.01. The small tolerance keeps rounding from losing a step
// that is just due.
void Engine::runFixedSteps() {
    if (time_.timeScale() <= 0) return;
    fixedAccumulator_ += time_.deltaTime();
    int steps = 0;
    while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-6 && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::fixedDeltaTime;
        ++steps;
        for (EngineSystem* s : systems_) s->fixedStep(Time::fixedDeltaTime);
    }
    // At the limit the remaining time is dropped, so a long stall slows the simulation down
    // instead of being caught up over later frames.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;
}

void Engine::frame(float unscaledDelta) {
    Engine* saved = gCurrent;
    gCurrent = this;
    for (EngineSystem* s : systems_) s->beforeFrame();
    time_.beginFrame(unscaledDelta);
    // Before the first frames, so that components of a newly loaded scene start and run within
    // this same frame.
    processSceneLoads();
    runFirstFrames();
    runFixedSteps();
    for (EngineSystem* s : systems_) s->processInput();
    MainThreadQueue::drain();
    runPerFrame();
    routines_.resumeDue();
    delayed_.runDue();
    for (auto it = timedDestroy_.begin(); it != timedDestroy_.end();) {
        if (!it->object) {
            it = timedDestroy_.erase(it);
        } else if (time_.time() >= it->due) {
            // Queued and carried out by destroyPending() below, so the object still takes part in
            // the rest of this frame.
            destroy(*it->object);
            it = timedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    for (EngineSystem* s : systems_) s->animate(time_.deltaTime(), time_.unscaledDeltaTime());
    routines_.resumeEndOfFrame();
    for (EngineSystem* s : systems_) s->endOfFrame();
    // Last, after the systems are done with the frame, because it frees objects they may still
    // have been using.
    destroyPending();
    gCurrent = saved ? saved : this;
}

void Engine::applicationPause(bool paused) {
    pauseChanged_.notify(paused);
    // A snapshot, since a hook may add components to the list or destroy some that are still to be
    // told.
    std::vector<Ref<Component>> comps;
    for (Component* c : components_)
        if (c && c->activeNow_) comps.emplace_back(c);
    for (auto& r : comps)
        if (Component* c = r.get()) c->onApplicationPause(paused);
}

void Engine::addSystem(EngineSystem* system) {
    systems_.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

Object* Engine::instantiate(std::string_view templatePath, Object* parent,
                            std::vector<DataError>* errors) {
    std::vector<DataError> local;
    // Errors are collected locally, so they can be logged even when the caller passes no list.
    auto tree = loader_.buildTemplate(*this, templatePath, local);
    if (!tree) {
        for (auto& e : local) Log::error(e.toString());
        if (errors) errors->insert(errors->end(), local.begin(), local.end());
        return nullptr;
    }
    return &adopt(std::move(tree), parent);
}

// Nothing is loaded yet. The next processSceneLoads() does the work and fills in the returned
// record, which the caller can watch.
std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view scenePath) {
    auto load = std::make_shared<SceneLoad>();
    load->path = std::string(scenePath);
    sceneLoads_.push_back(load);
    return load;
}

bool Engine::loadSceneNow(std::string_view scenePath, std::vector<DataError>* errors) {
    std::vector<DataError> local;
    std::string name;
    // Built completely before the old scene is touched, so a scene that cannot be loaded leaves
    // the present one running.
    auto built = loader_.buildScene(*this, scenePath, local, name);
    if (!local.empty()) {
        for (auto& e : local) Log::error(e.toString());
        if (errors) errors->insert(errors->end(), local.begin(), local.end());
        return false;
    }
    sceneChanging_.notify();
    // The old scene goes, apart from what survives scene loads.
    std::vector<Object*> old;
    for (auto& r : roots_)
        if (!r->surviveSceneLoads_) old.push_back(r.get());
    for (Object* o : old) destroyNow(*o);
    sceneName_ = name;
    // All new roots are listed and made live before any hook runs, so a hook in the first root can
    // already find objects in the last.
    std::vector<Object*> adopted;
    for (auto& t : built) {
        Object* raw = t.get();
        raw->parent_ = nullptr;
        roots_.push_back(std::move(t));
        adopted.push_back(raw);
    }
    for (Object* o : adopted) {
        std::vector<Object*> stack{o};
        while (!stack.empty()) {
            Object* x = stack.back();
            stack.pop_back();
            x->live_ = true;
            for (auto& c : x->components_) enlist(*c);
            for (auto& ch : x->children_) stack.push_back(ch.get());
        }
    }
    compact();
    // References again: a hook in one root may destroy another before its turn.
    std::vector<Ref<Object>> refs(adopted.begin(), adopted.end());
    for (auto& r : refs)
        if (Object* o = r.get()) refreshTree(*o);
    return true;
}

void Engine::processSceneLoads() {
    // A load requested by a hook during this loop goes into the emptied list and waits for the
    // next frame.
    auto loads = std::move(sceneLoads_);
    sceneLoads_.clear();
    for (auto& load : loads) {
        load->failed = !loadSceneNow(load->path, &load->errors);
        // Set after the result, so that whoever sees `done` can read `failed` and `errors`.
        load->done = true;
    }
}

std::vector<Object*> Engine::roots() const {
    std::vector<Object*> out;
    for (auto& r : roots_)
        if (!r->destroyed_) out.push_back(r.get());
    return out;
}

// The first part of the path names a root, and the rest is searched below it. With several roots
// of one name, the next is tried when the first lacks the rest.
Object* Engine::find(std::string_view path) const {
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->destroyed_ || r->name_ != first) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Object* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

namespace {
void walk(Object& o, const std::function<void(Object&)>& fn) {
    fn(o);
    for (Object* c : o.children()) walk(*c, fn);
}
}  // namespace

Object* Engine::findWithTag(std::string_view tag) const {
    for (Object* r : roots()) {
        Object* found = nullptr;
        walk(*r, [&](Object& o) {
            // The walk cannot stop early, so the test on `found` keeps the first match, parents
            // before their children.
            if (!found && o.tag() == tag && o.activeInHierarchy()) found = &o;
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<Object*> Engine::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* r : roots())
        walk(*r, [&](Object& o) {
            if (o.tag() == tag && o.activeInHierarchy()) out.push_back(&o);
        });
    return out;
}

// Counts inactive objects too, unlike the searches by tag.
std::size_t Engine::objectCount() const {
    std::size_t n = 0;
    for (Object* r : roots()) walk(*r, [&](Object&) { ++n; });
    return n;
}

}  // namespace engine
