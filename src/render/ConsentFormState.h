#pragma once

#include <string>

namespace engine {

// The consent service's form on screen this frame, copied out of the service so that drawing
// and hit-testing never reach into it.
struct ConsentFormState {
    enum class Page {
        consent,         // the first question: consent, do not consent, or manage options
        privacyOptions,  // the same choice revisited later, with a way out unchanged
        manageOptions    // the purposes one by one, reached from either
    };

    Page page = Page::consent;
    // The manage page's switch.
    bool personalisedAds = false;
    // Names the asker in the form's text.
    std::string appName = "this app";

    bool operator==(const ConsentFormState&) const = default;
};

}  // namespace engine
