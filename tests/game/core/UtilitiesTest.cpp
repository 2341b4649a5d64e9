/*
 * Checks the game's global values, the order of levels, the store address, the coin balance and
 * the enumeration name tables. The coin tests run AddCoins against a preference store in a
 * temporary directory and a live MenusManager, and follow both of its effects: the saved number
 * and the refresh of the menu's current popup. The popup reads the balance back for itself, which
 * ties the two together, since the save has to come before the refresh. The name tables share one
 * template that checks them for duplicates, gaps and agreement with toString.
 */
#include "game/core/Utilities.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>

#include "support/ScopedGlobals.h"
#include "support/TempDirectory.h"
#include "game/core/Characters.h"
#include "game/core/CollisionObjectType.h"
#include "game/core/GA_Resources.h"
#include "game/core/GeneralItemname.h"
#include "game/core/InAppItemName.h"
#include "game/core/PreferenceHandler.h"
#include "game/menus/MenusManager.h"
#include "game/menus/PopupBase.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/Settings.h"

using engine::PreferenceStore;

namespace {

TEST(UtilitiesTest, ConstantsAndStartOfRunValues) {
    EXPECT_EQ(Utilities::MAINMENU_SCENE_PATH, "Scenes/MainMenu");
    EXPECT_EQ(Utilities::GAMEPLAY_SCENE_PATH, "Scenes/MainGame");
    EXPECT_EQ(Utilities::World, "TugTheCord");
    EXPECT_EQ(Utilities::Point, "Episode");
    EXPECT_EQ(Utilities::Phase, "Mission");
    EXPECT_EQ(Utilities::RewardedVid, "RewardedVid");
    EXPECT_EQ(Utilities::LevelComplete, "LevelComplete");
    EXPECT_EQ(Utilities::BannerAdPlacement, "BannerPlacement");
    EXPECT_EQ(Utilities::InterstitialAdPlacement, "InterstitialPlacement");
    EXPECT_EQ(Utilities::WelcomePopup, "WelcomePopup");
    EXPECT_EQ(Utilities::TOTAL_LEVELS, 29);
    EXPECT_EQ(Utilities::currentEpisode(), 1);

    // Spoil every field, then reset: each must come back to its documented value.
    Utilities::SPINNER_AD_LOAD_WAIT = Utilities::WaitBeforeLevelStart = Utilities::adInterval = -1;
    Utilities::ShowNextButtonAfterDelay = Utilities::Timer = -1;
    Utilities::currentSelectedLevel = Utilities::coinsOnLevelComplete = -1;
    Utilities::coinsOnWelcomeBack = Utilities::currentHouseBG = -1;
    // Each flag is set to the opposite of its default, because one that already matched would pass
    // even if the reset forgot it.
    Utilities::SkipIadAfter1st2Levels = Utilities::ShowIadBeforeLevelCompAndFail = true;
    Utilities::isAppOpenAd_NoDisplay = true;
    Utilities::NewSession = Utilities::allLevelsUnlocked = Utilities::is2ndInterstitial = false;
    Utilities::showLevel1Varient = Utilities::RegisterFirebasePaidEvents = false;
    Utilities::LevelNoVarient = Utilities::LevelNoVarient2 = Utilities::nextSceneToLoadPath = "x";
    Utilities::resetToDefaults();

    EXPECT_EQ(Utilities::SPINNER_AD_LOAD_WAIT, 5.0f);
    EXPECT_EQ(Utilities::currentSelectedLevel, 1);
    EXPECT_EQ(Utilities::coinsOnLevelComplete, 10);
    EXPECT_EQ(Utilities::coinsOnWelcomeBack, 250);
    EXPECT_EQ(Utilities::currentHouseBG, 0);
    EXPECT_EQ(Utilities::WaitBeforeLevelStart, 3.0f);
    EXPECT_EQ(Utilities::ShowNextButtonAfterDelay, 0.0f);
    EXPECT_FALSE(Utilities::SkipIadAfter1st2Levels);
    EXPECT_TRUE(Utilities::NewSession);
    EXPECT_TRUE(Utilities::allLevelsUnlocked);
    EXPECT_TRUE(Utilities::is2ndInterstitial);
    EXPECT_FALSE(Utilities::ShowIadBeforeLevelCompAndFail);
    EXPECT_TRUE(Utilities::showLevel1Varient);
    EXPECT_FALSE(Utilities::isAppOpenAd_NoDisplay);
    // The two lists are compared joined together, so this fixes their combined text but not the
    // point where one ends and the other begins.
    EXPECT_EQ(Utilities::LevelNoVarient + Utilities::LevelNoVarient2,
              "1,2,3,23,4,5,6,7,8,9,10,11,12,13,14");
    EXPECT_TRUE(Utilities::RegisterFirebasePaidEvents);
    EXPECT_EQ(Utilities::adInterval, 30.0f);
    EXPECT_EQ(Utilities::Timer, 0.0f);
    EXPECT_EQ(Utilities::nextSceneToLoadPath, "Scenes/MainGame");
}

TEST(UtilitiesTest, LevelsRunOneToTwentyNineThenStartAgain) {
    // 29 is the last level, so it and everything above it lead back to 1. INT_MAX is there because
    // adding one to it before the range check would overflow a signed int.
    const std::pair<int, int> cases[] = {{1, 2}, {28, 29}, {29, 1}, {30, 1}, {0, 1}, {INT_MAX, 1}};
    for (auto [from, to] : cases) EXPECT_EQ(Utilities::NextLevelAfter(from), to) << from;
}

TEST(UtilitiesTest, RateUsAddressIsStorePrefixAndPackage) {
    // With no settings installed the address is an empty string rather than a read through null.
    engine::Settings::setCurrent(nullptr);
    EXPECT_EQ(Utilities::RateUsURL(), "");
    engine::Settings settings = engine::Settings::load(engine::Settings::defaultFile());
    ScopedGlobals globals;
    // setCurrent is given the address of a local, so settings has to stay alive for as long as the
    // address is asked for.
    engine::Settings::setCurrent(&settings);
    EXPECT_EQ(Utilities::RateUsURL(), "market://details?id=com.prankhouse.game");
}

// A popup standing in for any coin counter: counts its refreshes and what it saw.
class CoinCounterPopup : public PopupBase {
public:
    void UpdateUI() override {
        ++refreshes;
        // Read at the moment of the refresh, so seen would hold the old balance if the popup were
        // told before the save.
        seen = PreferenceHandler::coins();
    }
    int refreshes = 0;
    int seen = 0;
};

class AddCoinsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is installed before the menus exist and before the first frame, so whatever
        // start-up reads comes from the temporary file.
        PreferenceStore::setCurrent(&store_);
        menus = e.createObject("Menus").addComponent<MenusManager>();
        e.frame(1.0f / 60);
    }
    CoinCounterPopup* openCounter(const char* name) {
        auto* popup = e.createObject(name).addComponent<CoinCounterPopup>();
        // The popup is made current by plain assignment, without going through any opening step of
        // the menus.
        menus->currentActivePopup = popup;
        return popup;
    }
    ScopedGlobals globals_;
    // The order matters: store_ opens a file inside dir_, so dir_ must be built first. On the way
    // out the engine goes first, then the store, and the directory last.
    TempDirectory dir_;
    PreferenceStore store_{dir_ / "prefs.sqlite"};
    engine::Engine e;
    MenusManager* menus = nullptr;
};

