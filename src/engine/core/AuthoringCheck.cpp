/*
 * Appends findings to a list owned by the caller, each placed by the component's file and pointer.
 */
#include "engine/core/AuthoringCheck.h"

namespace engine {

std::string AuthoringCheck::pointerOf(std::string_view field) const {
    // With pointer_ "/components/2", the field "speed" gives "/components/2/speed"; no field means
    // the component itself.
    if (field.empty()) return pointer_;
    return pointer_ + "/" + std::string(field);
}

void AuthoringCheck::error(const std::string& message, std::string_view field) {
    findings_.push_back({file_, pointerOf(field), message});
}

void AuthoringCheck::warning(const std::string& message, std::string_view field) {
    DataError finding{file_, pointerOf(field), message};
    finding.warning = true;
    findings_.push_back(std::move(finding));
}

}  // namespace engine
