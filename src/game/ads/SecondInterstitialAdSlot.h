#pragma once

#include "game/ads/InterstitialAdSlot.h"

// The second interstitial slot: the first slot's flow under its own unit, placement and texts.
class SecondInterstitialAdSlot : public InterstitialAdSlot {
public:
    explicit SecondInterstitialAdSlot(AdSlotHost& host, const std::string& unitId);
};
