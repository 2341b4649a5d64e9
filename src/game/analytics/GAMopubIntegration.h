#pragma once

#include <functional>
#include <string>

// Hook for an impression listener; nothing is listened to yet.
class GAMopubIntegration {
public:
    GAMopubIntegration() = delete;

    static void ListenForImpressions(const std::function<void(const std::string&)>& callback);
};
