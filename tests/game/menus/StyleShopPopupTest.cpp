/*
 * Checks the style shop from preview to purchase, and that worn styles reach the characters and
 * house of a level. ShopRig walks in through the main menu as a player would, then taps tiles and
 * the action button and reads back colours, labels, coins and analytics. The second test skips the
 * shop: it buys and wears through StyleCatalog, then loads the game scene to see the saved choices
 * applied.
 */
#include "game/menus/StyleShopPopup.h"

#include <gtest/gtest.h>

#include "MenuRig.h"
#include "engine/data/PreferenceStore.h"
#include "engine/draw/Drawable.h"
#include "engine/draw/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/CoinLedger.h"
#include "game/store/StyleCatalog.h"

namespace {

using engine::Drawable;

// The colour a figure wears over its own: fully transparent when it wears its own.
engine::Color worn(engine::Object* figure, std::string_view slot) {
    // A missing figure or Drawable gives opaque white, which equals none of the colours expected
    // here, so the check fails and does not pass by accident.
    auto* d = figure ? figure->getComponent<Drawable>() : nullptr;
    return d ? d->materialColor(slot, {1, 1, 1, 1}) : engine::Color{1, 1, 1, 1};
}

constexpr engine::Color kOwn{0, 0, 0, 0};
const engine::Color kRed = *engine::Color::parse("#d63a3a");
const engine::Color kGreen = *engine::Color::parse("#3fa34d");

// gtest's fatal assertions cannot be used in a constructor, so the test itself first asserts that
// the shop is open.
struct ShopRig : MenuRig {
    ShopRig() {
        openMainMenu();
        click("Canvas/BottomBar/CustomizationButton");
        step();
        step();
    }
    std::string text(const std::string& path) {
        engine::Object* o = find(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    // A fatal failure here returns only from this helper, not from the test, so the path is
    // printed to show which tap failed.
    void tap(const std::string& path) {
        ASSERT_TRUE(click("StyleShopPopup/" + path)) << path;
        step();
    }
};

TEST(StyleShop, BuysWhatTheBalancePaysRefusesTheRestAndDressesTheMenu) {
    ShopRig rig;
    ASSERT_EQ(rig.state(), GameState::CUSTOMIZATION);
    ASSERT_TRUE(rig.active("StyleShopPopup"));

    // Choosing a tile shows it on the preview and on the menu's own Milo before any coin moves.
    rig.tap("Tiles/Tile1");
    EXPECT_EQ(worn(rig.find("Milo"), Drawable::kWornAccent), kRed);
    EXPECT_EQ(worn(rig.find("StyleShopPopup/Preview/Boy"), Drawable::kWornAccent), kRed);
    // The cap costs 150 and the balance is 0, so the whole price is still needed.
    EXPECT_EQ(rig.text("StyleShopPopup/Action/Label"), "Need 150 more coins");

    rig.tap("Action");
    // A refused purchase takes no coins and grants nothing; the player only gets the cue, which is
    // gone again once the purchase succeeds.
    EXPECT_EQ(PreferenceHandler::coins(), 0);
    EXPECT_FALSE(StyleCatalog::owned(*StyleCatalog::find("milo_red_cap")));
    EXPECT_NE(rig.text("StyleShopPopup/Cue").find("Not enough coins"), std::string::npos);

    Utilities::AddCoins(200);
    rig.step();
    EXPECT_EQ(rig.text("StyleShopPopup/Action/Label"), "Buy for 150");
    rig.tap("Action");
    // The balance stays at 200 - 150 = 50, so this tap is not charged as a second purchase.
    rig.tap("Action");  // a second tap wears what is worn already
    EXPECT_EQ(PreferenceHandler::coins(), 50);
    EXPECT_EQ(rig.text("StyleShopPopup/Action/Label"), "Wearing");
    EXPECT_EQ(rig.text("StyleShopPopup/Tiles/Tile1/Price"), "WEARING");
    EXPECT_EQ(rig.text("StyleShopPopup/Cue"), "");
    // Exactly one event: neither the refused purchase nor the second tap may record spending.
    ASSERT_EQ(rig.analytics.resources.size(), 1u);
    EXPECT_EQ(rig.analytics.resources[0].flow, engine::AnalyticsService::ResourceFlow::Sink);
    EXPECT_EQ(rig.analytics.resources[0].itemType, "Style");
    EXPECT_EQ(rig.analytics.resources[0].itemId, "milo_red_cap");

    // A look only previewed goes when the shop closes; the bought one stays on.
    rig.tap("Tiles/Tile2");
    // The second tile colours the top and the first the accent, so the two looks are worn side by
    // side and closing can drop one without touching the other.
    EXPECT_EQ(worn(rig.find("Milo"), Drawable::kWornTop), kGreen);
    rig.tap("Close");
    EXPECT_EQ(rig.state(), GameState::MAINMENU);
    EXPECT_EQ(worn(rig.find("Milo"), Drawable::kWornTop), kOwn);
    EXPECT_EQ(worn(rig.find("Milo"), Drawable::kWornAccent), kRed);
}

TEST(StyleShop, EveryLevelDressesItsCharactersAndHouseInWhatIsWorn) {
    MenuRig rig;
    PreferenceHandler::setCoins(5000);
    for (const char* id : {"pia_mint", "house_candy"}) {
        // Buying and wearing are separate steps; here both are done before the level loads, so it
        // has to take them from the save.
        ASSERT_EQ(StyleCatalog::buy(id), StyleCatalog::Result::Bought);
        ASSERT_TRUE(StyleCatalog::wear(id));
    }
    // 5000 - 700 - 2000 leaves 2300, so wearing a style costs nothing beyond its price.
    EXPECT_EQ(PreferenceHandler::coins(), 5000 - 700 - 2000);
    // A save that names a style never bought (edited or damaged) dresses nobody in it.
    engine::PreferenceStore::current()->setString("StyleWorn:Milo", "milo_rocker");

    ASSERT_TRUE(rig.engine().loadSceneNow("Scenes/MainGame"));
    engine::Object* milo = rig.engine().instantiate("Prefabs/Characters/Milo");
    engine::Object* pia = rig.engine().instantiate("Prefabs/Characters/Legacy/Pia");
    milo->setActive(true);  // as the spawner does
    rig.step();
    EXPECT_EQ(worn(milo, Drawable::kWornTop), kOwn);
    EXPECT_EQ(worn(pia, Drawable::kWornTop), *engine::Color::parse("#5fcfa8"));
    engine::Object* roof = rig.find("House/Cottage/Roof");
    ASSERT_NE(roof, nullptr);
    // The roof is tinted through its sprite's colour, not through a Drawable slot, so worn()
    // cannot read it.
    EXPECT_EQ(roof->getComponent<engine::Sprite>()->color, *engine::Color::parse("#e0609a"));
}

}  // namespace