TEST_F(AddCoinsTest, ChangesTheSavedBalanceAndRefreshesCounters) {
    ASSERT_EQ(MenusManager::Instance, menus);
    CoinCounterPopup* counter = openCounter("Counter");

    Utilities::AddCoins(100);
    Utilities::AddCoins(-30);
    EXPECT_EQ(store_.getInt("Coins", 0), 70);
    EXPECT_EQ(counter->refreshes, 2);
    EXPECT_EQ(counter->seen, 70);  // the counter reads the new balance

    // 70 - 100 would be -30; the balance stops at 0 instead.
    Utilities::AddCoins(-100);  // a balance never goes below nothing
    EXPECT_EQ(PreferenceHandler::coins(), 0);
}

TEST_F(AddCoinsTest, WorksWithoutMenusAndSaturatesInsteadOfWrapping) {
    // With no menus there is nothing to refresh, and the balance must still change.
    MenusManager::Instance = nullptr;
    // INT_MAX - 5 + 250 does not fit an int. The sum must end at kMaxCoins, both as read through
    // the handler and as stored.
    store_.setInt("Coins", INT_MAX - 5);
    Utilities::AddCoins(250);
    EXPECT_EQ(PreferenceHandler::coins(), PreferenceHandler::kMaxCoins);
    EXPECT_EQ(store_.getInt("Coins", 0), PreferenceHandler::kMaxCoins);
    // The same at the other end: a stored negative balance less 250 would fall below INT_MIN, and
    // the result has to be 0.
    store_.setInt("Coins", INT_MIN + 5);
    Utilities::AddCoins(-250);
    EXPECT_EQ(PreferenceHandler::coins(), 0);
}

