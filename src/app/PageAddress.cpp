/*
 * Turns the query string of a web address into a level number and a script path, both checked, and
 * collects a message for each part it refuses. Parsing carries on after a refusal, so one bad part
 * does not lose the others. Text from the address reaches a message only through shown() or once
 * isScriptName() has accepted it.
 */
#include "app/PageAddress.h"

#include <charconv>
#include <system_error>

namespace {

// Spelled out so that the locale has no say. Dot, backslash and percent are left out, so ".."
// cannot be formed.
bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Shown in a problem without letting the address write anything odd into the log.
std::string shown(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 64)) out += nameChar(c) || c == '_' || c == '.' ? c : '?';
    return out;
}

}  // namespace

bool PageAddress::isScriptName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    int slashes = 0;
    // Starting as if after a slash makes a leading slash an empty part, refused like the one in
    // "a//b"; a trailing one is caught at the end.
    char previous = '/';
    for (char c : name) {
        if (c == '/') {
            if (previous == '/' || ++slashes > 1) return false;
        } else if (!nameChar(c)) {
            return false;
        }
        previous = c;
    }
    return previous != '/';
}

PageAddress PageAddress::parse(std::string_view query, const std::filesystem::path& dataRoot) {
    PageAddress a;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
        if (pair.empty()) continue;
        const auto eq = pair.find('=');
        const std::string_view key = pair.substr(0, eq);
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
        if (key == "level") {
            int n = 0;
            // from_chars takes no plus sign or leading space and stops at the first non-digit, so
            // "5x" parses as 5 but leaves end short of the value's end.
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
                n < 1 || n > kLastLevel)
                a.problems.push_back("level must be 1 to " + std::to_string(kLastLevel) +
                                     ", not '" + shown(value) + "'");
            else
                a.level = n;
        } else if (key == "script") {
            if (!isScriptName(value)) {
                a.problems.push_back("no script may be named '" + shown(value) + "'");
                continue;
            }
            std::filesystem::path file = dataRoot / "Scripts" / (std::string(value) + ".txt");
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec))
                a.problems.push_back("no script " + std::string(value));
            else
                a.script = file;
        } else {
            a.problems.push_back("unknown '" + shown(key) + "'");
        }
    }
    return a;
}
