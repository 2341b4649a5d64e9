/*
 * Drops props into a collector and checks which hidden items it reveals. The basket helper builds
 * a collector with three inactive items, prop builds the thing that falls, and catchIt hands the
 * collector a trigger contact directly, so no physics has to bring them together. A caught prop
 * reveals the items with its id, or all of them when canEnableAll is set, and is then destroyed.
 */
#include "game/characters/ObjectCollector.h"

#include "LegacyRig.h"
#include "game/characters/Item.h"
#include "game/puzzle/prankItems.h"

namespace {

class ObjectCollectorTest : public LegacyRig {
protected:
    ObjectCollector& basket(bool canEnableAll, bool canMakeChild) {
        auto* c = point("Basket", {0, 1, 0}).addComponent<ObjectCollector>();
        c->canEnableAll = canEnableAll;
        c->canMakeChild = canMakeChild;
        // Id 1 appears twice, so a search that stopped at the first match would be noticed.
        for (int id : {1, 2, 1}) {
            engine::Object& item = point("Item" + std::to_string(items.size()), {0, 2, 0});
            item.addComponent<Item>()->objID = id;
            item.setActive(false);
            items.push_back(&item);
            c->objectsToEnable.push_back(&item);
        }
        return *c;
    }
    // The defaults make a prop that is accepted; a different layer, or falling = false, breaks one
    // condition at a time.
    engine::Object& prop(int objID, int layer = 8, bool falling = true) {
        engine::Object& o = point("Hive", {0, 1, 0});
        o.setLayer(layer);
        if (falling) o.addComponent<prankItems>()->objID = objID;
        return o;
    }
    static void catchIt(ObjectCollector& c, engine::Object& o) {
        engine::Contact contact;
        contact.other = &o;
        c.onTriggerEntered3D(contact);
    }
    std::vector<bool> shown() const {
        std::vector<bool> out;
        for (auto* i : items) out.push_back(i->activeSelf());
        return out;
    }

    std::vector<engine::Object*> items;
};

TEST_F(ObjectCollectorTest, ShowsTheItemsThatMatchTheCaughtPropAndDestroysIt) {
    const struct {
        const char* name;
        bool canEnableAll;
        int objID;
        std::vector<bool> shown;
    } cases[] = {
        {"every match", false, 1, {true, false, true}},
        {"no match", false, 7, {false, false, false}},
        {"enable all", true, 7, {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Baskets of earlier rounds stay in the scene, so the list is emptied to make shown()
        // report just the three new items.
        items.clear();
        ObjectCollector& b = basket(c.canEnableAll, false);
        // The Ref turns false once its object is destroyed, which lets the test look at the prop
        // after the catch without a dangling pointer.
        engine::Ref<engine::Object> hive(&prop(c.objID));
        catchIt(b, *hive);
        EXPECT_EQ(shown(), c.shown);
        frames(1);
        EXPECT_FALSE(hive);
    }
}

TEST_F(ObjectCollectorTest, IgnoresOtherLayersAndObjectsThatAreNotFallingProps) {
    // With canEnableAll set, a contact that was wrongly accepted would reveal items whatever its
    // id.
    ObjectCollector& b = basket(true, false);
    engine::Ref<engine::Object> wrongLayer(&prop(1, 13));
    engine::Ref<engine::Object> notAProp(&prop(1, 8, false));
    catchIt(b, *wrongLayer);
    catchIt(b, *notAProp);
    frames(1);
    EXPECT_TRUE(wrongLayer);
    EXPECT_TRUE(notAProp);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

TEST_F(ObjectCollectorTest, AShownItemCanBecomeTheCollectorsChildWhereItStands) {
    ObjectCollector& b = basket(false, true);
    engine::Object& hive = prop(2);
    catchIt(b, hive);
    EXPECT_EQ(items[1]->transform().parent(), &b.transform());
    // The basket is at height 1 and the item at 2. Parenting must keep the world position; reusing
    // 2 as a local offset would lift the item to 3.
    EXPECT_NEAR(items[1]->transform().position().y, 2, 1e-5f);
    // Item 0 has id 1 and does not match the caught 2, so it stays without a parent.
    EXPECT_EQ(items[0]->transform().parent(), nullptr);
}

}  // namespace