TEST_F(AddCoinsTest, DestroyedCounterIsNotRefreshed) {
    CoinCounterPopup* gone = openCounter("Gone");
    e.destroy(gone->object());
    e.frame(1.0f / 60);
    Utilities::AddCoins(5);  // must not touch the destroyed popup
    // The menu's reference to the popup must test false once the object is gone; that is what lets
    // AddCoins skip it.
    EXPECT_FALSE(menus->currentActivePopup);

    CoinCounterPopup* kept = openCounter("Kept");
    Utilities::AddCoins(5);
    EXPECT_EQ(kept->refreshes, 1);
    // 5 from the call that had no counter to refresh and 5 from this one: the first was saved all
    // the same.
    EXPECT_EQ(kept->seen, 10);
}

// Data files name enumeration values; every table must be complete and unambiguous.
template <typename Table>
void expectNameTable(const Table& table, int first, int last) {
    // Sets drop duplicates, so a set as large as the table proves that no name or number occurs
    // twice.
    std::set<std::string_view> names;
    std::set<int> numbers;
    for (const auto& [value, name] : table) {
        EXPECT_EQ(toString(value), name);
        names.insert(name);
        numbers.insert(static_cast<int>(value));
    }
    EXPECT_EQ(names.size(), table.size());
    EXPECT_EQ(numbers.size(), table.size());
    // The set is ordered, so its ends are the lowest and highest numbers.
    EXPECT_EQ(*numbers.begin(), first);
    EXPECT_EQ(*numbers.rbegin(), last);
    // With distinct numbers and both ends fixed, a matching count leaves no room for a gap: -1 to
    // 5 needs 5 - (-1) + 1 = 7 entries.
    EXPECT_EQ(last - first + 1, static_cast<int>(table.size()));
}

TEST(UtilitiesTest, EnumerationNameTables) {
    expectNameTable(kCharactersNames, -1, 5);
    expectNameTable(kCollisionObjectTypeNames, 0, 2);
    expectNameTable(kGeneralItemnameNames, 0, 10);
    expectNameTable(kGA_ResourcesNames, 0, 1);
    expectNameTable(kInAppItemNameNames, 0, 1);
    // Indices into the scene's characters list, and the analytics currency.
    EXPECT_EQ(static_cast<int>(Characters::MILO), 0);
    EXPECT_EQ(static_cast<int>(Characters::TEACHER), 2);
    EXPECT_EQ(static_cast<int>(Characters::ARLO), 5);
    EXPECT_EQ(toString(GA_Resources::Coins), "Coins");
    EXPECT_EQ(static_cast<int>(GeneralItemname::SlingShot), 10);
}

}  // namespace
