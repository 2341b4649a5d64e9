#pragma once

#include <atomic>
#include <functional>

#include "engine/services/ConsentService.h"

namespace engine {

// A consent form handed out by the simulated consent service. Showing goes back to the service
// (which knows whether another form is up, and whether it still exists); a form is good for one
// showing only, as the real ones are.
class SimulatedConsentForm final : public ConsentForm {
public:
    using ShowHandler = std::function<void(bool alreadyShown, ConsentCompletion onDismissed)>;

    explicit SimulatedConsentForm(ShowHandler handler);

    void show(ConsentCompletion onDismissed) override;

private:
    const ShowHandler handler_;
    std::atomic<bool> shown_{false};
};

}  // namespace engine
