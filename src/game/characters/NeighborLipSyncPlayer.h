#pragma once

#include <vector>

#include "game/audio/ClipDelay.h"
#include "game/characters/Teacher.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/audio/LipSync.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

// A neighbour who grumbles with a moving mouth: a random line, then its length
// and 3 to 9 seconds of quiet, until the teacher has been pranked.
class NeighborLipSyncPlayer : public engine::Component {
public:
    // Only each entry's clip is used.
    std::vector<ClipDelay> clipsData;
    engine::Ref<engine::LipSync> lipSync;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<Teacher> _mainCharacter;

    void onFirstFrame() override;

private:
    engine::Routine PlayLipSyncSounds();
};
