/*
 * Settles a coin change and its record key through one intent text in the store. A new move first
 * clears any leftover intent, then saves its target, and the shared finishing step writes balance
 * and record before deleting the intent. Recovery parses the same text and enters that same step.
 */
#include "game/core/CoinLedger.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/data/PreferenceStore.h"
#include "engine/util/Log.h"
#include "game/core/PreferenceHandler.h"
#include "game/core/Utilities.h"

namespace {

// The intent holds the balance to reach, not the change, so finishing it twice is harmless.
void finish(engine::PreferenceStore& store, const std::string& key, int balance) {
    // Coins are written before the record, so a record already present means only the intent is
    // left to remove.
    if (!store.hasKey(key)) {
        PreferenceHandler::setCoins(balance);
        store.setInt(key, 1);
    }
    store.deleteKey(CoinLedger::kIntentKey);
}

}  // namespace

bool CoinLedger::recorded(const std::string& recordKey) {
    engine::PreferenceStore* store = engine::PreferenceStore::current();
    return store && store->hasKey(recordKey);
}

CoinLedger::Result CoinLedger::apply(const std::string& recordKey, int delta) {
    engine::PreferenceStore* store = engine::PreferenceStore::current();
    if (!store || store->writesFailing()) return Result::NotSaved;
    // There is a single intent key, so an older move must be settled before the balance is read
    // and the key overwritten.
    recover();
    if (store->hasKey(recordKey)) return Result::AlreadyRecorded;
    // Summed in 64 bits: 999,999,999 plus 2,000,000,000 would overflow an int, but here it is
    // capped to 999,999,999 below.
    const std::int64_t balance = static_cast<std::int64_t>(PreferenceHandler::coins()) + delta;
    if (balance < 0) return Result::NotEnoughCoins;
    const int target =
        static_cast<int>(std::min<std::int64_t>(balance, PreferenceHandler::kMaxCoins));
    store->setString(kIntentKey, std::to_string(target) + " " + recordKey);
    if (store->writesFailing()) {
        store->deleteKey(kIntentKey);
        return Result::NotSaved;
    }
    finish(*store, recordKey, target);
    Utilities::OnCoinsChanged.notify();
    return store->writesFailing() ? Result::NotSaved : Result::Done;
}

void CoinLedger::recover() {
    engine::PreferenceStore* store = engine::PreferenceStore::current();
    if (!store || !store->hasKey(kIntentKey)) return;
    const std::string intent = store->getString(kIntentKey, "");
    const auto space = intent.find(' ');
    // Stays -1 when there is no space or no number, so the test below drops both cases.
    int balance = -1;
    if (space != std::string::npos) std::from_chars(intent.data(), intent.data() + space, balance);
    if (balance < 0 || space + 1 >= intent.size()) {
        engine::Log::warning("CoinLedger: unreadable intent '" + intent + "' dropped");
        store->deleteKey(kIntentKey);
        return;
    }
    engine::Log::info("CoinLedger: finishing an interrupted move: " + intent);
    finish(*store, intent.substr(space + 1), balance);
    Utilities::OnCoinsChanged.notify();
}
