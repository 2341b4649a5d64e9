/*
 * Converts between numbers and text, with __cpp_lib_to_chars deciding at compile time between the
 * standard library's charconv and the C library. Parsing gives a value only if the whole text is a
 * number within range. On the C path plainNumberText first refuses forms that only strtod accepts,
 * then parseWithC converts and checks where the parser stopped.
 */
#include "engine/util/NumberText.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

// strtod also takes leading spaces, a '+' and hexadecimal; from_chars (general) takes none.
bool plainNumberText(std::string_view text) {
    if (text.empty()) return false;
    const char first = text.front();
    // The range from '\t' to '\r' covers tab, newline, vertical tab, form feed and carriage
    // return.
    if (first == '+' || first == ' ' || (first >= '\t' && first <= '\r')) return false;
    // An x marks a hexadecimal prefix and a p its exponent: strtod would read "0x10" as 16.
    for (char c : text)
        if (c == 'x' || c == 'X' || c == 'p' || c == 'P') return false;
    return true;
}

template <class T, class Parse>
std::optional<T> parseWithC(std::string_view text, Parse parse) {
    if (!plainNumberText(text)) return std::nullopt;
    // A string_view need not end in a null character, which the C functions require.
    const std::string copy(text);
    char* end = nullptr;
    // The C functions set errno on failure but do not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    // For "12a" end stops after two of three characters, so the text is refused.
    const T value = parse(copy.c_str(), &end);
    // Out of range is refused, as from_chars refuses it, not taken as infinity or zero.
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> NumberText::parseDoubleWithC(std::string_view text) {
    return parseWithC<double>(text, [](const char* s, char** e) { return std::strtod(s, e); });
}

std::optional<float> NumberText::parseFloatWithC(std::string_view text) {
    return parseWithC<float>(text, [](const char* s, char** e) { return std::strtof(s, e); });
}

std::string NumberText::formatWithC(float value) {
    std::array<char, 32> buffer{};
    // The fewest significant digits that read back to the same float.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer.data(), buffer.size(), "%.*g", digits, static_cast<double>(value));
        // NaN equals nothing, itself included, so it runs through all nine rounds and keeps the
        // last text.
        if (std::strtof(buffer.data(), nullptr) == value) break;
    }
    return buffer.data();
}

std::optional<double> NumberText::parseDouble(std::string_view text) {
#if defined(__cpp_lib_to_chars)
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
#else
    return parseDoubleWithC(text);
#endif
}

std::optional<float> NumberText::parseFloat(std::string_view text) {
#if defined(__cpp_lib_to_chars)
    float v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v,
                                   std::chars_format::general);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
#else
    return parseFloatWithC(text);
#endif
}

std::string NumberText::format(float value) {
#if defined(__cpp_lib_to_chars)
    std::array<char, 32> buffer{};
    auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc()) return "0";
    // to_chars writes no terminating null, so ptr marks the end.
    return std::string(buffer.data(), ptr);
#else
    return formatWithC(value);
#endif
}

}  // namespace engine
