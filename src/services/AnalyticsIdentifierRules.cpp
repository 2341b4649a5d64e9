/*
 * Checks identifiers against limits on length, characters and declared values, and gives the
 * outcome as text: empty for accepted, otherwise the reason. Nothing here keeps state. The helpers
 * in the unnamed namespace each test one aspect, and the public checks chain them so that the
 * first problem found is the one returned. Length is tested before characters, so an over-long
 * text is reported by its size even when it also holds a bad character.
 */
#include "services/AnalyticsIdentifierRules.h"

#include <algorithm>

namespace engine {
namespace {

// Plain range tests do not depend on the locale, and a negative char simply falls outside both
// ranges.
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Empty when every character is allowed, else the first offending one, described.
std::string badCharacter(std::string_view text) {
    auto it = std::find_if(text.begin(), text.end(),
                           [](char c) { return !AnalyticsIdentifierRules::isEventCharacter(c); });
    if (it == text.end()) return {};
    // As unsigned char, a byte of a multi-byte UTF-8 character becomes 128 to 255 instead of a
    // negative number, so it is reported by its code: "é" gives character code 195, its first
    // byte.
    auto byte = static_cast<unsigned char>(*it);
    if (byte < 0x20 || byte >= 0x7f)
        return "character code " + std::to_string(byte) + " not allowed";
    std::string message = "character '";
    message += *it;
    return message + "' not allowed";
}

std::string lengthProblem(std::string_view text, std::size_t max) {
    if (text.empty()) return "empty";
    if (text.size() > max) {
        return std::to_string(text.size()) + " characters, at most " + std::to_string(max);
    }
    return {};
}

}  // namespace

bool AnalyticsIdentifierRules::isEventCharacter(char c) {
    if (isAsciiLetter(c) || isAsciiDigit(c)) return true;
    switch (c) {
        case ' ':
        case '-':
        case '_':
        case '.':
        case '(':
        case ')':
        case '!':
        case '?':
            return true;
        default:
            return false;
    }
}

std::string AnalyticsIdentifierRules::checkDesignEventId(std::string_view id) {
    if (id.empty()) return "empty";
    std::size_t part = 0;
    std::size_t start = 0;
    while (true) {
        ++part;
        // Tested before the piece is looked at, so "a:b:c:d:e:f" fails on its sixth part whatever
        // that part holds, while a bad earlier part is reported first.
        if (part > maxDesignParts) {
            return "more than " + std::to_string(maxDesignParts) + " parts";
        }
        std::size_t end = id.find(':', start);
        std::string_view piece =
            id.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::string problem = lengthProblem(piece, maxDesignPartLength);
        if (problem.empty()) problem = badCharacter(piece);
        if (!problem.empty()) return "part " + std::to_string(part) + ": " + problem;
        if (end == std::string_view::npos) return {};
        // After a trailing ':' start equals id.size(), which substr still accepts. The piece is
        // then empty, so "a:" gives "part 2: empty".
        start = end + 1;
    }
}

std::string AnalyticsIdentifierRules::checkName(std::string_view name) {
    std::string problem = lengthProblem(name, maxNameLength);
    if (problem.empty()) problem = badCharacter(name);
    return problem;
}

std::string AnalyticsIdentifierRules::checkProgressionNames(std::string_view first,
                                                            std::string_view second,
                                                            std::string_view third) {
    if (auto problem = checkName(first); !problem.empty()) return "first name: " + problem;
    if (!second.empty()) {
        if (auto problem = checkName(second); !problem.empty()) return "second name: " + problem;
    }
    if (!third.empty()) {
        // The gap is reported before the third name's own content is checked.
        if (second.empty()) return "third name without a second";
        if (auto problem = checkName(third); !problem.empty()) return "third name: " + problem;
    }
    return {};
}

std::string AnalyticsIdentifierRules::checkResourceCurrency(
    std::string_view currency, const std::vector<std::string>& declared) {
    // all_of accepts an empty range, so the letters test alone would let an empty currency through
    // to the lookup.
    if (currency.empty()) return "empty";
    if (!std::all_of(currency.begin(), currency.end(), isAsciiLetter)) return "letters only";
    // The match is exact, case included: "gems" is not found in a list that declares "Gems".
    if (std::find(declared.begin(), declared.end(), currency) == declared.end()) {
        return "not declared";
    }
    return {};
}

std::string AnalyticsIdentifierRules::checkResourceItemType(
    std::string_view itemType, const std::vector<std::string>& declared) {
    if (std::string name = checkName(itemType); !name.empty()) return name;
    if (std::find(declared.begin(), declared.end(), itemType) == declared.end())
        return "not declared";
    return {};
}

std::string AnalyticsIdentifierRules::checkAdPlacement(std::string_view placement) {
    // Only the length is limited: an empty placement is accepted, and the characters are not
    // checked.
    if (placement.size() > maxPlacementLength) {
        return std::to_string(placement.size()) + " characters, at most " +
               std::to_string(maxPlacementLength);
    }
    return {};
}

std::string AnalyticsIdentifierRules::checkBusinessCurrency(std::string_view currency) {
    bool ok = currency.size() == 3 && std::all_of(currency.begin(), currency.end(),
                                                  [](char c) { return c >= 'A' && c <= 'Z'; });
    return ok ? std::string() : std::string("three capital letters expected");
}

std::string AnalyticsIdentifierRules::checkCartType(std::string_view cartType) {
    if (cartType.size() > maxCartTypeLength) {
        return std::to_string(cartType.size()) + " characters, at most " +
               std::to_string(maxCartTypeLength);
    }
    return {};
}

}  // namespace engine
