/*
 * Checks that a character's mouth opens with the loudness of its own spoken clip and closes
 * otherwise. The fixture writes a clip of voice, silence and voice, starts an engine with silent
 * audio and puts the lip sync on a face object. Tests start the speech, advance frames and read
 * the openness against the position of the source it speaks through. The last test goes one step
 * further and counts lip-coloured pixels in a rendered picture, so it also covers the path from
 * openness to drawing.
 */
#include "engine/audio/LipSync.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "support/AudioTestFiles.h"
#include "support/TempDirectory.h"
#include "engine/audio/Audio.h"
#include "engine/draw/Camera.h"
#include "render/CharacterFigure.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/audio/SilentAudioBackend.h"
#include "render/Renderer.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

// Half a second of voice, half a second of silence, half a second of voice.
std::filesystem::path writeSpeech(const TempDirectory& dir) {
    auto root = dir / "data";
    const int rate = 22050;
    std::vector<float> s = toneSamples(0.5, 0.3f, rate, 180);
    // Appending 11025 zeros at 22050 samples a second gives exactly half a second of silence.
    s.resize(s.size() + rate / 2, 0.0f);
    auto tail = toneSamples(0.5, 0.3f, rate, 180);
    s.insert(s.end(), tail.begin(), tail.end());
    writeBytes(root / "Audio/Speech.wav", AudioClip("", s, rate).toWav());
    return root;
}

class LipSyncTest : public ::testing::Test {
protected:
    // The speech file is written while the engine is being initialised, so dir must be declared
    // before it, and audio after it.
    LipSyncTest() : e(writeSpeech(dir)), audio(e, std::make_unique<SilentAudioBackend>()) {
        face = &e.createObject("Face");
        lipSync = face->addComponent<LipSync>();
        e.frame(kFrame);
    }
    // The mean openness over frames whose sound time lies in [from, to).
    float meanOpenness(double from, double to) {
        float sum = 0;
        int n = 0;
        // Each call plays the sound onwards and cannot go back, so windows have to be asked for in
        // rising order.
        while (lipSync->isPlaying() && lipSync->source->time() < to) {
            e.frame(kFrame);
            if (lipSync->source->time() >= from) {
                sum += lipSync->mouthOpen();
                ++n;
            }
        }
        return n ? sum / static_cast<float>(n) : -1;
    }

    TempDirectory dir;
    Engine e;
    Audio audio;
    Object* face = nullptr;
    LipSync* lipSync = nullptr;
};

TEST_F(LipSyncTest, MouthFollowsTheVoiceAndClosesInSilence) {
    lipSync->setClip(AudioClipRef("Audio/Speech"));
    lipSync->Play();
    ASSERT_TRUE(lipSync->source);  // a source was added to speak through
    EXPECT_EQ(lipSync->source->object().name(), "Face");
    // Each window starts well after a change, 0.15 s into a voiced part and 0.25 s into the
    // silence, which gives the mouth time to settle.
    const float speaking = meanOpenness(0.15, 0.45);
    const float silent = meanOpenness(0.75, 0.95);
    const float again = meanOpenness(1.15, 1.45);
    EXPECT_GT(speaking, 0.5f);
    EXPECT_LT(silent, 0.05f);
    EXPECT_GT(again, 0.5f);
    // One more second runs past the end of the 1.5 s clip, after which the mouth must be closed.
    for (int i = 0; i < 60; ++i) e.frame(kFrame);
    EXPECT_FALSE(lipSync->isPlaying());
    EXPECT_LT(lipSync->mouthOpen(), 0.01f);
}

TEST_F(LipSyncTest, SpeaksThroughTheGivenSourceAndOnlyItsOwnClipMovesTheMouth) {
    auto* other = e.createObject("Speaker").addComponent<AudioSource>();
    // With a source already set, Play() uses it and adds none to the face.
    lipSync->source = other;
    lipSync->setClip(AudioClipRef("Audio/Speech"));
    lipSync->Play();
    EXPECT_TRUE(other->isPlaying());
    EXPECT_EQ(face->getComponent<AudioSource>(), nullptr);
    for (int i = 0; i < 15; ++i) e.frame(kFrame);
    EXPECT_GT(lipSync->mouthOpen(), 0.3f);

    // Something else played on the same source is not speech of ours.
    other->clip = "Audio/Speech";
    other->PlayOneShot("Audio/Speech");
    // This cuts off the speech together with the first one-shot. The next line plays the same clip
    // on the same source, so a mouth that matched by source or clip name would wrongly open.
    other->Stop();
    other->PlayOneShot("Audio/Speech");
    EXPECT_FALSE(lipSync->isPlaying());
    for (int i = 0; i < 30; ++i) e.frame(kFrame);
    EXPECT_LT(lipSync->mouthOpen(), 0.01f);
}

}  // namespace

namespace {

// Pixels of the lip colour in a close crop of the figure's head.
int lipPixels(engine::Engine& e) {
    auto surface = engine::Renderer::renderToSurface(e, 400, 400);
    SDL_Surface* s = surface.get();
    if (!s) return -1;
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            Uint32 v = 0;
            // Rows are found through pitch, which may include padding, and only the pixel's own
            // bytes are copied, so formats of fewer than four bytes do not read into the next
            // pixel.
            std::memcpy(
                &v, static_cast<Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel,
                s->format->BytesPerPixel);
            Uint8 r, g, b;
            SDL_GetRGB(v, s->format, &r, &g, &b);
            // Red must lie between 129 and 151 with little green or blue; a change to the lip
            // colour in the figure has to be matched here.
            if (std::abs(r - 140) < 12 && g < 50 && b < 50) ++n;
        }
    return n;
}

TEST_F(LipSyncTest, TheFaceDrawingOpensItsMouthWhileSpeaking) {
    auto& cam = e.createObject("Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 1.6f, -10});
    cam.addComponent<engine::Camera>()->orthographicSize = 0.4f;
    face->addComponent<engine::CharacterFigure>()->style = engine::FigureStyle::woman;
    e.frame(kFrame);
    // The closed mouth already shows some lip colour, so this count is the baseline: if it is 20,
    // the speaking face needs more than 70.
    const int quiet = lipPixels(e);
    lipSync->setClip(AudioClipRef("Audio/Speech"));
    lipSync->Play();
    for (int i = 0; i < 15; ++i) e.frame(kFrame);
    ASSERT_GT(lipSync->mouthOpen(), 0.3f);
    EXPECT_GT(lipPixels(e), quiet + 50) << "quiet " << quiet;
}

}  // namespace
