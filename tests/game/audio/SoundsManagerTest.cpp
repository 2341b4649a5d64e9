/*
 * Checks how SoundsManager shares three audio sources among music, effects and dialogue.
 * Game-state changes drive the music and cut lines, direct calls play effects and dialogue, and
 * CheckSoundMusicStatus applies the saved switches to the sources. The fixture adds the manager
 * without running a frame, so each test first sets what it needs and then runs the manager's first
 * frame. The last two tests use no fixture: one loads the game's own prefab, the other a small
 * prefab with a bad clip path.
 */
#include "game/audio/SoundsManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "game/analytics/SceneLoads.h"
#include "AudioRig.h"
#include "engine/core/Object.h"

using S = GameState;

namespace {

class SoundsManagerTest : public AudioRig {
protected:
    SoundsManagerTest() {
        Sounds s = addSoundsManager();
        sm = s.manager;
        music = s.music;
        effects = s.effects;
        dialogue = s.dialogue;
    }
    // A line being spoken in the main menu, over the menu music.
    void speakInMainMenu() {
        sm->PlayDialogue(clip("Audio/LineB"));
        frames(1);
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_EQ(mainClip(*dialogue), "Audio/LineB");
        ASSERT_EQ(mainClip(*music), "Audio/Menu");
    }

