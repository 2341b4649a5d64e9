#pragma once

#include <string>
#include <vector>

// Every fixed identifier the game hands to the analytics service, kept in one place so that a
// test can hold them all against the service's identifier rules. Identifiers built from run
// values (levels, multipliers) appear here for every value the game can produce.
struct GameEventIds {
    GameEventIds() = delete;

    static constexpr const char* FacebookInitialized = "Facebook:Initialized";
    static constexpr const char* FacebookActivateApp = "Facebook:ActivateApp";

    static constexpr const char* BusinessCurrency = "USD";
    static constexpr const char* BusinessCartType = "InAPP";
    // Resource item types of coins bought in the store and spent in the style shop.
    static constexpr const char* StorePackItemType = "StorePack";
    static constexpr const char* StyleItemType = "Style";

    struct Progression {
        std::string first;
        std::string second;
        std::string third;
    };
    struct Resource {
        std::string currency;
        std::string itemType;
        std::string itemId;
    };
    struct Business {
        std::string currency;
        std::string itemType;
        std::string cartType;
    };

    static std::vector<std::string> designEvents();
    static std::vector<Progression> progressions();
    // The item types of resource events: where coins come from. The analytics service is told
    // them at start-up and drops a resource event of any other.
    static std::vector<std::string> resourceItemTypes();
    static std::vector<Resource> resources();
    static std::vector<Business> businessEvents();
};
