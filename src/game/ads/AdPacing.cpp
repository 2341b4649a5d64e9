/*
 * Answers whether an interstitial may be shown, from values in Utilities, the "No ads" purchase
 * and what the advert manager has loaded. It holds no state of its own; the play clock it reads
 * and writes lives in Utilities.
 */
#include "game/ads/AdPacing.h"

#include "game/ads/AdmobAdManager.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"

float AdPacing::playSeconds() {
    return Utilities::Timer;
}

void AdPacing::setPlaySeconds(float seconds) {
    Utilities::Timer = seconds;
}

AdPacing::AtLevelEnd AdPacing::atLevelEnd(const AdmobAdManager* ads) {
    // A player who bought "No ads" is never offered one, whatever remote configuration says.
    if (!Utilities::ShowIadBeforeLevelCompAndFail || PreferenceHandler::removeAds())
        return AtLevelEnd::NotOffered;
    const bool ready = interstitialReady(ads);
    // The limit is inclusive: with an interval of 60, a clock at 60 can show and one at 59.5 gives
    // NotYet.
    return Utilities::adInterval <= Utilities::Timer && ready ? AtLevelEnd::Show
                                                              : AtLevelEnd::NotYet;
}

bool AdPacing::onLeavingResult(const AdmobAdManager* ads, bool rewardedShown) {
    return !Utilities::ShowIadBeforeLevelCompAndFail && !rewardedShown && interstitialReady(ads);
}

bool AdPacing::interstitialReady(const AdmobAdManager* ads) {
    if (PreferenceHandler::removeAds()) return false;
    return ads && (ads->IsInterstitialAdReady() || ads->IsSecInterstitialAdReady());
}
