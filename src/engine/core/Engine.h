#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/DataLoader.h"
#include "engine/core/DelayedCalls.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneLoad.h"
#include "engine/core/Time.h"
#include "engine/util/Multicast.h"

namespace engine {

class Component;

// Owns every scene object and runs the frame. One engine is current at a time.
class Engine {
public:
    explicit Engine(std::filesystem::path dataRoot = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayed_; }
    DataLoader& loader() { return loader_; }

    // A new, active object; a root when parent is null.
    Object& createObject(std::string name, Object* parent = nullptr);
    // Destruction happens at the end of the frame.
    void destroy(Object& object);
    void destroy(Component& component);
    void destroyAfter(Object& object, float seconds);
    void markSurviveSceneLoads(Object& object);

    // Builds a template from data under parent (a root when null). Errors are
    // logged and returned through errors; nothing is left behind on failure.
    Object* instantiate(std::string_view templatePath, Object* parent = nullptr,
                        std::vector<DataError>* errors = nullptr);
    // Replaces the scene at the start of the next frame, keeping survivors.
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view scenePath);
    // Loads at once (the first scene of a run, tests).
    bool loadSceneNow(std::string_view scenePath, std::vector<DataError>* errors = nullptr);
    const std::string& sceneName() const { return sceneName_; }

    // One frame of unscaledDelta seconds.
    void frame(float unscaledDelta);
    void applicationPause(bool paused);
    // After a new scene has been read and before the old one goes.
    Multicast<>& sceneChanging() { return sceneChanging_; }
    // The application went to the background (true) or came back, before the components hear.
    Multicast<bool>& pauseChanged() { return pauseChanged_; }

    void addSystem(EngineSystem* system);
    // The engine's system of a kind (the latest added), or null.
    template <class T>
    T* system() const {
        for (auto it = systems_.rbegin(); it != systems_.rend(); ++it)
            if (auto* s = dynamic_cast<T*>(*it)) return s;
        return nullptr;
    }
    void removeSystem(EngineSystem* system);

    std::vector<Object*> roots() const;
    // "Root/Child/Leaf" from any root, inactive objects included.
    Object* find(std::string_view path) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (auto& r : roots_)
            if (!r->destroyed_)
                if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& r : roots_)
            if (!r->destroyed_)
                for (T* t : r->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }
    // Every T on an active object, as findComponents gives them but in no set order: read
    // from the engine's lists of each class that can be a T, so a search every frame costs
    // what the matches cost, not what the scene does.
    template <class T>
    std::vector<T*> liveComponents() const {
        std::vector<T*> out;
        std::vector<signed char>& can = classMatches_[&typeid(T)];
        can.resize(classes_.size(), -1);
        for (std::size_t i = 0; i < classes_.size(); ++i) {
            if (can[i] == 0) continue;
            for (Component* c : classes_[i].list) {
                if (!c) continue;
                if (can[i] < 0) can[i] = dynamic_cast<T*>(c) ? 1 : 0;
                if (can[i] == 0) break;
                if (!Object::isDying(*c) && !c->object_->destroyed_ &&
                    c->object_->activeInHierarchy())
                    out.push_back(static_cast<T*>(c));
            }
        }
        return out;
    }
    std::size_t objectCount() const;
    std::size_t componentCount() const { return components_.size() - deadComponents_; }
    // Those whose class has per-frame work: the ones the frame calls.
    std::size_t frameComponentCount() const { return perFrame_.size() - deadPerFrame_; }

    // Internal to the engine layer.
    void refreshTree(Object& root);
    void refreshComponent(Component& component);
    void componentAdded(Component& component);
    void reparent(Object& object, Object* newParent);
    // Puts a tree built by the loader into the scene and starts its lifecycle.
    Object& adopt(std::unique_ptr<Object> tree, Object* parent);

private:
    void runFirstFrames();
    void runPerFrame();
    void runFixedSteps();
    void processSceneLoads();
    void destroyPending();
    void destroyNow(Object& object);
    void destroyComponentNow(Component& component);
    void deactivate(Component& c);
    bool wantsActive(const Component& c) const;
    void collect(Object& o, std::vector<Ref<Component>>& out);
    // Joining and leaving the frame: constant time; leaving leaves a gap that
    // compact() closes once nothing walks the lists.
    void enlist(Component& c);
    void delist(Component& c);
    void compact();
    std::unique_ptr<Object> detach(Object& object);

    Time time_;
    RoutineScheduler routines_;
    DelayedCalls delayed_;
    DataLoader loader_;
    std::vector<std::unique_ptr<Object>> roots_;
    // In the order they joined; null where one left since the last compact().
    std::vector<Component*> components_;
    std::vector<Component*> perFrame_;
    std::size_t deadComponents_ = 0;
    std::size_t deadPerFrame_ = 0;
    // The same components by concrete class, in the order the classes first joined.
    struct ClassList {
        std::vector<Component*> list;
        std::size_t dead = 0;
    };
    std::vector<ClassList> classes_;
    std::unordered_map<const std::type_info*, std::size_t> classIndex_;
    // For each type asked for: whether each class is one (1), is not (0) or is not known yet.
    mutable std::unordered_map<const std::type_info*, std::vector<signed char>> classMatches_;
    int walking_ = 0;  // per-frame calls or pause hooks under way
    std::vector<Ref<Component>> pendingFirstFrame_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    struct TimedDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroy_;
    std::vector<std::shared_ptr<SceneLoad>> sceneLoads_;
    std::vector<EngineSystem*> systems_;
    std::string sceneName_;
    Multicast<> sceneChanging_;
    Multicast<bool> pauseChanged_;
    double fixedAccumulator_ = 0;
    Engine* previous_ = nullptr;
};

}  // namespace engine
