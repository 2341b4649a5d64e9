#pragma once

#include <string>

// Coins that move together with a record of what they moved for (a style owned, a store order
// delivered). The store writes one key at a time, so the move is written as an intent first:
// a kill between the writes is rolled forward on the next start, and neither the coins nor the
// record is ever left without the other. A record key that is set already moves nothing, so an
// order handed back twice pays once.
class CoinLedger {
public:
    CoinLedger() = delete;

    enum class Result { Done, AlreadyRecorded, NotEnoughCoins, NotSaved };

    // Adds delta (negative: spends) and sets recordKey to 1, or neither.
    static Result apply(const std::string& recordKey, int delta);
    static bool recorded(const std::string& recordKey);
    // Finishes a move a kill interrupted; the run's start calls it before anything reads coins.
    static void recover();

    static constexpr const char* kIntentKey = "CoinLedgerIntent";
};
