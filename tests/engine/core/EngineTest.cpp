/*
 * Drives an Engine through object, component and transform changes and checks which component
 * hooks run, and in what order. LifecycleProbe components write lines such as "A:frame" into a log
 * the fixture owns, so a test clears the log, acts, runs frames and compares the whole sequence.
 * Created, active and inactive hooks run inside the call that causes them, while first-frame,
 * per-frame and destroy work waits for e.frame(). The search tests use empty component types and
 * compare pointers instead, and the last test checks quaternion angles without an engine.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Registry.h"
#include "support/LifecycleProbe.h"

using engine::Engine;
using engine::Object;
using engine::Ref;

namespace {

// The journal is a static pointer shared by all probes, so it has to be set before a test adds its
// first one. TearDown clears it before the members are destroyed, which leaves nothing pointing at
// a dead log.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { LifecycleProbe::journal = &log; }
    void TearDown() override { LifecycleProbe::journal = nullptr; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(1.0f / 60);
    }
    std::vector<std::string> log;
    Engine e;
};

using Log = std::vector<std::string>;

TEST_F(EngineTest, ActiveObjectRunsHooksInOrder) {
    Object& a = e.createObject("A");
    Object& b = e.createObject("B", &a);
    a.addComponent<LifecycleProbe>();
    b.addComponent<LifecycleProbe>();
    // No frame has run yet: addComponent itself calls created and then active when the object is
    // active.
    EXPECT_EQ(log, (Log{"A:created", "A:active", "B:created", "B:active"}));
    log.clear();
    frames(2);
    // Both first-frame hooks run before either frame hook, so a component's onFrame can count on
    // its neighbours having had their first frame. The second frame adds only the frame lines.
    EXPECT_EQ(log, (Log{"A:first", "B:first", "A:frame", "B:frame", "A:frame", "B:frame"}));
}

TEST_F(EngineTest, InactiveObjectIsCreatedOnFirstActivation) {
    Object& a = e.createObject("A");
    a.setActive(false);
    // Adding to an inactive object runs no hook at all; even created waits for the setActive(true)
    // below.
    a.addComponent<LifecycleProbe>();
    frames(1);
    EXPECT_TRUE(log.empty());
    a.setActive(true);
    EXPECT_EQ(log, (Log{"A:created", "A:active"}));
    log.clear();
    frames(1);
    EXPECT_EQ(log, (Log{"A:first", "A:frame"}));
    log.clear();
    // Switching off and on between two frames is not merged into nothing: both hooks run, at once.
    a.setActive(false);
    a.setActive(true);
    frames(1);
    // Created and first frame happen once only.
    EXPECT_EQ(log, (Log{"A:inactive", "A:active", "A:frame"}));
}

TEST_F(EngineTest, DeactivatingParentDeactivatesChildrenButKeepsTheirOwnFlags) {
    Object& a = e.createObject("A");
    Object& b = e.createObject("B", &a);
    a.addComponent<LifecycleProbe>();
    b.addComponent<LifecycleProbe>();
    frames(1);
    log.clear();
    a.setActive(false);
    EXPECT_EQ(log, (Log{"A:inactive", "B:inactive"}));
    // activeSelf is the object's own flag and stays true; activeInHierarchy also takes in the
    // parents. Because B's flag was never touched, reactivating A is enough to bring B back.
    EXPECT_TRUE(b.activeSelf());
    EXPECT_FALSE(b.activeInHierarchy());
    log.clear();
    frames(1);
    EXPECT_TRUE(log.empty());
    a.setActive(true);
    EXPECT_EQ(log, (Log{"A:active", "B:active"}));
}

TEST_F(EngineTest, DestroyDuringFrameIsDeferredToItsEnd) {
    Object& a = e.createObject("A");
    auto* probe = a.addComponent<LifecycleProbe>();
    Ref<Object> ref(&a);
    Ref<LifecycleProbe> probeRef(probe);
    frames(1);
    log.clear();
    e.destroy(a);
    EXPECT_TRUE(ref);  // still there until the frame ends
    frames(1);
    // The frame hook still runs in the frame that carries out the destroy; inactive and destroyed
    // follow it.
    EXPECT_EQ(log, (Log{"A:frame", "A:inactive", "A:destroyed"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    // The reference reads as false, yet dangling() still tells that it once pointed at something
    // that has been destroyed.
    EXPECT_TRUE(ref.dangling());
    EXPECT_EQ(e.find("A"), nullptr);
}

TEST_F(EngineTest, DestroyedHookOnlyForCreatedComponents) {
    Object& a = e.createObject("A");
    a.setActive(false);
    a.addComponent<LifecycleProbe>();
    // The probe never got its created hook, so it must not get a destroyed one either; the two are
    // strictly paired.
    e.destroy(a);
    frames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(EngineTest, DisablingComponentStopsItsFrameCalls) {
    Object& a = e.createObject("A");
    auto* p = a.addComponent<LifecycleProbe>();
    frames(1);
    log.clear();
    p->setEnabled(false);
    frames(1);
    EXPECT_EQ(log, (Log{"A:inactive"}));
}

// Registered without per-frame work; a subclass the registry does not know adds some.
class FramelessProbe : public engine::Component {
public:
    void onFirstFrame() override { ++firstFrames; }
    int firstFrames = 0;
};
class TickingFrameless : public FramelessProbe {
public:
    void onFrame() override { ++frames; }
    int frames = 0;
};

}  // namespace

PH_COMPONENT(FramelessProbe) {}

namespace {

TEST_F(EngineTest, FrameCallsKeepTheirOrderAsComponentsComeAndGo) {
    // The flag belongs to the registered class. TickingFrameless inherits from a class marked as
    // having no frame work, so its own onFrame is only called if the engine does not rely on the
    // base class's flag.
    EXPECT_FALSE(engine::Registry::instance().typeOf<FramelessProbe>()->hasFrameWork);
    EXPECT_TRUE(engine::Registry::instance().typeOf<LifecycleProbe>()->hasFrameWork);
    std::vector<Object*> objects;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        objects.push_back(&e.createObject(name));
        objects.back()->addComponent<LifecycleProbe>();
        objects.back()->addComponent<FramelessProbe>();
    }
    auto* ticking = e.createObject("T").addComponent<TickingFrameless>();
    frames(1);
    // Five objects with two components each, plus the ticking one: 5 * 2 + 1 = 11.
    EXPECT_EQ(e.componentCount(), 11u);
    log.clear();
    e.destroy(*objects[1]);
    e.destroy(*objects[3]->getComponent<LifecycleProbe>());
    frames(1);  // both still run in the frame they are destroyed in
    // B's destroy was asked for first, but D's lines come first: the component destroyed on its
    // own goes before those that go with their object.
    EXPECT_EQ(log, (Log{"A:frame", "B:frame", "C:frame", "D:frame", "E:frame", "D:inactive",
                        "D:destroyed", "B:inactive", "B:destroyed"}));
    // B took two components with it and D lost one: 11 - 3 = 8.
    EXPECT_EQ(e.componentCount(), 8u);
    log.clear();
    e.createObject("F").addComponent<LifecycleProbe>();
    objects[0]->setActive(false);
    objects[0]->setActive(true);
    frames(1);
    // F's first-frame hook runs ahead of all frame hooks. A keeps its place at the front although
    // it was switched off and on, and the gaps left by B and D do not disturb the order of the
    // rest.
    EXPECT_EQ(log, (Log{"F:created", "F:active", "A:inactive", "A:active", "F:first", "A:frame",
                        "C:frame", "E:frame", "F:frame"}));
    // Three frames have run in this test, and the unregistered subclass was called in each of
    // them.
    EXPECT_EQ(ticking->frames, 3);
    EXPECT_EQ(objects[2]->getComponent<FramelessProbe>()->firstFrames, 1);
}

TEST_F(EngineTest, ReparentUnderDescendantIsRefused) {
    Object& a = e.createObject("A");
    Object& b = e.createObject("B", &a);
    // Accepting this would make A and B each other's ancestor, and a walk up the parents would
    // never end. The call leaves both links as they were.
    a.transform().setParent(&b.transform());
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST_F(EngineTest, WorldTransformFollowsParents) {
    Object& a = e.createObject("A");
    Object& b = e.createObject("B", &a);
    a.transform().setLocalPosition({10, 0, 0});
    a.transform().setLocalEulerAngles({0, 0, 90});
    a.transform().setLocalScale({2, 2, 2});
    b.transform().setLocalPosition({1, 0, 0});
    // B's local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about z to (0, 2, 0),
    // then moved by A's position to (10, 2, 0).
    engine::Vec3 p = b.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    b.transform().setPosition({0, 0, 0});
    EXPECT_NEAR(b.transform().position().x, 0, 1e-4);
    // With true as second argument the world pose is kept, so the local values take over what the
    // parent supplied: position 0 and A's 90 degrees about z.
    b.transform().setParent(nullptr, true);
    EXPECT_NEAR(b.transform().localPosition().x, 0, 1e-4);
    EXPECT_NEAR(b.transform().localEulerAngles().z, 90, 1e-3);
}

struct SearchBase : engine::Component {};
struct SearchDerived : SearchBase {};
struct SearchOther : engine::Component {};

// Whole-scene searches: through base classes, in tree order, past inactive subtrees unless asked.
TEST_F(EngineTest, SceneSearchesFollowTheTreeAndItsActiveFlags) {
    Object& root = e.createObject("Root");
    Object& a = e.createObject("A", &root);
    Object& hidden = e.createObject("Hidden", &root);
    Object& c = e.createObject("C", &hidden);
    Object& d = e.createObject("D", &root);
    SearchBase* inA = a.addComponent<SearchDerived>();
    SearchBase* inC = c.addComponent<SearchBase>();
    SearchBase* inD = d.addComponent<SearchBase>();
    SearchOther* other = d.addComponent<SearchOther>();
    // Only Hidden's own flag changes; C drops out of the default search because an ancestor is
    // inactive.
    hidden.setActive(false);
    using Found = std::vector<SearchBase*>;
    // Asked twice, so what was learned about each class on the first search holds on the next.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(e.findComponents<SearchBase>(), (Found{inA, inD}));
        EXPECT_EQ(e.findComponents<SearchBase>(true), (Found{inA, inC, inD}));
        EXPECT_EQ(e.findComponents<SearchOther>(), (std::vector<SearchOther*>{other}));
        // Only A holds the derived class; the plain SearchBase components on C and D must not
        // match it.
        EXPECT_EQ(e.findComponents<SearchDerived>().size(), 1u);
    }
    hidden.setActive(true);
    EXPECT_EQ(e.findComponents<SearchBase>(), (Found{inA, inC, inD}));
    root.setActive(false);
    EXPECT_TRUE(e.findComponents<SearchBase>().empty());
}

// The per-class lists find what the tree walk finds, through every way a component comes and
// goes: inactive subtrees, a destroy still pending, a destroyed object, compacted gaps, and a
// class first seen after the type was asked for.
TEST_F(EngineTest, LiveComponentsMatchTheTreeSearch) {
    // Both results are sorted by pointer, so only membership is compared and the order of
    // liveComponents is left open.
    auto same = [&] {
        auto walk = e.findComponents<SearchBase>();
        auto listed = e.liveComponents<SearchBase>();
        std::sort(walk.begin(), walk.end());
        std::sort(listed.begin(), listed.end());
        return walk == listed;
    };
    Object& root = e.createObject("Root");
    Object& hidden = e.createObject("Hidden", &root);
    std::vector<Object*> kids;
    for (int i = 0; i < 6; ++i) {
        // Even numbers go under root and odd ones under hidden, so hiding that branch leaves K0,
        // K2 and K4: three live components.
        kids.push_back(&e.createObject("K" + std::to_string(i), i % 2 ? &hidden : &root));
        kids.back()->addComponent<SearchBase>();
        kids.back()->addComponent<SearchOther>();
    }
    hidden.setActive(false);
    EXPECT_TRUE(same());
    EXPECT_EQ(e.liveComponents<SearchBase>().size(), 3u);
    // K2 now holds two components that count as SearchBase, and the derived class is new to the
    // engine at this point, after the base was already asked for.
    kids[2]->addComponent<SearchDerived>();
    EXPECT_TRUE(same());
    EXPECT_EQ(e.liveComponents<SearchBase>().size(), 4u);
    hidden.setActive(true);
    EXPECT_TRUE(same());
    e.destroy(*kids[0]);
    e.destroy(*kids[3]->getComponent<SearchBase>());
    EXPECT_TRUE(same()) << "a destroy still pending";
    frames(1);
    EXPECT_TRUE(same()) << "after the destroys and the lists' compaction";
    // Seven were live with hidden shown again; K0 and K3 each lost one, leaving five. SearchOther
    // went from six to five, since K3 lost only its SearchBase.
    EXPECT_EQ(e.liveComponents<SearchBase>().size(), 5u);
    EXPECT_EQ(e.liveComponents<SearchOther>().size(), 5u);
    // Destroying the root takes the whole subtree with it, including the children under hidden.
    e.destroy(root);
    frames(1);
    EXPECT_TRUE(e.liveComponents<SearchBase>().empty());
}

// Angles come back in 0 to 360: -90 reads as 270, -20 as 340 and 370 as 10. For an input of 360
// the result must be near 0, so a value just short of a full turn fails.
TEST(QuatTest, EulerAnglesRoundTripInto0To360) {
    struct Case {
        engine::Vec3 in, out;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{0, 0, -90}, {0, 0, 270}}, {{0, 180, 0}, {0, 180, 0}},
        {{30, 45, 60}, {30, 45, 60}}, {{0, 0, 360}, {0, 0, 0}},   {{10, -20, 370}, {10, 340, 10}},
    };
    for (auto& c : cases) {
        engine::Vec3 e = engine::Quat::euler(c.in).eulerAngles();
        EXPECT_NEAR(e.x, c.out.x, 1e-2) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_NEAR(e.y, c.out.y, 1e-2) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_NEAR(e.z, c.out.z, 1e-2) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
}

}  // namespace
