#pragma once

#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class LevelLines;

// The teacher's chatter during a level: a pause, a line through the sound
// manager, the line's length and two seconds more, and again, until the route
// that ends the level stops it. A level with its own lines (LevelLines) opens
// with its opening line and then chatters only among its own.
class TeacherDialogueHandler : public engine::Component {
public:
    std::vector<engine::AudioClipRef> dialogues;
    bool randomlyPlayDialogues = true;
    float nextDialogueDelay_Min = 2;
    float nextDialogueDelay_Max = 4;

    // Starts the chatter unless a cycle is already under way or it was stopped.
    void PlayRandomDialogue();
    // Out-of-range indices are ignored.
    void PlayDialogue(int index);
    // Stops the chatter for good and cuts off the line being spoken.
    void StopDialoguePlayer();

    bool isChattering() const;

    void onFirstFrame() override;

private:
    engine::Routine PlayDialoguesWithDelay();
    // The line the next cycle speaks: the level's opening, one of its own, or one of ours.
    engine::AudioClipRef nextLine();

    // Stays set once stopped, so nothing restarts the chatter.
    engine::RoutineHandle routine;
    bool stopped_ = false;
    // The level whose opening line has been spoken.
    engine::Ref<LevelLines> opened_;
};
