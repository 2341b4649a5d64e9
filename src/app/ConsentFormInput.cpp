/*
 * Turns presses on the simulated consent form into answers for the consent service, and builds the
 * state the window draws. A press is hit-tested against the current page, and the button found
 * goes through choose, the same route a direct caller takes. The manage page and its switch live
 * only here until confirm sends the switch's value to the service.
 */
#include "app/ConsentFormInput.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "services/SimulatedConsent.h"

using engine::ConsentFormState;
using Hit = engine::ConsentFormOverlay::Hit;
using FormKind = engine::SimulatedConsent::FormKind;

ConsentFormInput::ConsentFormInput(engine::SimulatedConsent& consent, std::string appName)
    : consent_(consent), appName_(std::move(appName)) {}

// This is more than a getter: when no form is pending it also clears the manage page and the
// switch. press and choose both call it first, so they never act on leftovers from an earlier
// form.
std::optional<ConsentFormState> ConsentFormInput::state() {
    std::optional<FormKind> kind = consent_.pendingForm();
    if (!kind) {
        // The next form starts on its first page, whoever answered this one.
        managing_ = false;
        personalisedAds_ = false;
        return std::nullopt;
    }
    ConsentFormState s;
    // The manage page takes precedence over the kind of form, as the service still reports the
    // same pending form while it is open.
    s.page = managing_                           ? ConsentFormState::Page::manageOptions
             : *kind == FormKind::PrivacyOptions ? ConsentFormState::Page::privacyOptions
                                                 : ConsentFormState::Page::consent;
    s.personalisedAds = personalisedAds_;
    if (!appName_.empty()) s.appName = appName_;
    return s;
}

bool ConsentFormInput::press(engine::Vec2 screenSize, engine::Vec2 point) {
    std::optional<ConsentFormState> s = state();
    if (!s) return false;
    Hit hit = engine::ConsentFormOverlay::hitTest(s, screenSize, point);
    if (hit != Hit::blocked) choose(hit);
    // A press that hits no button still counts as taken, so the caller can keep it from what lies
    // beneath the form.
    return true;
}

bool ConsentFormInput::choose(Hit button) {
    std::optional<ConsentFormState> s = state();
    if (!s) return false;
    // Only buttons of the current page are accepted; confirm, for one, does nothing on a page that
    // does not offer it.
    std::vector<Hit> offered = engine::ConsentFormOverlay::buttons(*s);
    if (std::find(offered.begin(), offered.end(), button) == offered.end()) return false;
    bool answered = false;
    switch (button) {
        case Hit::consent:
            answered = consent_.answerConsent();
            break;
        case Hit::doNotConsent:
            answered = consent_.answerDoNotConsent();
            break;
        case Hit::close:
            answered = consent_.closeForm();
            break;
        case Hit::confirm:
            answered = consent_.answerManage(personalisedAds_);
            break;
        case Hit::manage:
            managing_ = true;
            return true;
        case Hit::personalisedSwitch:
            personalisedAds_ = !personalisedAds_;
            return true;
        case Hit::back:
            managing_ = false;
            return true;
        case Hit::none:
        case Hit::blocked:
            return false;
    }
    // A refused answer leaves the page and the switch as they were.
    if (answered) {
        managing_ = false;
        personalisedAds_ = false;
    }
    return answered;
}
