/*
 * Runs the chatter as a chain of single-line routines: PlayRandomDialogue starts one, which waits,
 * asks nextLine() what to say, hands the line to SoundsManager, waits the line out and starts the
 * next. The routine handle doubles as the guard against two chains at once, and stopped_ ends the
 * chain for good.
 */
#include "game/audio/TeacherDialogueHandler.h"

#include "game/audio/LevelLines.h"
#include "game/audio/SoundsManager.h"
#include "engine/core/Engine.h"
#include "engine/util/Random.h"
#include "engine/core/Registry.h"

PH_COMPONENT(TeacherDialogueHandler) {
    t.field("dialogues", &TeacherDialogueHandler::dialogues);
    t.field("randomlyPlayDialogues", &TeacherDialogueHandler::randomlyPlayDialogues);
    t.field("nextDialogueDelay_Min", &TeacherDialogueHandler::nextDialogueDelay_Min);
    t.field("nextDialogueDelay_Max", &TeacherDialogueHandler::nextDialogueDelay_Max);
    t.op("PlayRandomDialogue", &TeacherDialogueHandler::PlayRandomDialogue);
    t.op("PlayDialogue", &TeacherDialogueHandler::PlayDialogue);
    t.op("StopDialoguePlayer", &TeacherDialogueHandler::StopDialoguePlayer);
}

void TeacherDialogueHandler::onFirstFrame() {
    if (randomlyPlayDialogues) PlayRandomDialogue();
}

void TeacherDialogueHandler::PlayRandomDialogue() {
    if (routine || stopped_) return;
    routine = startRoutine(PlayDialoguesWithDelay());
}

void TeacherDialogueHandler::PlayDialogue(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= dialogues.size()) return;
    if (SoundsManager::Instance)
        SoundsManager::Instance->PlayDialogue(dialogues[static_cast<std::size_t>(index)]);
}

void TeacherDialogueHandler::StopDialoguePlayer() {
    // Set even when no routine exists yet, so a stop before the first frame also keeps the chatter
    // from starting.
    stopped_ = true;
    if (routine) stopRoutine(routine);
    if (SoundsManager::Instance) SoundsManager::Instance->StopDialogue();
}

bool TeacherDialogueHandler::isChattering() const {
    // The handle stays set after a stop, so the engine is asked as well.
    return routine && engine().routines().isRunning(routine);
}

engine::Routine TeacherDialogueHandler::PlayDialoguesWithDelay() {
    co_await engine::WaitSeconds{
        engine::Random::range(nextDialogueDelay_Min, nextDialogueDelay_Max)};
    const engine::AudioClipRef line = nextLine();
    if (line && SoundsManager::Instance) SoundsManager::Instance->PlayDialogue(line);
    // A line the sound manager refused still takes its time.
    const double length = line ? line.length(engine()) : 0;
    // With a 3 second line the cycle ends 5 seconds after the line starts; at the default delays
    // the next line follows 7 to 9 seconds after this one began.
    co_await engine::WaitSeconds{static_cast<float>(length) + 2.0f};
    // Must come before the restart: PlayRandomDialogue returns at once while the handle is set.
    routine = {};
    if (randomlyPlayDialogues) PlayRandomDialogue();
}

engine::AudioClipRef TeacherDialogueHandler::nextLine() {
    if (auto* level = engine().findComponent<LevelLines>(true)) {
        // Loaded behind the loading panel: she speaks once the level is out.
        if (!level->isActiveAndEnabled()) return {};
        // A level not met before gets its opening first; one without an opening is still marked
        // here and goes straight on to its idle lines.
        if (opened_.get() != level) {
            opened_ = engine::Ref<LevelLines>(level);
            if (level->opening) return level->opening;
        }
        if (!level->idle.empty())
            return level->idle[static_cast<std::size_t>(
                engine::Random::rangeInt(0, static_cast<int>(level->idle.size())))];
    }
    // The upper bound is left out, so the last line is kept out of the chatter.
    const int count = static_cast<int>(dialogues.size());
    const int index = engine::Random::rangeInt(0, count - 1);
    // An empty list has no valid index, so this check turns whatever was drawn into no line.
    if (index < 0 || index >= count) return {};
    return dialogues[static_cast<std::size_t>(index)];
}
