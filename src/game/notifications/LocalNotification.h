#pragma once

#include "engine/core/Component.h"

// One reminder a day after each start, through the one-call notification service. It replaces
// the one the last start scheduled, so starts never pile up copies.
class LocalNotification : public engine::Component {
public:
    static constexpr const char* message =
        "Milo needs your help to complete the puzzles! Return to help him.";

    void onFirstFrame() override;
};
