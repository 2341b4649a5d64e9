/*
 * Tests a pin that opens on a pointer release: what a release does in each state, how pins hold
 * back or lock each other, and what blocks input. The fixture supplies sounds, tweens, input and
 * the panels, and logs both of a pin's event lists by name. Most tests call the release callback
 * directly and then read four signs: state, sounds playing, tweens on the pin, and logged events.
 * An accepted release slides the pin and a refused one shakes it, so either leaves one tween.
 */
#include "game/puzzle/PinHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/AudioRig.h"
#include "game/level/LevelSpawner.h"
#include "game/level/References.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/draw/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/anim/Tweens.h"

namespace {

using engine::Vec3;

// Pins start at the origin, so being here means that the slide has finished.
const Vec3 kOpen{3, 0, 0};

// Pins in an engine with tweens, input, sounds and a level spawner whose
// loading panel and overlay start hidden.
class PinHandlerTest : public AudioRig {
protected:
    PinHandlerTest() {
        setSwitches(true, true);
        Sounds s = addSoundsManager();
        // Each sound name gets a clip of its own, so counting voices by clip tells a pull from a
        // refusal.
        s.manager->soundClipsData = {{SoundClipName::PIN_PULLED, clip("Audio/LineA")},
                                     {SoundClipName::PIN_LOCKED, clip("Audio/LineB")}};
        effects = s.effects;

        engine::Object& refs = e.createObject("References");
        references = refs.addComponent<References>();
        // The spawner would start a level on its first frame; only its panels matter here.
        engine::Object& spawnerHolder = e.createObject("Spawner");
        spawnerHolder.setActive(false);
        auto* spawner = spawnerHolder.addComponent<LevelSpawner>();
        loadingPanel = &e.createObject("LoadingPanel");
        overlay = &e.createObject("Overlay");
        loadingPanel->setActive(false);
        overlay->setActive(false);
        spawner->loadingPanel = loadingPanel;
        spawner->OverlayObject = overlay;
        references->spawner = spawner;
        frames(1);
    }

    // The listeners copy the name because they run long after this call, when a reference to the
    // argument could be dead.
    PinHandler* pin(const std::string& name, PinState state = PinState::CLOSE) {
        engine::Object& o = e.createObject(name);
        auto* p = o.addComponent<PinHandler>();
        p->openPosition = kOpen;
        p->shakePosition = {0.3f, 0.3f, 0};
        p->pinState = state;
        p->OnPinOpened.addListener([this, name] { opened.push_back(name); });
        p->OnPinOpenedEventDelay.addListener([this, name] { delayed.push_back(name); });
        return p;
    }
    // Goes past pointer hit testing, so these pins need no collider.
    void release(PinHandler* p) { p->onPointerReleased(engine::PointerEvent{}); }
    static Vec3 at(const PinHandler* p) { return p->object().transform().position(); }

    // Counts voices still sounding, not plays so far: the number drops again once a clip has
    // ended.
    int pulledSounds() const { return voicesOf("Audio/LineA"); }
    int lockedSounds() const { return voicesOf("Audio/LineB"); }
    std::size_t tweensOn(const PinHandler* p) const { return tweens.count(p->object()); }

