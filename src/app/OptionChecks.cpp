/*
 * Builds CLI11 validators whose functions return an empty string to accept a value and the
 * complaint to refuse it.
 */
#include "app/OptionChecks.h"

#include <charconv>

CLI::Validator OptionChecks::notEmpty(const std::string& what) {
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            return text.empty() ? "needs " + what + ", not an empty name" : "";
        },
        "PATH");
}

CLI::Validator OptionChecks::wholeNumber(std::uint64_t most) {
    return CLI::Validator(
        [most](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const char* end = text.data() + text.size();
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            // The ptr test refuses trailing text such as "12x"; ec catches a minus sign and values
            // too large for 64 bits.
            if (text.empty() || ec != std::errc() || ptr != end || value > most)
                return "must be a whole number from 0 to " + std::to_string(most) + ", not '" +
                       text + "'";
            return "";
        },
        "N");
}
