#pragma once

#include <string>

#include "engine/core/Component.h"

// Starts the app-analytics service and switches its collection on.
class FirebaseHandler : public engine::Component {
public:
    void Log(const std::string& log);

    void onFirstFrame() override;
};
