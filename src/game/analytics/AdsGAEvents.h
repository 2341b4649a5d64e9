/*
 * Numbers the advert moments the game reports and ties each number to two strings: the
 * enumerator's own name and the suffix of its analytics event. One table holds both and is indexed
 * by number, so finding a suffix is an array access, not a search. The compiler checks that order,
 * and the name list for engine::EnumNames is derived from the same rows. A new value therefore
 * needs the next free number, a raised count and a row at the matching position.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/util/EnumNames.h"

// Every moment of an advert's life the game reports, as "Admob:" plus the value's suffix.
// The numbers are fixed: 2 to 43 run in groups of five streams (first interstitial, second
// interstitial, loading-screen interstitial, video, rewarded).
enum class AdsGAEvents {
    Initializing = 0,
    Initialized = 1,
    // In the grouped part one stream along adds 1 and one stage on adds 5. The first interstitial
    // thus runs 2, 7, 12, 17, 22, 27 for request, loaded, show call, about to display, displayed
    // and no inventory.
    LoadInterstitialAd = 2,
    LoadSecInterstitialAd = 3,
    LoadInterstitialAdAtLoadingScreen = 4,
    LoadVideoAd = 5,
    LoadRewardedAd = 6,
    InterstitialAdLoaded = 7,
    InterstitialSecAdLoaded = 8,
    InterstitialAdLoadedAtLoadingScreen = 9,
    VideoAdLoaded = 10,
    RewardedAdLoaded = 11,
    // Sent as "ShowCall", apart from WillDisplay (17) and Displayed (22), so a call to show can be
    // counted separately from an advert that appeared.
    ShowInterstitialAd = 12,
    ShowSecInterstitialAd = 13,
    ShowInterstitialAdAtLoadingScreen = 14,
    ShowVideoAd = 15,
    ShowRewardedAd = 16,
    InterstitialAdWillDisplay = 17,
    InterstitialSecAdWillDisplay = 18,
    InterstitialAdWillDisplayAtLoadingScreen = 19,
    VideoAdWillDisplay = 20,
    RewardedAdWillDisplay = 21,
    InterstitialAdDisplayed = 22,
    InterstitialSecAdDisplayed = 23,
    InterstitialAdDisplayedAtLoadingScreen = 24,
    VideoAdDisplayed = 25,
    RewardedAdDisplayed = 26,
    InterstitialAdNoInventory = 27,
    InterstitialSecAdNoInventory = 28,
    InterstitialAdNoInventoryAtLoadingScreen = 29,
    VideoAdNoInventory = 30,
    RewardedAdNoInventory = 31,
    // Started and Reward exist for the rewarded stream alone. These two numbers interrupt the
    // groups of five, so the regular step holds from 2 to 31 and again from 34 to 43.
    RewardedAdStarted = 32,
    RewardedAdReward = 33,
    // The groups resume with clicked (34 to 38) and closed (39 to 43). A stream keeps its offset:
    // video is 5 - 2 = 3 in the request group, so its click is 34 + 3 = 37.
    InterstitialAdClicked = 34,
    InterstitialSecAdClicked = 35,
    InterstitialAdClickedAtLoadingScreen = 36,
    VideoAdClicked = 37,
    RewardedAdClicked = 38,
    InterstitialAdClosed = 39,
    InterstitialSecAdClosed = 40,
    InterstitialAdClosedAtLoadingScreen = 41,
    VideoAdClosed = 42,
    RewardedAdClosed = 43,
    // From here on numbers follow no stream pattern, so they can't be computed from an offset.
    AdaptersInitialized = 44,
    AdaptersNotInitialized = 45,
    // Paid events cover the first interstitial, rewarded and loading-screen streams, in that
    // order. The second interstitial and video have no such value.
    InterstitialAdPaidEvent = 46,
    RewardedAdPaidEvent = 47,
    InterstitialAd_AtLoadingScreen_PaidEvent = 48,
    // App-open moments take the unbroken range 49 to 59.
    AppOpenAd_Load = 49,
    AppOpenAd_Show = 50,
    AppOpenAd_Loaded = 51,
    AppOpenAd_WillDisplay = 52,
    // Its suffix ends in "Displayed", the same stage word as the other streams, although the
    // enumerator says DidDisplay.
    AppOpenAd_DidDisplay = 53,
    AppOpenAd_DidRecordImpression = 54,
    AppOpenAd_PaidEvent = 55,
    AppOpenAd_NoInventory = 56,
    AppOpenAd_Closed = 57,
    AppOpenAd_Clicked = 58,
    AppOpenAd_FailToShow = 59,
    // Banner moments take 60 to 67. Unlike app-open adverts they have no values for about to
    // display, displayed or recorded impression.
    BannerAd_Load = 60,
    BannerAd_Show = 61,
    BannerAd_Loaded = 62,
    BannerAd_PaidEvent = 63,
    BannerAd_NoInventory = 64,
    BannerAd_Closed = 65,
    BannerAd_Clicked = 66,
    BannerAd_FailToShow = 67,
    // Reported under "ShowCallFailed" although the name speaks of a request: the failure counts
    // against the show call, as for 76 and 77.
    Iad_RequestNoResponse = 68,
    Rad_RequestNoResponse = 69,
    // Values 70 to 75 give the reason a load was refused, under "RequestFailed". The suffix
    // repeats this spelling, so it is part of the event sent, and changing the string would start
    // a different event.
    iad_AplovinNotIntialized = 70,
    iad_AlreadyRequestInProcess = 71,
    iad_AlreadyLoaded = 72,
    rad_AplovinNotIntialized = 73,
    rad_AlreadyRequestInProcess = 74,
    rad_AlreadyLoaded = 75,
    iad_show_NotLoaded = 76,
    rad_show_NotLoaded = 77,
};

// One more than the highest value, 77. It sizes the table and the name list and is the upper bound
// in adsGAEventSuffix, so it must rise with every value appended.
inline constexpr std::size_t kAdsGAEventsCount = 78;

// One row of the table. Both strings are views of literals, which live for the whole run, so rows
// and returned suffixes can be copied freely.
struct AdsGAEventsEntry {
    AdsGAEvents value;
    // The enumerator's spelling, used for the engine's name lookup and not sent by
    // adsGAEventSuffix.
    std::string_view name;
    // What follows "Admob:" in the event. Colons split it into levels, such as stream, then stage,
    // then reason.
    std::string_view suffix;
};

// Indexed by value.
inline constexpr std::array<AdsGAEventsEntry, kAdsGAEventsCount> kAdsGAEventsTable{{
    {AdsGAEvents::Initializing, "Initializing", "Initializing"},
    {AdsGAEvents::Initialized, "Initialized", "Initialized"},
    {AdsGAEvents::LoadInterstitialAd, "LoadInterstitialAd", "iAd:Request"},
    {AdsGAEvents::LoadSecInterstitialAd, "LoadSecInterstitialAd", "iAdSec:Request"},
    {AdsGAEvents::LoadInterstitialAdAtLoadingScreen, "LoadInterstitialAdAtLoadingScreen",
     "iAdOnLoading:Request"},
    {AdsGAEvents::LoadVideoAd, "LoadVideoAd", "vAd:Request"},
    {AdsGAEvents::LoadRewardedAd, "LoadRewardedAd", "rAd:Request"},
    {AdsGAEvents::InterstitialAdLoaded, "InterstitialAdLoaded", "iAd:Loaded"},
    {AdsGAEvents::InterstitialSecAdLoaded, "InterstitialSecAdLoaded", "iAdSec:Loaded"},
    {AdsGAEvents::InterstitialAdLoadedAtLoadingScreen, "InterstitialAdLoadedAtLoadingScreen",
     "iAdOnLoading:Loaded"},
    {AdsGAEvents::VideoAdLoaded, "VideoAdLoaded", "vAd:Loaded"},
    {AdsGAEvents::RewardedAdLoaded, "RewardedAdLoaded", "rAd:Loaded"},
    {AdsGAEvents::ShowInterstitialAd, "ShowInterstitialAd", "iAd:ShowCall"},
    {AdsGAEvents::ShowSecInterstitialAd, "ShowSecInterstitialAd", "iAdSec:ShowCall"},
    {AdsGAEvents::ShowInterstitialAdAtLoadingScreen, "ShowInterstitialAdAtLoadingScreen",
     "iAdOnLoading:ShowCall"},
    {AdsGAEvents::ShowVideoAd, "ShowVideoAd", "vAd:ShowCall"},
    {AdsGAEvents::ShowRewardedAd, "ShowRewardedAd", "rAd:ShowCall"},
    {AdsGAEvents::InterstitialAdWillDisplay, "InterstitialAdWillDisplay", "iAd:WillDisplay"},
    {AdsGAEvents::InterstitialSecAdWillDisplay, "InterstitialSecAdWillDisplay",
     "iAdSec:WillDisplay"},
    {AdsGAEvents::InterstitialAdWillDisplayAtLoadingScreen,
     "InterstitialAdWillDisplayAtLoadingScreen", "iAdOnLoading:WillDisplay"},
    {AdsGAEvents::VideoAdWillDisplay, "VideoAdWillDisplay", "vAd:WillDisplay"},
    {AdsGAEvents::RewardedAdWillDisplay, "RewardedAdWillDisplay", "rAd:WillDisplay"},
    {AdsGAEvents::InterstitialAdDisplayed, "InterstitialAdDisplayed", "iAd:Displayed"},
    {AdsGAEvents::InterstitialSecAdDisplayed, "InterstitialSecAdDisplayed", "iAdSec:Displayed"},
    {AdsGAEvents::InterstitialAdDisplayedAtLoadingScreen, "InterstitialAdDisplayedAtLoadingScreen",
     "iAdOnLoading:Displayed"},
    {AdsGAEvents::VideoAdDisplayed, "VideoAdDisplayed", "vAd:Displayed"},
    {AdsGAEvents::RewardedAdDisplayed, "RewardedAdDisplayed", "rAd:Displayed"},
    {AdsGAEvents::InterstitialAdNoInventory, "InterstitialAdNoInventory", "iAd:NoInventory"},
    {AdsGAEvents::InterstitialSecAdNoInventory, "InterstitialSecAdNoInventory",
     "iAdSec:NoInventory"},
    {AdsGAEvents::InterstitialAdNoInventoryAtLoadingScreen,
     "InterstitialAdNoInventoryAtLoadingScreen", "iAdOnLoading:NoInventory"},
    {AdsGAEvents::VideoAdNoInventory, "VideoAdNoInventory", "vAd:NoInventory"},
    {AdsGAEvents::RewardedAdNoInventory, "RewardedAdNoInventory", "rAd:NoInventory"},
    {AdsGAEvents::RewardedAdStarted, "RewardedAdStarted", "rAd:Started"},
    {AdsGAEvents::RewardedAdReward, "RewardedAdReward", "rAd:Reward"},
    {AdsGAEvents::InterstitialAdClicked, "InterstitialAdClicked", "iAd:Clicked"},
    {AdsGAEvents::InterstitialSecAdClicked, "InterstitialSecAdClicked", "iAdSec:Clicked"},
    {AdsGAEvents::InterstitialAdClickedAtLoadingScreen, "InterstitialAdClickedAtLoadingScreen",
     "iAdOnLoading:Clicked"},
    {AdsGAEvents::VideoAdClicked, "VideoAdClicked", "vAd:Clicked"},
    {AdsGAEvents::RewardedAdClicked, "RewardedAdClicked", "rAd:Clicked"},
    {AdsGAEvents::InterstitialAdClosed, "InterstitialAdClosed", "iAd:Closed"},
    {AdsGAEvents::InterstitialSecAdClosed, "InterstitialSecAdClosed", "iAdSec:Closed"},
    {AdsGAEvents::InterstitialAdClosedAtLoadingScreen, "InterstitialAdClosedAtLoadingScreen",
     "iAdOnLoading:Closed"},
    {AdsGAEvents::VideoAdClosed, "VideoAdClosed", "vAd:Closed"},
    {AdsGAEvents::RewardedAdClosed, "RewardedAdClosed", "rAd:Closed"},
    {AdsGAEvents::AdaptersInitialized, "AdaptersInitialized", "Adapters:Initialized"},
    {AdsGAEvents::AdaptersNotInitialized, "AdaptersNotInitialized", "Adapters:NotInitialized"},
    {AdsGAEvents::InterstitialAdPaidEvent, "InterstitialAdPaidEvent", "iAd:PaidEvent"},
    {AdsGAEvents::RewardedAdPaidEvent, "RewardedAdPaidEvent", "rAd:PaidEvent"},
    {AdsGAEvents::InterstitialAd_AtLoadingScreen_PaidEvent,
     "InterstitialAd_AtLoadingScreen_PaidEvent", "iAdOnLoading:PaidEvent"},
    {AdsGAEvents::AppOpenAd_Load, "AppOpenAd_Load", "AppOpenAd:Request"},
    {AdsGAEvents::AppOpenAd_Show, "AppOpenAd_Show", "AppOpenAd:ShowCall"},
    {AdsGAEvents::AppOpenAd_Loaded, "AppOpenAd_Loaded", "AppOpenAd:Loaded"},
    {AdsGAEvents::AppOpenAd_WillDisplay, "AppOpenAd_WillDisplay", "AppOpenAd:WillDisplay"},
    {AdsGAEvents::AppOpenAd_DidDisplay, "AppOpenAd_DidDisplay", "AppOpenAd:Displayed"},
    {AdsGAEvents::AppOpenAd_DidRecordImpression, "AppOpenAd_DidRecordImpression",
     "AppOpenAd:DidRecordImpression"},
    {AdsGAEvents::AppOpenAd_PaidEvent, "AppOpenAd_PaidEvent", "AppOpenAd:PaidEvent"},
    {AdsGAEvents::AppOpenAd_NoInventory, "AppOpenAd_NoInventory", "AppOpenAd:NoInventory"},
    {AdsGAEvents::AppOpenAd_Closed, "AppOpenAd_Closed", "AppOpenAd:Closed"},
    {AdsGAEvents::AppOpenAd_Clicked, "AppOpenAd_Clicked", "AppOpenAd:Clicked"},
    {AdsGAEvents::AppOpenAd_FailToShow, "AppOpenAd_FailToShow", "AppOpenAd:FailToShow"},
    {AdsGAEvents::BannerAd_Load, "BannerAd_Load", "Banner:Request"},
    {AdsGAEvents::BannerAd_Show, "BannerAd_Show", "Banner:ShowCall"},
    {AdsGAEvents::BannerAd_Loaded, "BannerAd_Loaded", "Banner:Loaded"},
    {AdsGAEvents::BannerAd_PaidEvent, "BannerAd_PaidEvent", "Banner:PaidEvent"},
    {AdsGAEvents::BannerAd_NoInventory, "BannerAd_NoInventory", "Banner:NoInventory"},
    {AdsGAEvents::BannerAd_Closed, "BannerAd_Closed", "Banner:Closed"},
    {AdsGAEvents::BannerAd_Clicked, "BannerAd_Clicked", "Banner:Clicked"},
    {AdsGAEvents::BannerAd_FailToShow, "BannerAd_FailToShow", "Banner:FailToShow"},
    {AdsGAEvents::Iad_RequestNoResponse, "Iad_RequestNoResponse",
     "iAd:ShowCallFailed:RequestNoResponse"},
    {AdsGAEvents::Rad_RequestNoResponse, "Rad_RequestNoResponse",
     "rAd:ShowCallFailed:RequestNoResponse"},
    {AdsGAEvents::iad_AplovinNotIntialized, "iad_AplovinNotIntialized",
     "iAd:RequestFailed:AplovinNotIntialized"},
    {AdsGAEvents::iad_AlreadyRequestInProcess, "iad_AlreadyRequestInProcess",
     "iAd:RequestFailed:AlreadyRequestInProcess"},
    {AdsGAEvents::iad_AlreadyLoaded, "iad_AlreadyLoaded", "iAd:RequestFailed:AlreadyLoaded"},
    {AdsGAEvents::rad_AplovinNotIntialized, "rad_AplovinNotIntialized",
     "rAd:RequestFailed:AplovinNotIntialized"},
    {AdsGAEvents::rad_AlreadyRequestInProcess, "rad_AlreadyRequestInProcess",
     "rAd:RequestFailed:AlreadyRequestInProcess"},
    {AdsGAEvents::rad_AlreadyLoaded, "rad_AlreadyLoaded", "rAd:RequestFailed:AlreadyLoaded"},
    {AdsGAEvents::iad_show_NotLoaded, "iad_show_NotLoaded", "iAd:ShowCallFailed:AdNotLoaded"},
    {AdsGAEvents::rad_show_NotLoaded, "rad_show_NotLoaded", "rAd:ShowCallFailed:AdNotLoaded"},
}};

// Checked while compiling because adsGAEventSuffix trusts the position and never compares the
// row's value. Two swapped rows would otherwise report one moment under the other's suffix.
static_assert(
    [] {
        // A forgotten row is caught too: the array fills its end with zeroed rows, and value 0 at
        // index 77 does not equal 77.
        for (std::size_t i = 0; i < kAdsGAEventsCount; ++i)
            if (static_cast<std::size_t>(kAdsGAEventsTable[i].value) != i) return false;
        return true;
    }(),
    "kAdsGAEventsTable must be indexed by value");

// Built from the table at compile time, so names are written once and the two lists cannot drift
// apart.
inline constexpr std::array<std::pair<AdsGAEvents, std::string_view>, kAdsGAEventsCount>
    kAdsGAEventsNames = [] {
        std::array<std::pair<AdsGAEvents, std::string_view>, kAdsGAEventsCount> names{};
        // Assigning a std::pair in a constant expression needs C++20 or later.
        for (std::size_t i = 0; i < kAdsGAEventsCount; ++i)
            names[i] = {kAdsGAEventsTable[i].value, kAdsGAEventsTable[i].name};
        return names;
    }();

template <>
struct engine::EnumNames<AdsGAEvents> {
    // Gives EnumNames the same pair layout as the smaller analytics enums, which is why the
    // three-field table isn't handed over directly.
    static constexpr const auto& values = kAdsGAEventsNames;
};

// The suffix of a value of the table; empty for any other number.
constexpr std::string_view adsGAEventSuffix(AdsGAEvents value) {
    // An enum class can hold any int after a cast, so the number is checked before it is used as
    // an index.
    const auto index = static_cast<int>(value);
    // Accepts 0 to 77. For -1 or 78 the result is an empty view, which GA_Log takes as the sign to
    // send nothing.
    if (index < 0 || index >= static_cast<int>(kAdsGAEventsCount)) return {};
    // LoadVideoAd is 5, so row 5 gives "vAd:Request".
    return kAdsGAEventsTable[static_cast<std::size_t>(index)].suffix;
}
