#pragma once

#include <optional>
#include <string>
#include <string_view>

// Conversions of remote-configuration texts. A number that does not parse gives nothing and a
// debug line naming the key, so the caller keeps its current value.
class RemoteConfigValue {
public:
    RemoteConfigValue() = delete;

    static std::string trim(std::string_view text);
    // True only for the exact text "1"; no trimming.
    static bool isOne(std::string_view text) { return text == "1"; }
    // A finite decimal number, surrounding white space allowed.
    static std::optional<float> number(std::string_view key, std::string_view text);
    // The same, refused (with a debug line) outside [least, most]: a server's typo of
    // 1000000 would hold a wait for ever.
    static std::optional<float> number(std::string_view key, std::string_view text, float least,
                                       float most);
    static std::optional<int> wholeNumber(std::string_view key, std::string_view text);
    // The same reading as wholeNumber, without the debug line.
    static std::optional<int> parseWholeNumber(std::string_view text);
    // Shortest text that reads back as the same number.
    static std::string format(float value);
};
