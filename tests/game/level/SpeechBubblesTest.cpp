/*
 * Plays spoken lines and checks which text the bubble shows, beside whom, for how long and where
 * on the screen. Lines arrive by three routes: the sound manager's PlayDialogue, a character's
 * LipSync, and the older AudioManager helper. The fixture writes the list of lines to disk, builds
 * a small scene by hand and runs a frame; after that each test starts a line and runs another
 * frame before it looks at the bubble. Speakers and pins stand in world units and are projected
 * through the camera, so that they can be compared with the bubble's rectangle on the canvas. The
 * last test calls the placement rule directly, without a scene.
 */
#include "game/level/SpeechBubbles.h"

#include <fstream>

#include "../audio/AudioRig.h"
#include "engine/audio/LipSync.h"
#include "engine/draw/Camera.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/device/Screen.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/level/LevelSpawner.h"
#include "game/level/References.h"
#include "game/puzzle/PinHandler.h"

namespace {

// Miss Grove on the right of the screen, a neighbour on the left with a lip-synced
// face, the HUD's bubble and the sound manager's voices, in play.
class SpeechBubblesTest : public AudioRig {
protected:
    SpeechBubblesTest() {
        // The stream is a temporary, closed at the end of this statement, so the list is complete
        // on disk before the component that needs it is created. Files are listed with their .wav
        // ending, while clips are asked for without it.
        std::ofstream(e.loader().root() / "Audio/lines.json") << R"({"lines": [
            {"file": "Audio/LineA.wav", "speaker": "Miss Grove", "text": "Nobody touch anything."},
            {"file": "Audio/LineB.wav", "speaker": "Neighbour", "text": "Not again."}]})";
        sounds = addSoundsManager();
        standIn(GameState::GAMEPLAY);

        engine::Object& cam = e.createObject("Camera");
        cam.setTag(engine::Camera::kMainCameraTag);
        // This size sets the scale the tests count in: 0.2 world units come out as 30 canvas
        // units, so one unit is 150.
        cam.addComponent<engine::Camera>()->orthographicSize = 6.4f;
        cam.transform().setPosition({0, 0, -10});

        teacher = &character("MissGrove", {2, -4, 0});
        neighbour = &character("Neighbour", {-2.5f, -4, 0});
        // The face is a child of the neighbour and carries the LipSync, yet the speaker reported
        // has to be the neighbour, whose collider gives the height of the whole body.
        engine::Object& face = e.createObject("Face", neighbour);
        lips = face.addComponent<engine::LipSync>();
        lips->source = face.addComponent<engine::AudioSource>();

        refs = e.createObject("References").addComponent<References>();
        // Miss Grove has to sit at index 2, the number of Characters::TEACHER. The two slots
        // before her stay null.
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
        // Run only after every reference is wired, so the component's first frame already finds
        // its bubble, text and tail.
        frames(1);
    }

    engine::Object& character(const char* name, engine::Vec3 at) {
        engine::Object& o = e.createObject(name);
        o.transform().setPosition(at);
        auto* body = o.addComponent<engine::CapsuleCollider>();
        // Height 1.6 with the centre raised by 0.8 makes the body reach from the object's position
        // up to 1.6 above it, so the top of the head is the position plus 1.6.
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

    using Tail = SpeechBubbles::Placement::Tail;
    Tail tail() const { return bubbles->placement().tail; }
    // The bubble on the canvas, as drawn.
    engine::UiRect drawn() const {
        // The rectangle is relative to the frame's origin, so the origin is added to each edge to
        // get canvas coordinates.
        const auto frame = engine::RectTransform::frameOf(bubble->object(), engine::Screen::size());
        return {frame->origin.x + frame->rect.xMin, frame->origin.y + frame->rect.yMin,
                frame->origin.x + frame->rect.xMax, frame->origin.y + frame->rect.yMax};
    }
    // A pin's bar on the canvas (which here is the screen).
    engine::UiRect onCanvas(engine::Vec3 center, engine::Vec2 size) {
        auto* cam = engine::Camera::main(e);
        // Two opposite corners are projected, half the size to either side of the centre. A size
        // of zero gives a single point, which one test uses for the top of a head.
        const engine::Vec2 a = cam->worldToScreen(center - engine::Vec3{size.x / 2, size.y / 2, 0});
        const engine::Vec2 b = cam->worldToScreen(center + engine::Vec3{size.x / 2, size.y / 2, 0});
        return {a.x, a.y, b.x, b.y};
    }
    static bool overlaps(const engine::UiRect& a, const engine::UiRect& b) {
        // The comparisons are strict, so rectangles that only share an edge do not count as
        // overlapping.
        return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
    }
    PinHandler* pinAt(engine::Vec3 at, engine::Vec2 size) {
        engine::Object& o = e.createObject("Pin");
        o.transform().setPosition(at);
        // The collider's size is the pin's bar, the same size the tests pass to onCanvas to know
        // which area must stay free.
        o.addComponent<engine::BoxCollider2D>()->size = size;
        return o.addComponent<PinHandler>();
    }

    Sounds sounds{};
    References* refs = nullptr;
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
    EXPECT_EQ(tail(), Tail::Right);
    EXPECT_LT(drawn().xMax, headX(*teacher));
    // A 1.5 s line stays up the shortest readable time.
    seconds(bubbles->minSeconds - 0.1);
    EXPECT_TRUE(shown());
    // The two waits add up to a tenth of a second more than minSeconds, which puts the end of the
    // bubble between them.
    seconds(0.2);
    EXPECT_FALSE(shown());
}

