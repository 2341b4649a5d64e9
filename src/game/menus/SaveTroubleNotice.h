#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/Singleton.h"

namespace engine {
class Text;
}  // namespace engine

// Tells the player, once a run, that progress is not being kept (a full or read-only
// disk would otherwise lose their coins and levels without a word), or that a damaged
// save was mended with some of it lost. Lives with the services, so it shows over
// whatever screen is up.
class SaveTroubleNotice : public engine::Component, public Singleton<SaveTroubleNotice> {
public:
    static constexpr const char* kMessage =
        "Your progress can't be saved right now. Free some space on your device.";
    static constexpr const char* kRepairedMessage =
        "Part of your saved progress was damaged. Everything that could be read is kept.";

    // The line shown; its object stays inactive until it is needed.
    engine::Ref<engine::Text> message;
    // Real seconds the line stays up (menus pause game time).
    float showSeconds = 6.0f;

    bool shown() const { return shown_; }

    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

private:
    engine::Routine Watch();
    bool shown_ = false;
};
