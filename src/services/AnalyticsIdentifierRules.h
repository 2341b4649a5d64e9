#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The limits the analytics server puts on identifiers. The server drops an event that breaks
// them, so the simulation stores it flagged and warns, where the real client would only warn.
// Each check returns an empty string for an accepted value, otherwise the reason.
class AnalyticsIdentifierRules {
public:
    static constexpr std::size_t maxDesignParts = 5;
    static constexpr std::size_t maxDesignPartLength = 32;
    static constexpr std::size_t maxNameLength = 64;
    static constexpr std::size_t maxPlacementLength = 64;
    static constexpr std::size_t maxCartTypeLength = 32;

    // Letters, digits, space and -_.()!?
    static bool isEventCharacter(char c);

    // 1 to 5 parts separated by ':', each 1 to 32 event characters.
    static std::string checkDesignEventId(std::string_view id);
    static bool isValidDesignEventId(std::string_view id) { return checkDesignEventId(id).empty(); }

    // 1 to 64 event characters: progression names, resource and business item types and ids.
    static std::string checkName(std::string_view name);
    // The first name is required; an empty later name means "absent", and the third needs the
    // second.
    static std::string checkProgressionNames(std::string_view first, std::string_view second,
                                             std::string_view third);
    // Letters only, and one of the declared currencies.
    static std::string checkResourceCurrency(std::string_view currency,
                                             const std::vector<std::string>& declared);
    // A name (as checkName) and one of the declared item types.
    static std::string checkResourceItemType(std::string_view itemType,
                                             const std::vector<std::string>& declared);
    static std::string checkAdPlacement(std::string_view placement);
    // Three capital letters (ISO 4217).
    static std::string checkBusinessCurrency(std::string_view currency);
    static std::string checkCartType(std::string_view cartType);
};

}  // namespace engine
