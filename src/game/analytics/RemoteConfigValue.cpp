/*
 * Reads numbers out of remote-configuration text. The readers trim the text, drop one leading plus
 * sign and then parse; a failure is an empty optional, logged by number() and wholeNumber() but
 * not by parseWholeNumber(). The ranged number() builds on the plain one and adds its bounds
 * check.
 */
#include "game/analytics/RemoteConfigValue.h"

#include <array>
#include <charconv>
#include <cmath>

#include "engine/util/Log.h"
#include "engine/util/NumberText.h"

namespace {

// Unlike std::isspace, this does not depend on the locale and accepts negative char values.
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

void reportUnparsable(std::string_view key, std::string_view text) {
    engine::Log::info("GT >> RemoteConfig:" + std::string(key) + " is not a number: \"" +
                      std::string(text) + "\"");
}

// from_chars takes no leading '+', which a hand-edited value may carry.
std::string_view numberPart(std::string_view trimmed) {
    // "+5" becomes "5", while "+-5" and a lone "+" stay whole so that from_chars refuses them.
    if (trimmed.size() > 1 && trimmed.front() == '+' && trimmed[1] != '-') trimmed.remove_prefix(1);
    return trimmed;
}

}  // namespace

std::string RemoteConfigValue::trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::optional<float> RemoteConfigValue::number(std::string_view key, std::string_view text) {
    const std::string trimmed = trim(text);
    // This is a view into trimmed, which must therefore stay a named local until parsing ends.
    const std::string_view digits = numberPart(trimmed);
    auto value = engine::NumberText::parseFloat(digits);
    // A NaN or infinite wait would stall the level start or the spinner for good.
    if (!value || !std::isfinite(*value)) {
        reportUnparsable(key, text);
        return std::nullopt;
    }
    return value;
}

std::optional<float> RemoteConfigValue::number(std::string_view key, std::string_view text,
                                              float least, float most) {
    auto value = number(key, text);
    // Both bounds are allowed: with 0 to 3600, "3600" passes and "3601" is refused. NaN would slip
    // through these comparisons, but the plain number() has already dropped it.
    if (value && (*value < least || *value > most)) {
        engine::Log::info("GT >> RemoteConfig:" + std::string(key) + " is out of range (" +
                          format(least) + " to " + format(most) + "): \"" + std::string(text) +
                          "\"");
        return std::nullopt;
    }
    return value;
}

std::optional<int> RemoteConfigValue::parseWholeNumber(std::string_view text) {
    const std::string trimmed = trim(text);
    const std::string_view digits = numberPart(trimmed);
    int value = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // The whole text must be used up: "12" gives 12, but "12abc" and "1.5" stop early and
    // "99999999999" overflows int, so these give nothing.
    if (digits.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<int> RemoteConfigValue::wholeNumber(std::string_view key, std::string_view text) {
    auto value = parseWholeNumber(text);
    if (!value) reportUnparsable(key, text);
    return value;
}

std::string RemoteConfigValue::format(float value) {
    return engine::NumberText::format(value);
}
