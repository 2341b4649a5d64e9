/*
 * Supplies the texts, events and revenue method that make the shared interstitial flow report as
 * the second slot.
 */
#include "game/ads/SecondInterstitialAdSlot.h"

#include "game/ads/AdSlotHost.h"
#include "game/ads/FirebaseAdmobPaidAdEvents.h"

namespace {

// Filled by position in the order of Texts. The base keeps a reference to it, so it must last as
// long as the slot.
const InterstitialAdSlot::Texts kSecondSlot{
    &FirebaseAdmobPaidAdEvents::InterstitialSecAd_OnPaidEvent,
    "iadSec",
    "iAdSec",
    "SecInterstitialPlacement",
    "Loading the Secinterstitial ad.",
    "Secinterstitial",
    "SecInterstitial",
    "GT >> On SecAd Clicked",
    AdsGAEvents::LoadSecInterstitialAd,
    AdsGAEvents::InterstitialSecAdLoaded,
    AdsGAEvents::InterstitialSecAdNoInventory,
    AdsGAEvents::ShowSecInterstitialAd,
    AdsGAEvents::InterstitialSecAdWillDisplay,
    AdsGAEvents::InterstitialSecAdDisplayed,
    AdsGAEvents::InterstitialSecAdClicked,
    AdsGAEvents::InterstitialSecAdClosed,
};

}  // namespace

SecondInterstitialAdSlot::SecondInterstitialAdSlot(AdSlotHost& host, const std::string& unitId)
    : InterstitialAdSlot(host, unitId, kSecondSlot) {}
