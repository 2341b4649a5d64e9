#pragma once

#include <functional>

namespace engine {

// The social-platform client: started once, then told each time the app comes to the front.
class SocialService {
public:
    virtual ~SocialService() = default;

    virtual bool isInitialized() const = 0;
    // The completion runs on the main thread in a later frame, and may never come (no network).
    // Asking again while a start is under way adds the completion to the same start.
    virtual void initialise(std::function<void()> onInitialised) = 0;
    // Reports an app activation; ignored before the client has started.
    virtual void activateApp() = 0;
};

}  // namespace engine
