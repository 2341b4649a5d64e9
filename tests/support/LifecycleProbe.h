/*
 * Six lifecycle hooks feed one helper, which appends to a journal shared by all probes, so its
 * entries show the order of calls across objects.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

// Records every hook it receives, tagged with its object's name, into a shared log.
class LifecycleProbe : public engine::Component {
public:
    // Not owned by the probe. Null turns recording off, and a vector set here must outlive its use
    // by the hooks.
    static inline std::vector<std::string>* journal = nullptr;
    int counter = 0;
    float speed = 0;
    std::string label;

    void onCreated() override { note("created"); }
    void onBecameActive() override { note("active"); }
    void onBecameInactive() override { note("inactive"); }
    void onFirstFrame() override { note("first"); }
    void onFrame() override { note("frame"); }
    void onDestroyed() override { note("destroyed"); }

    void Bump() { ++counter; }
    void Add(int n) { counter += n; }
    void SetLabel(const std::string& s) { label = s; }

private:
    void note(const char* what) {
        // An object named Door that receives onFrame adds "Door:frame".
        if (journal) journal->push_back(object().name() + ":" + what);
    }
};
