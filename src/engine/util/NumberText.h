#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Numbers read from and written to text as std::from_chars and std::to_chars do: the whole
// text is the number (no spaces, no '+'), and writing gives the shortest text that reads back
// to the same value. Where the standard library has no floating-point charconv (the web
// build's), the C library stands in under the same rules.
class NumberText {
public:
    static std::optional<double> parseDouble(std::string_view text);
    static std::optional<float> parseFloat(std::string_view text);
    static std::string format(float value);

    // The C library's stand-ins, built everywhere so the desktop's tests hold them to the
    // standard library's results.
    static std::optional<double> parseDoubleWithC(std::string_view text);
    static std::optional<float> parseFloatWithC(std::string_view text);
    static std::string formatWithC(float value);
};

}  // namespace engine