    engine::Tweens tweens{e};
    engine::Input input{e};
    References* references = nullptr;
    engine::Object* loadingPanel = nullptr;
    engine::Object* overlay = nullptr;
    engine::AudioSource* effects = nullptr;
    std::vector<std::string> opened;
    std::vector<std::string> delayed;
};

TEST_F(PinHandlerTest, FirstReleaseOpensAndSlidesASecondIsRefusedWithAShake) {
    PinHandler* p = pin("Pin");
    release(p);
    EXPECT_EQ(p->pinState, PinState::OPEN);
    EXPECT_EQ(pulledSounds(), 1);
    EXPECT_EQ(lockedSounds(), 0);
    EXPECT_EQ(opened, std::vector<std::string>{"Pin"});
    seconds(1);
    EXPECT_EQ(at(p), kOpen);

    release(p);
    EXPECT_EQ(p->pinState, PinState::OPEN);
    EXPECT_EQ(lockedSounds(), 1);
    EXPECT_EQ(tweensOn(p), 1u);
    // Ten frames fall in the middle of the shake; half a second later it is over.
    frames(10);
    EXPECT_NE(at(p), kOpen);  // shaking
    seconds(0.5);
    EXPECT_EQ(at(p), kOpen);  // and back where it was
    EXPECT_EQ(opened.size(), 1u);
    // The delayed list ran once, from the opening; the refused release added to neither list.
    EXPECT_EQ(delayed.size(), 1u);
}

// A refused tap while the pin still slides out must not leave it where the tap found it.
TEST_F(PinHandlerTest, ATapWhileThePinSlidesOutLetsItReachItsOpenPlace) {
    PinHandler* p = pin("Pin");
    release(p);
    seconds(0.75);  // a shake from here would outlast the slide
    release(p);
    EXPECT_EQ(lockedSounds(), 1);  // still refused aloud
    seconds(2);
    EXPECT_EQ(at(p), kOpen);
}

// The explorer plays only what would do something.
TEST_F(PinHandlerTest, OffersATapOnlyWhenTheTapWouldPullIt) {
    PinHandler* first = pin("First");
    PinHandler* second = pin("Second");
    second->preDependantPins = {first};
    auto offered = [](const PinHandler* p) {
        std::vector<std::string> labels;
        for (const PlayerMove& m : p->playerMoves()) labels.push_back(m.label);
        return labels;
    };
    EXPECT_EQ(offered(first), std::vector<std::string>{"tap First"});
    EXPECT_TRUE(offered(second).empty());
    // An overlay makes a release do nothing, so the move must disappear with it and return once it
    // is hidden.
    overlay->setActive(true);
    EXPECT_TRUE(offered(first).empty());
    overlay->setActive(false);
    release(first);
    EXPECT_TRUE(offered(first).empty());
    EXPECT_EQ(offered(second), std::vector<std::string>{"tap Second"});
    // Its prerequisite is open by now, so the lock alone takes the move away.
    second->LockPin();
    EXPECT_TRUE(offered(second).empty());
}

TEST_F(PinHandlerTest, ATapOnThePinPullsItWhenThePointerLifts) {
    // Here the tap travels through the real input path, which needs physics to find the collider
    // and a main camera to turn the screen point into a world one.
    engine::Physics physics{e};
    engine::Object& cam = e.createObject("Camera");
    cam.setTag(engine::Camera::kMainCameraTag);
    cam.transform().setPosition({0, 0, -10});
    auto* camera = cam.addComponent<engine::Camera>();
    PinHandler* p = pin("Pin");
    p->object().addComponent<engine::BoxCollider2D>()->size = {3, 0.5f};
    // Half a unit from the centre, well inside the 3 wide collider.
    const engine::Vec2 onPin = camera->worldToScreen({0.5f, 0, 0});

    input.pushPointerPressed(onPin);
    frames(1);
    // Pressing alone must not open the pin; the release does.
    EXPECT_EQ(p->pinState, PinState::CLOSE);
    input.pushPointerReleased(onPin);
    frames(1);
    EXPECT_EQ(p->pinState, PinState::OPEN);
}

TEST_F(PinHandlerTest, PrerequisitesMustAllBeOpen) {
    struct Case {
        PinState first, second;
        bool opens;
    } cases[] = {
        {PinState::OPEN, PinState::OPEN, true},
        {PinState::OPEN, PinState::CLOSE, false},
        {PinState::LOCK, PinState::OPEN, false},
        {PinState::OPEN, PinState::LOCK, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string id = std::to_string(n++);
        PinHandler* p = pin("Pin" + id);
        p->preDependantPins = {pin("A" + id, c.first), pin("B" + id, c.second)};
        // No time passes between cases, so earlier refusals are still sounding and only the
        // difference belongs to this case.
        const int lockedBefore = lockedSounds();
        release(p);
        // A pin refused for its prerequisites stays CLOSE, not LOCK, so it can still be opened
        // later.
        EXPECT_EQ(p->pinState, c.opens ? PinState::OPEN : PinState::CLOSE);
        EXPECT_EQ(lockedSounds() - lockedBefore, c.opens ? 0 : 1);
        EXPECT_EQ(tweensOn(p), 1u);  // the slide or the shake
    }
}

TEST_F(PinHandlerTest, OpeningLocksEveryPostDependantWhateverItsState) {
    PinHandler* p = pin("Pin");
    PinHandler* closed = pin("Closed");
    PinHandler* open = pin("Open", PinState::OPEN);
    PinHandler* locked = pin("Locked", PinState::LOCK);
    // One dependant in each state: even one that is already open ends up locked.
    p->postDependantPins = {closed, open, locked};
    release(p);
    for (PinHandler* d : {closed, open, locked}) EXPECT_EQ(d->pinState, PinState::LOCK);

    // A locked pin refuses like an open one.
    release(closed);
    EXPECT_EQ(lockedSounds(), 1);
    EXPECT_TRUE(opened == std::vector<std::string>{"Pin"});
}

TEST_F(PinHandlerTest, DelayedListFiresDelayTimeAfterTheOpening) {
    for (float delay : {1.0f, 0.25f}) {
        SCOPED_TRACE(delay);
        delayed.clear();
        PinHandler* p = pin("Pin");
        if (delay != 1.0f) p->delayTime = delay;  // 1 is the default
        release(p);
        // Adding a half rounds to whole frames: 1 s gives 60 and 0.25 s gives 15, less one. The
        // list must be silent up to then and fire on the very next frame.
        frames(static_cast<int>(delay * 60 + 0.5f) - 1);
        EXPECT_TRUE(delayed.empty());
        frames(1);
        EXPECT_EQ(delayed, std::vector<std::string>{"Pin"});
        e.destroy(p->object());
    }
}

TEST_F(PinHandlerTest, AResetPinInItsOpenPlaceCanBePulledAgainAndFiresBothLists) {
    PinHandler* p = pin("Pin");
    PinHandler* after = pin("After");
    p->postDependantPins = {after};
    release(p);
    // Enough for the slide, the delayed list and the sound to finish, so that what follows comes
    // from the second pull.
    seconds(2);
    p->ResetPinStatus();
    // Opening locked this one too. Resetting it lets the second pull prove that it locks its
    // dependants again.
    after->ResetPinStatus();
    EXPECT_EQ(p->pinState, PinState::CLOSE);
    EXPECT_EQ(at(p), kOpen);  // not moved back

    release(p);
    EXPECT_EQ(p->pinState, PinState::OPEN);
    EXPECT_EQ(after->pinState, PinState::LOCK);
    EXPECT_EQ(pulledSounds(), 1);  // the first one has ended by now
    seconds(1);
    EXPECT_EQ(opened, (std::vector<std::string>{"Pin", "Pin"}));
    EXPECT_EQ(delayed, (std::vector<std::string>{"Pin", "Pin"}));
}

TEST_F(PinHandlerTest, DelayedResetHoldsTheStateForTheDelay) {
    PinHandler* open = pin("Open");
    release(open);
    PinHandler* locked = pin("Locked");
    locked->LockPin();
    EXPECT_EQ(locked->pinState, PinState::LOCK);
    // One pin is open and the other locked; the reset must bring both back to CLOSE, and not
    // before the 2 s are up.
    for (PinHandler* p : {open, locked}) p->DelayResetPinStatus(2);
    seconds(1.95);
    EXPECT_EQ(open->pinState, PinState::OPEN);
    EXPECT_EQ(locked->pinState, PinState::LOCK);
    seconds(0.05);
    EXPECT_EQ(open->pinState, PinState::CLOSE);
    EXPECT_EQ(locked->pinState, PinState::CLOSE);
}

TEST_F(PinHandlerTest, BlockedReleasesDoNothingAtAll) {
    enum class Block { Ui, LoadingPanel, Overlay };
    struct Case {
        const char* name;
        Block block;
    } cases[] = {
        {"over the interface", Block::Ui},
        {"loading panel shown", Block::LoadingPanel},
        {"overlay shown", Block::Overlay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Claims every screen point for the interface, so the release counts as being over it
        // wherever the pointer is.
        if (c.block == Block::Ui) input.setUiHitTest([](engine::Vec2) { return true; });
        loadingPanel->setActive(c.block == Block::LoadingPanel);
        overlay->setActive(c.block == Block::Overlay);
        PinHandler* closed = pin("Closed");
        // A locked pin would normally answer with a shake and a sound, so it shows that a block
        // silences refusals as well as openings.
        PinHandler* refused = pin("Refused", PinState::LOCK);
        release(closed);
        release(refused);
        EXPECT_EQ(closed->pinState, PinState::CLOSE);
        EXPECT_EQ(tweensOn(closed) + tweensOn(refused), 0u);
        EXPECT_EQ(pulledSounds() + lockedSounds(), 0);
        EXPECT_TRUE(opened.empty());

        // With the block lifted the same pin opens, which proves that the block held it back and
        // that the ignored release left it usable.
        input.setUiHitTest(nullptr);
        loadingPanel->setActive(false);
        overlay->setActive(false);
        release(closed);
        EXPECT_EQ(closed->pinState, PinState::OPEN);
        e.destroy(closed->object());
        e.destroy(refused->object());
        // The next case expects no voices at all, so this pull has to fade out first.
        seconds(2);  // let the sound end
        opened.clear();
    }
}

TEST_F(PinHandlerTest, APanelHiddenByItsParentDoesNotBlock) {
    engine::Object& parent = e.createObject("Canvas");
    // The panel's own flag stays on while its parent is off, so the check has to ask whether it is
    // really shown, not whether it is switched on.
    loadingPanel->transform().setParent(&parent.transform());
    loadingPanel->setActive(true);
    parent.setActive(false);
    PinHandler* p = pin("Pin");
    release(p);
    EXPECT_EQ(p->pinState, PinState::OPEN);
}

TEST_F(PinHandlerTest, WithoutSoundsOrSpawnerThePinStillWorks) {
    e.destroy(SoundsManager::Instance->object());
    e.destroy(references->object());
    frames(1);
    // The rest means something only if both shared instances are really gone, so the test stops
    // here otherwise.
    ASSERT_EQ(SoundsManager::Instance, nullptr);
    ASSERT_EQ(References::Instance, nullptr);
    PinHandler* p = pin("Pin");
    release(p);
    EXPECT_EQ(p->pinState, PinState::OPEN);
    // Lets the slide end, so that the one tween counted below can only be the shake.
    seconds(1);
    release(p);
    EXPECT_EQ(tweensOn(p), 1u);  // the shake
}

TEST_F(PinHandlerTest, ADestroyedPrerequisiteNoLongerHoldsThePinBack) {
    PinHandler* p = pin("Pin");
    PinHandler* gone = pin("Gone");
    // The same pin stands in both lists, so its loss is met twice: when prerequisites are checked
    // and when dependants are locked.
    p->preDependantPins = {gone};
    p->postDependantPins = {gone};
    e.destroy(gone->object());
    frames(1);
    release(p);
    EXPECT_EQ(p->pinState, PinState::OPEN);
}

}  // namespace
