#pragma once

#include "game/audio/SoundsManager.h"

// Every screen button sounds the same click before doing anything else.
struct ButtonClick {
    static void play() {
        if (SoundsManager::Instance)
            SoundsManager::Instance->PlaySound(SoundClipName::BUTTON_CLICK);
    }
};