TEST_F(SpeechBubblesTest, ALipSyncedSpeakerGetsHisBubbleOverHisWholeBody) {
    // This line never passes through the sound manager: the bubble has to notice the LipSync
    // playing by itself.
    lips->setClip(clip("Audio/LineB"));
    lips->Play();
    frames(1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(said(), "Not again.");
    EXPECT_EQ(bubbles->speaker(), neighbour);
    // The mirror image of Miss Grove's case: he stands left of the middle, so the bubble opens to
    // his right and points back at him.
    EXPECT_EQ(tail(), Tail::Left);
    EXPECT_GT(drawn().xMin, headX(*neighbour));
    // 2.5 s of line and half a second to finish reading.
    seconds(2.9);
    // The bubble has 2.5 + 0.5 = 3 s in all, so at 2.9 s it is still up and its end on the next
    // frame comes from the speaker being switched off.
    EXPECT_TRUE(shown());
    // Gone with its speaker.
    neighbour->setActive(false);
    frames(1);
    EXPECT_FALSE(shown());
}

TEST_F(SpeechBubblesTest, OnlyLinesWithATextAndOnlyInPlay) {
    // A line still up when the level ends goes with it.
    sounds.manager->PlayDialogue(clip("Audio/LineA"));
    frames(1);
    ASSERT_TRUE(shown());
    standIn(GameState::LEVEL_COMPLETE);
    frames(1);
    EXPECT_FALSE(shown());
    standIn(GameState::GAMEPLAY);
    // Longer than the 1.5 s line, so the first line has finished sounding before the next check
    // starts another.
    seconds(2);

    sounds.manager->PlayDialogue(clip("Audio/LineC"));  // nothing recorded for it
    frames(1);
    EXPECT_FALSE(shown());
    // An empty text is the answer for a clip the list does not know, and it means that no bubble
    // is shown.
    EXPECT_EQ(bubbles->LineFor("Audio/LineC"), "");
    seconds(1);
    standIn(GameState::MAINMENU);
    setSwitches(true, true);
    sounds.manager->PlayDialogue(clip("Audio/LineA"));
    frames(1);
    // Asserted first so that the missing bubble can only be due to the state: the line really is
    // sounding.
    ASSERT_TRUE(sounds.dialogue->isPlaying());
    EXPECT_FALSE(shown());
}

// A damaged line list costs the bubbles, not the level: the line still plays.
TEST_F(SpeechBubblesTest, AMalformedLineListShowsNoBubble) {
    // Four ways for the list to be valid JSON of the wrong shape: a number for the text, an array
    // for the file, an object where the array of lines belongs, and an array at the top level.
    for (const char* lines : {R"({"lines": [{"file": "Audio/LineA.wav", "text": 5}]})",
                              R"({"lines": [{"file": ["Audio/LineA.wav"], "text": "Hi"}]})",
                              R"({"lines": {"file": "Audio/LineA.wav"}})", "[]"}) {
        std::ofstream(e.loader().root() / "Audio/lines.json", std::ios::trunc) << lines;
        // Without this the loader could hand out the list it read earlier instead of the one just
        // written.
        e.loader().clearCache();
        // A new component for each variant, since the fixture's own was made while the good list
        // was in place.
        auto* fresh = e.createObject("Effects2").addComponent<SpeechBubbles>();
        fresh->bubble = bubble;
        fresh->bubbleText = bubbles->bubbleText;
        EXPECT_EQ(fresh->LineFor("Audio/LineA"), "") << lines;
        // Called directly, with no sound and no frame in between, so the check below sees the
        // effect of this call alone.
        fresh->Say(*teacher, "Audio/LineA");
        EXPECT_FALSE(shown()) << lines;
        // Removed before the next round so that two components never drive the one shared bubble.
        e.destroy(fresh->object());
        frames(1);
    }
}

TEST_F(SpeechBubblesTest, TheBubbleLeavesAPinThatWouldBeBehindItInView) {
    // Where her bubble would go, level with her head and to her left.
    const engine::Vec3 at{0, -2.5f, 0};
    const engine::Vec2 bar{1.6f, 0.3f};
    PinHandler* pin = pinAt(at, bar);
    frames(1);
    sounds.manager->PlayDialogue(clip("Audio/LineA"));
    frames(1);
    ASSERT_TRUE(shown());
    EXPECT_FALSE(overlaps(drawn(), onCanvas(at, bar)));
    // Zero covered area means that a wholly clear place was found, not merely the least bad one.
    EXPECT_EQ(bubbles->placement().covered, 0);
    // Still hers: above her head, its point down at her.
    EXPECT_EQ(tail(), Tail::Bottom);
    EXPECT_GT(drawn().yMin, onCanvas(teacher->transform().position() + engine::Vec3{0, 1.6f, 0}, {}).yMin);

    // A pulled pin is no move: the next line goes back to the natural place.
    seconds(3);
    // An opened pin no longer counts as something to keep in view, although its object and
    // collider are still there.
    pin->pinState = PinState::OPEN;
    // The list names the neighbour as this line's speaker, but a line played through the sound
    // manager belongs to Miss Grove, so the tail points right, towards her.
    sounds.manager->PlayDialogue(clip("Audio/LineB"));
    frames(1);
    EXPECT_EQ(tail(), Tail::Right);
}

TEST_F(SpeechBubblesTest, TheBubbleWalksWithHerAndFindsANewPlaceWhenSheHasGoneFar) {
    // Clear of where she starts, in the way of where she goes.
    const engine::Vec3 at{-2.9f, -2.5f, 0};
    const engine::Vec2 bar{1.6f, 0.3f};
    pinAt(at, bar);
    frames(1);
    sounds.manager->PlayDialogue(clip("Audio/LineB"));
    frames(1);
    ASSERT_TRUE(shown());
    ASSERT_EQ(tail(), Tail::Right);
    // Kept to tell a bubble that is carried along from one that has been placed again: a carried
    // one shifts by exactly her own step.
    const float before = drawn().center().x;
    teacher->transform().setPosition({1.8f, -4, 0});  // 30 canvas units
    frames(1);
    EXPECT_NEAR(drawn().center().x, before - 30, 0.5f);
    EXPECT_EQ(tail(), Tail::Right);
    // She has now gone 1 unit, or 150 canvas units. On a canvas 1080 wide her head is at 540 + 150
    // = 690, so a bubble 470 wide to her left would begin below 220. The bar reaches to 540 - 2.1
    // * 150 = 225 and would be covered, so the bubble goes above her instead.
    teacher->transform().setPosition({1.0f, -4, 0});
    frames(1);
    EXPECT_FALSE(overlaps(drawn(), onCanvas(at, bar)));
    EXPECT_EQ(tail(), Tail::Bottom);
}

TEST_F(SpeechBubblesTest, ALineUnderTheLevelOverlayMovesOffThePinOnceThePuzzleOpens) {
    pinAt({0, -2.5f, 0}, {1.6f, 0.3f});
    engine::Object& spawnerObject = e.createObject("LevelSpawner");
    spawnerObject.setActive(false);  // only its overlay is wanted here
    auto* spawner = spawnerObject.addComponent<LevelSpawner>();
    spawner->OverlayObject = &e.createObject("Overlay");
    // This reference is the only link set up here between the bubbles and the overlay.
    refs->spawner = spawner;
    frames(1);
    sounds.manager->PlayDialogue(clip("Audio/LineA"));
    frames(1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(tail(), Tail::Right);  // the pin offers nothing yet
    // No new line is started: the one already showing has to be placed again as soon as the
    // overlay is gone.
    spawner->OverlayObject->setActive(false);
    frames(1);
    EXPECT_EQ(tail(), Tail::Bottom);
    EXPECT_EQ(bubbles->placement().covered, 0);
}

TEST_F(SpeechBubblesTest, TheHudWidgetsAreKeptClearToo) {
    // A bar right where her bubble would go, standing in for the objective line.
    engine::Object& objective = e.createObject("Objective", bubble->object().parent());
    auto* r = objective.addComponent<engine::RectTransform>();
    // With anchors and pivot all at the lower left corner, the position is that corner itself, so
    // the bar covers x from 100 to 1000 and y from 500 to 600, the rectangle checked below.
    r->anchorMin = r->anchorMax = r->pivot = {0, 0};
    r->anchoredPosition = {100, 500};
    r->size = {900, 100};
    bubbles->keepClear = {&objective};
    sounds.manager->PlayDialogue(clip("Audio/LineA"));
    frames(1);
    ASSERT_TRUE(shown());
    EXPECT_FALSE(overlaps(drawn(), {100, 500, 1000, 600}));
    // Hidden, it is nothing to keep clear of.
    seconds(3);
    objective.setActive(false);
    sounds.manager->PlayDialogue(clip("Audio/LineB"));
    frames(1);
    // The overlap proves that the natural place does lie on the bar, so it was the visible widget
    // that moved the first line away.
    EXPECT_TRUE(overlaps(drawn(), {100, 500, 1000, 600}));
}

TEST_F(SpeechBubblesTest, TheLegacyHelpersLineShowsEvenWithTheSoundOff) {
    setSwitches(false, false);
    engine::Object& voice = e.createObject("Voice");
    auto* source = voice.addComponent<engine::AudioSource>();
    auto* helper = voice.addComponent<AudioManager>();
    // A single clip in the list leaves the helper no choice about which line it speaks.
    helper->teacherDialouges = {engine::AudioClipRef("Audio/LineA")};
    frames(1);
    EXPECT_FALSE(shown());
    // With the sound off no source ever plays, so the bubble has to follow the request for the
    // line and not the playback.
    helper->playTeacherDialouges();
    frames(1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(said(), "Nobody touch anything.");
    EXPECT_EQ(bubbles->speaker(), teacher);
    EXPECT_FALSE(source->isPlaying());  // it still keeps quiet
    // The same line again is a new line.
    seconds(3);
    ASSERT_FALSE(shown());
    helper->playTeacherDialouges();
    frames(1);
    EXPECT_TRUE(shown());
}

// The choice itself, on a 1080 x 1920 canvas with a 470 x 140 bubble.
TEST(SpeechBubblesPlace, TakesTheFirstClearPlaceElseTheLeastCovered) {
    using Tail = SpeechBubbles::Placement::Tail;
    using Keep = SpeechBubbles::Keep;
    // The head at 840, 600 used below is where Miss Grove's comes out in the fixture: 540 + 2 *
    // 150 across and 960 - 2.4 * 150 up.
    const engine::Vec2 canvas{1080, 1920}, size{470, 140};
    struct Case {
        const char* what;
        engine::Vec2 head;
        // Areas to leave free, each given as left, bottom, right and top edge in canvas units.
        std::vector<Keep> keep;
        Tail tail;
        bool clear;
    };
    // The cases block one place after another and so spell out the order of choice: beside her
    // towards the middle, above, the far side, below. At a head height of 1800 there is no room
    // above, since 1800 + 140 already passes 1920. In the last case one area fills the whole
    // canvas, so no place can be clear and some cover has to be accepted.
    const std::vector<Case> cases = {
        {"nothing in the way: beside her, towards the middle", {840, 600}, {}, Tail::Right, true},
        {"left of the middle: opens to the right", {240, 600}, {}, Tail::Left, true},
        {"a pin beside her: above her", {840, 600}, {{{250, 480, 780, 650}}}, Tail::Bottom, true},
        {"beside and above taken: the far side", {560, 600},
         {{{0, 450, 470, 800}}, {{0, 660, 1080, 1000}}}, Tail::Left, true},
        {"at the top of the screen, both sides taken: below", {540, 1800},
         {{{0, 1500, 300, 1920}}, {{780, 1500, 1080, 1920}}}, Tail::Top, true},
        {"nowhere clear: the least covered", {560, 600},
         {{{0, 0, 1080, 1920}}, {{0, 450, 470, 800}}}, Tail::Bottom, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = SpeechBubbles::Place(c.head, size, canvas, 70, c.keep);
        EXPECT_EQ(p.tail, c.tail);
        // Checked in both directions: a clear case must report no cover at all, and the hopeless
        // one must own up to some.
        EXPECT_EQ(p.covered == 0, c.clear);
        // On the screen, with its point's edge facing her.
        EXPECT_GE(p.rect.xMin, 0);
        EXPECT_LE(p.rect.xMax, canvas.x);
        EXPECT_GE(p.rect.yMin, 0);
        EXPECT_LE(p.rect.yMax, canvas.y);
        // The bubble may be moved to fit the screen but never squeezed.
        EXPECT_NEAR(p.rect.width(), size.x, 0.01);
    }
}

}  // namespace
