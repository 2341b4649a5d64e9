/*
 * Uses up the form on its first showing and hands the completion to the handler, saying whether it
 * was used before.
 */
#include "services/SimulatedConsentForm.h"

#include <utility>

namespace engine {

SimulatedConsentForm::SimulatedConsentForm(ShowHandler handler) : handler_(std::move(handler)) {}

void SimulatedConsentForm::show(ConsentCompletion onDismissed) {
    const bool alreadyShown = shown_.exchange(true);
    if (handler_) handler_(alreadyShown, std::move(onDismissed));
}

}  // namespace engine
