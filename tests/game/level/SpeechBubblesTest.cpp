#include "game/level/SpeechBubbles.h"

#include <fstream>

#include "../audio/AudioRig.h"
#include "engine/audio/LipSync.h"
#include "engine/draw/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/level/References.h"

namespace {

// Miss Grove on the right of the screen, a neighbour on the left with a lip-synced
// face, the HUD's bubble and the sound manager's voices, in play.
class SpeechBubblesTest : public AudioRig {
protected:
    SpeechBubblesTest() {
        std::ofstream(e.loader().root() / "Audio/lines.json") << R"({"lines": [
            {"file": "Audio/LineA.wav", "speaker": "Miss Grove", "text": "Nobody touch anything."},
            {"file": "Audio/LineB.wav", "speaker": "Neighbour", "text": "Not again."}]})";
        sounds = addSoundsManager();
        standIn(GameState::GAMEPLAY);

        engine::Object& cam = e.createObject("Camera");
        cam.setTag(engine::Camera::kMainCameraTag);
        cam.addComponent<engine::Camera>()->orthographicSize = 6.4f;
        cam.transform().setPosition({0, 0, -10});

        teacher = &character("MissGrove", {2, -4, 0});
        neighbour = &character("Neighbour", {-2.5f, -4, 0});
        engine::Object& face = e.createObject("Face", neighbour);
        lips = face.addComponent<engine::LipSync>();
        lips->source = face.addComponent<engine::AudioSource>();

        auto* refs = e.createObject("References").addComponent<References>();
        refs->charactersList = {nullptr, nullptr, teacher};

        engine::Object& hud = e.createObject("HUD");
        hud.addComponent<engine::Canvas>();
        engine::Object& b = e.createObject("Bubble", &hud);
        bubble = b.addComponent<engine::RectTransform>();
        bubble->size = {470, 140};
        b.addComponent<engine::Image>();
        engine::Object& text = e.createObject("Text", &b);
        text.addComponent<engine::RectTransform>();
        engine::Object& tail = e.createObject("Tail", &b);
        tail.addComponent<engine::RectTransform>();
        tail.addComponent<engine::Image>();

        bubbles = e.createObject("Effects").addComponent<SpeechBubbles>();
        bubbles->bubble = bubble;
        bubbles->bubbleText = text.addComponent<engine::Text>();
        bubbles->tail = tail.getComponent<engine::RectTransform>();
        frames(1);
    }

    engine::Object& character(const char* name, engine::Vec3 at) {
        engine::Object& o = e.createObject(name);
        o.transform().setPosition(at);
        auto* body = o.addComponent<engine::CapsuleCollider>();
        body->height = 1.6f;
        body->offset = {0, 0.8f, 0};
        return o;
    }
    bool shown() const { return bubble->object().activeSelf(); }
    const std::string& said() const { return bubbles->bubbleText->text; }
    float headX(const engine::Object& o) {
        auto* cam = engine::Camera::main(e);
        return cam->worldToScreen(o.transform().position()).x;
    }

    Sounds sounds{};
    engine::Object* teacher = nullptr;
    engine::Object* neighbour = nullptr;
    engine::LipSync* lips = nullptr;
    engine::RectTransform* bubble = nullptr;
    SpeechBubbles* bubbles = nullptr;
};

TEST_F(SpeechBubblesTest, MissGrovesLineShowsBesideHerForAsLongAsItIsReadable) {
    EXPECT_FALSE(shown());
    sounds.manager->PlayDialogue(clip("Audio/LineA"));
    frames(1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(said(), "Nobody touch anything.");
    EXPECT_EQ(bubbles->speaker(), teacher);
    // She stands right of the middle: the bubble opens to her left, its point towards her.
    EXPECT_EQ(bubble->pivot.x, 1);
    EXPECT_LT(bubble->anchoredPosition.x, headX(*teacher));
    // A 1.5 s line stays up the shortest readable time.
    seconds(bubbles->minSeconds - 0.1);
    EXPECT_TRUE(shown());
    seconds(0.2);
    EXPECT_FALSE(shown());
}

TEST_F(SpeechBubblesTest, ALipSyncedSpeakerGetsHisBubbleOverHisWholeBody) {
    lips->setClip(clip("Audio/LineB"));
    lips->Play();
    frames(1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(said(), "Not again.");
    EXPECT_EQ(bubbles->speaker(), neighbour);
    EXPECT_EQ(bubble->pivot.x, 0);
    // 2.5 s of line and half a second to finish reading.
    seconds(2.9);
    EXPECT_TRUE(shown());
    // Gone with its speaker.
    neighbour->setActive(false);
    frames(1);
    EXPECT_FALSE(shown());
}

TEST_F(SpeechBubblesTest, OnlyLinesWithATextAndOnlyInPlay) {
    sounds.manager->PlayDialogue(clip("Audio/LineC"));  // nothing recorded for it
    frames(1);
    EXPECT_FALSE(shown());
    EXPECT_EQ(bubbles->LineFor("Audio/LineC"), "");
    seconds(1);
    standIn(GameState::MAINMENU);
    setSwitches(true, true);
    sounds.manager->PlayDialogue(clip("Audio/LineA"));
    frames(1);
    ASSERT_TRUE(sounds.dialogue->isPlaying());
    EXPECT_FALSE(shown());
}

}  // namespace
