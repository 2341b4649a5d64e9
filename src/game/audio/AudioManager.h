#pragma once

#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The older audio helper of the legacy levels: teacher lines and one game
// sound on the source of its own object; H plays a line, for testing by ear.
class AudioManager : public engine::Component {
public:
    static inline AudioManager* _instance = nullptr;

    std::vector<engine::AudioClipRef> teacherDialouges;
    std::vector<engine::AudioClipRef> GameSounds;

    void playTeacherDialouges();
    // Always the first game sound; n is not used.
    void playGameSounds(int n);

    void onCreated() override;
    void onFrame() override;
    void onDestroyed() override;

private:
    void playOnSource(const engine::AudioClipRef& clip);

    engine::Ref<engine::AudioSource> _audioSource;
};
