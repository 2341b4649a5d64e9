/*
 * Builds the lists of analytics identifiers from the game's own constants, enum names and tables,
 * so a row added to the advert event table or the in-app item names appears here without a change.
 * resources() derives its rows from resourceItemTypes(), so both cover the same sources.
 */
#include "game/analytics/GameEventIds.h"

#include "game/analytics/AdsGAEvents.h"
#include "game/analytics/AdsGA_Helper.h"
#include "game/core/GA_Resources.h"
#include "game/core/InAppItemName.h"
#include "game/core/Utilities.h"

std::vector<std::string> GameEventIds::designEvents() {
    std::vector<std::string> ids{
        FacebookInitialized,
        FacebookActivateApp,
    };
    for (const AdsGAEventsEntry& entry : kAdsGAEventsTable)
        ids.push_back(AdsGA_Helper::prefix + std::string(entry.suffix));
    return ids;
}

std::vector<GameEventIds::Progression> GameEventIds::progressions() {
    std::vector<Progression> names;
    const std::string episode = Utilities::Point + std::to_string(Utilities::currentEpisode());
    // Levels count from 1 and include TOTAL_LEVELS, so the last row ends in that number.
    for (int level = 1; level <= Utilities::TOTAL_LEVELS; ++level)
        names.push_back({Utilities::World, episode, Utilities::Phase + std::to_string(level)});
    return names;
}

std::vector<std::string> GameEventIds::resourceItemTypes() {
    return {Utilities::LevelComplete, Utilities::RewardedVid, Utilities::WelcomePopup,
            StorePackItemType, StyleItemType};
}

std::vector<GameEventIds::Resource> GameEventIds::resources() {
    const std::string coins(toString(GA_Resources::Coins));
    std::vector<Resource> resources;
    // The source serves as both item type and item id.
    for (const std::string& source : resourceItemTypes()) resources.push_back({coins, source, source});
    return resources;
}

std::vector<GameEventIds::Business> GameEventIds::businessEvents() {
    std::vector<Business> events;
    // The enum value is not needed: the name becomes the item type.
    for (const auto& [value, name] : kInAppItemNameNames)
        events.push_back({BusinessCurrency, std::string(name), BusinessCartType});
    return events;
}
