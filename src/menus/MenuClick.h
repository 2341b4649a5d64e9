#pragma once

#include "audio/SoundsManager.h"

// The click every menu button makes before it does anything else.
inline void PlayMenuClick() {
    if (SoundsManager::Instance) SoundsManager::Instance->PlaySound(SoundClipName::BUTTON_CLICK);
}
