/*
 * Builds a fresh game in a temporary directory for each sound test and offers helpers to run it
 * and hear it. Tests advance the clock by fixed frames of 1/60 s, then ask either an AudioSource
 * what it plays or the silent backend which voices are live. The constructor has already run one
 * frame when a derived fixture adds its own objects, so those get their first frame later, when
 * the fixture asks for it.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/AudioTestFiles.h"
#include "support/ScopedGlobals.h"
#include "support/TempDirectory.h"
#include "game/audio/SoundsManager.h"
#include "game/core/GameStateManager.h"
#include "game/core/PreferenceHandler.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/input/Keyboard.h"
#include "engine/core/Object.h"
#include "engine/data/PreferenceStore.h"
#include "engine/util/Random.h"
#include "engine/audio/SilentAudioBackend.h"

// A small game for sound tests: clips of known lengths on disk, an engine with
// silent audio, saved switches and a live game-state manager.
class AudioRig : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    // The initialisers depend on the order of the members below: dir_ must exist before the clips
    // are written, and the clips before the engine is given their root.
    AudioRig()
        : root_(writeClips(dir_ / "data")),
          store_(std::make_unique<engine::PreferenceStore>(dir_ / "prefs.sqlite")),
          e(root_) {
        // Made current before the game-state manager is created and the first frame runs, so that
        // code finds this test's own store.
        engine::PreferenceStore::setCurrent(store_.get());
        engine::Random::seed(1);
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        // The raw pointer is taken before the move, which empties backend. Audio owns the backend
        // from then on, so silent is valid only while audio lives.
        silent = backend.get();
        audio = std::make_unique<engine::Audio>(e, std::move(backend));
        gsm = e.createObject("GameStateManager").addComponent<GameStateManager>();
        frames(1);
    }
    ~AudioRig() override {
        // Audio was built on e, so it goes first, while the engine and its objects still exist.
        audio.reset();
    }

    // Lines of distinct lengths, so a test can tell which one a wait used.
    static std::filesystem::path writeClips(const std::filesystem::path& root) {
        writeTone(root / "Audio/Click.wav", 0.06);
        writeTone(root / "Audio/Menu.wav", 3);
        writeTone(root / "Audio/Game.wav", 3);
        writeTone(root / "Audio/LineA.wav", 1.5);
        writeTone(root / "Audio/LineB.wav", 2.5);
        writeTone(root / "Audio/LineC.wav", 0.5);
        return root;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kFrame);
    }
    // Adding 0.5 rounds to the nearest whole frame: 0.2 s gives 12.5, cut to 12 frames. A plain
    // cast would lose a frame whenever the product falls just below a whole number.
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }

    void setSwitches(bool sound, bool music) {
        PreferenceHandler::setIsSoundOn(sound);
        PreferenceHandler::setIsMusicOn(music);
    }
    // Puts the game in a state without telling anyone.
    void standIn(GameState state) { gsm->states = {GameState::MAINMENU, state}; }

    // Live voices of a clip, and the loudest of them (0 when none or all muted).
    int voicesOf(const std::string& clip) const {
        int n = 0;
        for (auto& [id, v] : silent->voices())
            if (v.clip == clip) ++n;
        return n;
    }
    float volumeOf(const std::string& clip) const {
        float loudest = 0;
        for (auto& [id, v] : silent->voices())
            if (v.clip == clip) loudest = std::max(loudest, v.volume);
        return loudest;
    }
    // Gives an empty string both when the source has no playing clip and when it is not playing,
    // so tests can compare with "" for silence.
    static std::string mainClip(const engine::AudioSource& s) {
        auto c = s.playingClip();
        return c && s.isPlaying() ? c->path() : std::string();
    }
    static engine::AudioClipRef clip(const char* path) { return engine::AudioClipRef(path); }

    // The sound manager as the scene has it: music, effects and dialogue sources.
    struct Sounds {
        SoundsManager* manager;
        engine::AudioSource* music;
        engine::AudioSource* effects;
        engine::AudioSource* dialogue;
    };
    // Runs no frame itself, so a caller can still set switches or look at the manager before its
    // first frame.
    Sounds addSoundsManager() {
        engine::Object& root = e.createObject("SoundsManager");
        auto source = [&](const char* name) {
            return e.createObject(name, &root).addComponent<engine::AudioSource>();
        };
        // Braced initialisers are evaluated left to right, so the manager is added first and its
        // three source fields are filled in only afterwards.
        Sounds s{root.addComponent<SoundsManager>(), source("Music"), source("Effects"),
                 source("Dialogue")};
        s.music->clip = "Audio/Menu";
        s.music->loop = true;
        s.manager->bgMusicAudioSource = s.music;
        s.manager->soundEffectAudioSource = s.effects;
        s.manager->dialoguesAudioSource = s.dialogue;
        s.manager->menuAudioClip = clip("Audio/Menu");
        s.manager->gameplayAudioClip = clip("Audio/Game");
        s.manager->soundClipsData = {{SoundClipName::BUTTON_CLICK, clip("Audio/Click")},
                                     {SoundClipName::LEVEL_COMPLETE, clip("Audio/LineC")}};
        return s;
    }

    struct Heard {
        std::string clip;
        double at;  // game time
    };
    // Runs for the given seconds and notes each clip that starts on the source.
    std::vector<Heard> listen(const engine::AudioSource& source, double s) {
        std::vector<Heard> heard;
        std::string last = mainClip(source);
        double lastTime = source.time();
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) {
            frames(1);
            std::string now = mainClip(source);
            if (!now.empty() && (now != last || source.time() < lastTime))
                heard.push_back({now, e.time().time()});
            last = now;
            lastTime = source.time();
        }
        return heard;
    }

    // Built in this order and destroyed in reverse: the engine goes before the store, the store
    // before the directory that holds its file, and globals_ last.
    ScopedGlobals globals_;
    TempDirectory dir_;
    std::filesystem::path root_;
    std::unique_ptr<engine::PreferenceStore> store_;
    engine::Engine e;
    engine::SilentAudioBackend* silent = nullptr;
    std::unique_ptr<engine::Audio> audio;
    GameStateManager* gsm = nullptr;
};
