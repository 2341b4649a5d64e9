/*
 * Starts the linked Milo pacing in the chosen direction on the first frame; without a link it does
 * nothing.
 */
#include "game/characters/MovePlayer.h"

#include "engine/core/Registry.h"
#include "game/characters/Milo.h"

PH_COMPONENT(MovePlayer) {
    t.field("miloPlayer", &MovePlayer::miloPlayer);
    t.field("moveRight", &MovePlayer::moveRight);
}

void MovePlayer::onFirstFrame() {
    if (!miloPlayer) return;
    miloPlayer->CanMove = true;
    miloPlayer->isRight = moveRight;
}
