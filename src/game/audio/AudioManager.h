#pragma once

#include <string>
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
    // The lines chosen so far and the last one's clip, quiet ones included, so
    // that a player with the sound off can still read them.
    int teacherLinesSaid() const { return teacherLinesSaid_; }
    const std::string& lastTeacherLine() const { return lastTeacherLine_; }
    // Always the first game sound; n is not used.
    void playGameSounds(int n);

    void onCreated() override;
    void onFrame() override;
    void onDestroyed() override;

private:
    void playOnSource(const engine::AudioClipRef& clip);

    engine::Ref<engine::AudioSource> _audioSource;
    int teacherLinesSaid_ = 0;
    std::string lastTeacherLine_;
};
