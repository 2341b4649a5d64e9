/*
 * The listener hook has an empty body, so the callback passed in is dropped.
 */
#include "game/analytics/GAMopubIntegration.h"

void GAMopubIntegration::ListenForImpressions(
    const std::function<void(const std::string&)>& /*callback*/) {}