    engine::AudioSource* music = nullptr;
    engine::AudioSource* effects = nullptr;
    engine::AudioSource* dialogue = nullptr;
    SoundsManager* sm = nullptr;
};

TEST_F(SoundsManagerTest, CreationRegistersFirstFrameStartsTheMusicAndItSurvivesSceneLoads) {
    EXPECT_EQ(SoundsManager::Instance, sm);  // claimed at creation, before any first frame
    frames(1);
    EXPECT_EQ(SoundsManager::Instance, sm);
    EXPECT_EQ(mainClip(*music), "Audio/Menu");
    EXPECT_EQ(sm->clipsData.size(), 2u);

    // A second manager builds its own table but is never the one reached.
    auto* second = e.createObject("Other").addComponent<SoundsManager>();
    second->soundClipsData = {{SoundClipName::COINS, clip("Audio/Click")}};
    frames(1);
    EXPECT_EQ(SoundsManager::Instance, sm);
    EXPECT_EQ(second->clipsData.count(SoundClipName::COINS), 1u);

    ASSERT_TRUE(loadEmptyScene(e, root_));
    frames(1);
    EXPECT_EQ(SoundsManager::Instance, sm);
    EXPECT_EQ(mainClip(*music), "Audio/Menu");

    // Taken just before the destroy, so only the drop by one matters, however many listeners there
    // are.
    const auto subscribers = GameStateManager::OnGameStateChangedEvent.size();
    e.destroy(sm->object());
    frames(1);
    EXPECT_EQ(SoundsManager::Instance, nullptr);
    EXPECT_EQ(GameStateManager::OnGameStateChangedEvent.size(), subscribers - 1);
    // A subscription left behind would call into the destroyed manager here.
    gsm->ChangeGameState(S::GAMEPLAY);  // nobody left to hear it
}

// One state change out of the main menu, made while a line is spoken over the menu music, with
// what should be heard a frame later.
struct StateChangeCase {
    const char* name;
    bool musicOn;
    GameState to;
    const char* music;  // empty: silent
    // Whether the spoken line is still playing after the change.
    bool lineGoesOn;
    // GoogleTest finds this overload by argument type and shows the case's name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const StateChangeCase& c, std::ostream* os) { *os << c.name; }
};

class SoundsManagerStateChange : public SoundsManagerTest,
                                 public ::testing::WithParamInterface<StateChangeCase> {};

TEST_P(SoundsManagerStateChange, FollowsTheRules) {
    const StateChangeCase& c = GetParam();
    frames(1);
    speakInMainMenu();
    // CheckSoundMusicStatus is not called after the switch, so the result shows what the state
    // change does by itself. Audio/LineB lasts 2.5 s and only a few frames pass, so a silent
    // dialogue source means the line was cut, not finished.
    PreferenceHandler::setIsMusicOn(c.musicOn);
    gsm->ChangeGameState(c.to);
    frames(1);
    EXPECT_EQ(mainClip(*music), c.music);
    EXPECT_EQ(dialogue->isPlaying(), c.lineGoesOn);
}

// With music off, both the track and the line are left as they were, even on a result screen. With
// music on, the line is cut in all four cases, and the state decides whether the track switches,
// stops or stays.
INSTANTIATE_TEST_SUITE_P(
    SoundsManager, SoundsManagerStateChange,
    ::testing::Values(
        StateChangeCase{"MusicOffChangesNothing", false, S::GAMEPLAY, "Audio/Menu", true},
        StateChangeCase{"MusicOffKeepsPlayingOnResult", false, S::LEVEL_COMPLETE, "Audio/Menu",
                        true},
        StateChangeCase{"GameplaySwitchesTrack", true, S::GAMEPLAY, "Audio/Game", false},
        StateChangeCase{"LevelCompleteStopsAll", true, S::LEVEL_COMPLETE, "", false},
        StateChangeCase{"LevelFailedStopsAll", true, S::LEVEL_FAILED, "", false},
        StateChangeCase{"OtherStatesKeepTheTrack", true, S::SETTINGS, "Audio/Menu", false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SoundsManagerTest, MusicComesBackAfterTheResultScreenAndKeepsItsPlaceOnTheSameTrack) {
    frames(1);
    gsm->ChangeGameState(S::LOADING);
    gsm->ChangeGameState(S::GAMEPLAY);
    seconds(1);
    gsm->ChangeGameState(S::PAUSED);
    gsm->ChangeGameState(S::GAMEPLAY);  // back from pause: the same track carries on
    frames(1);
    EXPECT_EQ(mainClip(*music), "Audio/Game");
    // The track had run for 1 s before the pause, so a restart on the way back would show a time
    // near 0.
    EXPECT_GT(music->time(), 0.9);
    gsm->ChangeGameState(S::LEVEL_COMPLETE);
    // Checked without a frame in between: the stop takes effect within the state change itself.
    EXPECT_FALSE(music->isPlaying());
    // LOADING already brings the gameplay track back; it does not wait for GAMEPLAY.
    gsm->ChangeGameState(S::LOADING);
    frames(1);
    EXPECT_EQ(mainClip(*music), "Audio/Game");
    gsm->ChangeGameState(S::MAINMENU);
    frames(1);
    EXPECT_EQ(mainClip(*music), "Audio/Menu");
    // A change of track starts the new one from its beginning, unlike the return from pause above.
    EXPECT_LT(music->time(), 0.1);
    EXPECT_EQ(voicesOf("Audio/Game"), 0);
}

struct DialogueCase {
    GameState state;
    bool soundOn;
    bool plays;
};

// The odd case is GAMEPLAY with the sound off: the line is accepted and plays, but at volume 0. In
// the main menu the same switch refuses the line outright.
TEST_F(SoundsManagerTest, PlayDialogueOnlyInMainMenuWithSoundOrDuringPlay) {
    frames(1);
    const DialogueCase cases[] = {
        {S::MAINMENU, true, true},        {S::MAINMENU, false, false},
        {S::GAMEPLAY, true, true},        {S::GAMEPLAY, false, true},
        {S::PAUSED, true, false},         {S::LEVEL_COMPLETE, true, false},
        {S::LEVEL_FAILED, true, false},   {S::SETTINGS, true, false},
        {S::LEVEL_SELECTION, true, false}};
    for (const DialogueCase& c : cases) {
        SCOPED_TRACE(std::string(toString(c.state)) + (c.soundOn ? " sound on" : " sound off"));
        // Clears the line left by the case before, which would otherwise pass for one accepted
        // now.
        dialogue->Stop();
        standIn(c.state);
        PreferenceHandler::setIsSoundOn(c.soundOn);
        // Brings the dialogue source's mute in line with the switch just set; the volume check
        // below depends on it.
        sm->CheckSoundMusicStatus();
        sm->PlayDialogue(clip("Audio/LineA"));
        frames(1);
        EXPECT_EQ(mainClip(*dialogue), c.plays ? "Audio/LineA" : "");
        if (c.plays) {
            EXPECT_EQ(volumeOf("Audio/LineA") > 0, c.soundOn);
        }
    }
    // A later line replaces the one being spoken; StopDialogue cuts it off.
    standIn(S::GAMEPLAY);
    sm->PlayDialogue(clip("Audio/LineB"));
    frames(1);
    EXPECT_EQ(voicesOf("Audio/LineA") + voicesOf("Audio/LineB"), 1);
    sm->StopDialogue();
    EXPECT_FALSE(dialogue->isPlaying());
}

TEST_F(SoundsManagerTest, EffectsOverlapAndFollowTheSoundSwitch) {
    frames(1);
    sm->PlaySound(SoundClipName::BUTTON_CLICK);
    frames(1);
    // Audio/Click lasts 0.06 s, a little under four frames, so the first click is still sounding
    // one frame later.
    sm->PlaySound(SoundClipName::BUTTON_CLICK);
    EXPECT_EQ(effects->playingOneShots(), 2);
    EXPECT_EQ(voicesOf("Audio/Click"), 2);

    // A name missing from the table plays nothing.
    LogCapture log;
    sm->PlaySound(SoundClipName::PIN_PULLED);
    EXPECT_EQ(effects->playingOneShots(), 2);
    EXPECT_EQ(log.count(engine::Log::Level::Warning, "PIN_PULLED"), 1);

    seconds(0.2);
    EXPECT_EQ(voicesOf("Audio/Click"), 0);
    PreferenceHandler::setIsSoundOn(false);
    sm->PlaySound(SoundClipName::BUTTON_CLICK);
    // An accepted effect gets its voice during the call, as the count of 2 above shows, so zero
    // here needs no frame to be meaningful.
    EXPECT_EQ(voicesOf("Audio/Click"), 0);
}

TEST_F(SoundsManagerTest, CheckSoundMusicStatusMutesAndRestartsTheMusic) {
    // Set before the manager's first frame, so the music's very start has to respect the switch.
    setSwitches(true, false);
    frames(1);
    // Music off from the start: muted and never started.
    EXPECT_TRUE(music->mute);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(effects->mute);

    PreferenceHandler::setIsMusicOn(true);
    sm->CheckSoundMusicStatus();
    EXPECT_FALSE(music->mute);
    seconds(1);
    EXPECT_GT(volumeOf("Audio/Menu"), 0);

    // Turning music off mutes rather than stops.
    PreferenceHandler::setIsMusicOn(false);
    sm->CheckSoundMusicStatus();
    frames(1);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(volumeOf("Audio/Menu"), 0);

    // With music on, every check starts the track over, even for the sound switch.
    PreferenceHandler::setIsMusicOn(true);
    // Lets the track move well past 0.05 s, so the small time read below can only come from a
    // restart.
    seconds(1);
    PreferenceHandler::setIsSoundOn(false);
    sm->CheckSoundMusicStatus();
    EXPECT_LT(music->time(), 0.05);
    EXPECT_TRUE(effects->mute);
    EXPECT_TRUE(dialogue->mute);
    EXPECT_FALSE(music->mute);
    PreferenceHandler::setIsSoundOn(true);
    sm->CheckSoundMusicStatus();
    EXPECT_FALSE(effects->mute);
    EXPECT_FALSE(dialogue->mute);
}

TEST(SoundsManagerData, ThePrefabMapsEveryEffectToAClipThatLoads) {
    engine::Engine e(PH_SOURCE_DATA_DIR);
    engine::Audio audio(e, std::make_unique<engine::SilentAudioBackend>());
    std::vector<engine::DataError> errors;
    engine::Object* o = e.instantiate("Prefabs/SoundsManager", nullptr, &errors);
    ASSERT_NE(o, nullptr) << (errors.empty() ? "" : errors[0].toString());
    // The manager builds clipsData from soundClipsData during its first frame; the table checks
    // below need it filled.
    e.frame(1.0f / 60);
    auto* sm = o->getComponent<SoundsManager>();
    ASSERT_NE(sm, nullptr);
    ASSERT_TRUE(sm->bgMusicAudioSource && sm->soundEffectAudioSource && sm->dialoguesAudioSource);
    EXPECT_TRUE(sm->bgMusicAudioSource->loop);
    // Walks the whole name list, so a name added there without a clip in the prefab fails here
    // under its own trace.
    for (auto& [name, text] : kSoundClipNames) {
        SCOPED_TRACE(std::string(text));
        // The count is checked first because operator[] on a missing key would insert an empty
        // entry.
        ASSERT_EQ(sm->clipsData.count(name), 1u);
        EXPECT_GT(sm->clipsData[name].length(e), 0);
    }
    EXPECT_GT(sm->menuAudioClip.length(e), 0);
    EXPECT_GT(sm->gameplayAudioClip.length(e), 0);
}

TEST(SoundsManagerData, AMissingClipIsReportedAtItsField) {
    TempDirectory dir;
    auto root = dir / "data";
    writeTone(root / "Audio/Click.wav", 0.06);
    std::filesystem::create_directories(root / "Prefabs");
    // The stream is a temporary, closed at the end of this statement, so the prefab is fully on
    // disk before the engine reads it.
    std::ofstream(root / "Prefabs/Sounds.json") << R"({ "name": "Sounds", "components": [
        { "type": "SoundsManager", "soundClipsData": [
            { "clipName": "BUTTON_CLICK", "clip": "Audio/Click" },
            { "clipName": "COINS", "clip": "Audio/Coinz" } ] } ] })";
    engine::Engine e(root);
    LogCapture quiet;
    std::vector<engine::DataError> errors;
    // One bad clip makes the whole instantiation return null, although the first entry names a
    // clip that exists.
    EXPECT_EQ(e.instantiate("Prefabs/Sounds", nullptr, &errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // The pointer counts from 0: component 0, then entry 1, the COINS line whose clip has no file.
    EXPECT_EQ(errors[0].pointer, "/components/0/soundClipsData/1/clip");
    EXPECT_NE(errors[0].message.find("'Audio/Coinz' not found"), std::string::npos);
}

}  // namespace
