#pragma once

#include <vector>

#include "audio/ClipDelay.h"
#include "characters/Teacher.h"
#include "platform/AudioSource.h"
#include "platform/Component.h"
#include "platform/LipSync.h"
#include "platform/Ref.h"
#include "platform/Routine.h"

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
