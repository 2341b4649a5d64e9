/*
 * Runs one routine from the first frame on that speaks a random line, waits out its length plus a
 * random pause, and repeats. It ends when the linked teacher is gone or has isEnemyDown set.
 */
#include "game/characters/NeighborLipSyncPlayer.h"

#include "game/core/GameStateManager.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/core/Object.h"
#include "engine/util/Random.h"
#include "engine/core/Registry.h"

PH_COMPONENT(NeighborLipSyncPlayer) {
    t.field("clipsData", &NeighborLipSyncPlayer::clipsData);
    t.field("lipSync", &NeighborLipSyncPlayer::lipSync);
    t.field("audioSource", &NeighborLipSyncPlayer::audioSource);
    t.field("_mainCharacter", &NeighborLipSyncPlayer::_mainCharacter);
}

void NeighborLipSyncPlayer::onFirstFrame() {
    startRoutine(PlayLipSyncSounds());
}

engine::Routine NeighborLipSyncPlayer::PlayLipSyncSounds() {
    // Even a silent turn reads a clip's length below, so at least one entry is needed.
    if (clipsData.empty()) {
        engine::Log::warning("NeighborLipSyncPlayer on '" + object().path() + "' has no lines");
        co_return;
    }
    // A teacher that is gone can no longer be pranked either: the talking ends.
    while (_mainCharacter && !_mainCharacter->isEnemyDown) {
        // A silent turn keeps index 0 and so waits for the first clip's length plus the pause.
        std::size_t i = 0;
        // Outside play the turn passes in silence but keeps its rhythm.
        if (GameStateManager::Instance &&
            GameStateManager::Instance->GetCurrentGameState() == GameState::GAMEPLAY) {
            i = static_cast<std::size_t>(
                engine::Random::rangeInt(0, static_cast<int>(clipsData.size())));
            if (lipSync) {
                lipSync->setClip(clipsData[i].clip);
                lipSync->Play();
            }
        }
        const double length = clipsData[i].clip.length(engine());
        // The loop condition is tested again only after this wait: a 4 second clip with a 5 second
        // pause leaves 9 seconds before a prank is noticed.
        co_await engine::WaitSeconds{static_cast<float>(length) + engine::Random::range(3, 9)};
    }
}
