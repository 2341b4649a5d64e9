#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

// What a manager does when another of its kind already holds the instance.
enum class SingletonDuplicate {
    StayInert,  // stays in its scene, unregistered
    Destroy,    // removes its object
};

// How long the instance lives.
enum class SingletonScope {
    Scene,  // goes with its scene
    Run,    // survives scene loads
};

// The game's managers with one instance each. The first one created wins; every manager
// claims in onCreated, so an instance is in place before any component's first frame.
template <class T>
class Singleton {
public:
    static inline T* Instance = nullptr;

protected:
    // True when `self` is the instance.
    static bool claimInstance(T& self, SingletonScope scope, SingletonDuplicate duplicate) {
        if (Instance && Instance != &self) {
            if (duplicate == SingletonDuplicate::Destroy) self.engine().destroy(self.object());
            return false;
        }
        Instance = &self;
        if (scope == SingletonScope::Run) self.engine().markSurviveSceneLoads(self.object());
        return true;
    }
    static void releaseInstance(const T& self) {
        if (Instance == &self) Instance = nullptr;
    }
};
