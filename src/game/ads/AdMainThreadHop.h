#pragma once

#include <functional>
#include <thread>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/AdsService.h"

// Brings a service callback to a part of the ad manager on the main thread, and only while
// the manager lives: the target is the manager itself or one of its slots. Made on the main
// thread.
template <class Target>
class AdMainThreadHop {
public:
    AdMainThreadHop(engine::Component& owner, Target& target, engine::AdsService* service)
        : owner_(&owner), target_(&target), service_(service),
          mainThread_(std::this_thread::get_id()) {}

    // At once when already on the main thread, else in the next frame.
    void now(std::function<void(Target&)> work) const {
        if (std::this_thread::get_id() == mainThread_) {
            if (owner_) work(*target_);
            return;
        }
        nextFrame(std::move(work));
    }

    void nextFrame(std::function<void(Target&)> work) const {
        if (!service_) return;
        service_->runOnMainThread([owner = owner_, target = target_, work = std::move(work)] {
            if (owner) work(*target);
        });
    }

private:
    engine::Ref<engine::Component> owner_;
    Target* target_;
    engine::AdsService* service_;
    std::thread::id mainThread_;
};
