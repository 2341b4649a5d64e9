/*
 * Drives PreferenceHandler against a PreferenceStore kept in a temporary directory. The fixture
 * opens a store for each test and registers it as the current one, which is where the handler's
 * calls end up. Tests then work from both sides: they write through the handler and look at the
 * raw keys, or put raw values in the store and read them back through the handler, so key names
 * and stored numbers are pinned too. Some results also depend on statics in Utilities, such as the
 * selected level and the flag that unlocks all levels.
 */
#include "game/core/PreferenceHandler.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "support/ScopedGlobals.h"
#include "support/TempDirectory.h"
#include "game/core/Utilities.h"
#include "engine/data/PreferenceStore.h"
#include "engine/data/Settings.h"

using engine::PreferenceStore;

namespace {

class PreferenceHandlerTest : public ::testing::Test {
protected:
    void SetUp() override { openStore(); }
    // Closing and opening again stands for a restart of the game.
    void openStore() {
        // The old store has to go first. A plain assignment would build the new store before
        // destroying the old one, and the same database would be open twice for a moment.
        store_.reset();
        store_ = std::make_unique<PreferenceStore>(dir_ / "prefs.sqlite");
        // The registration is a raw pointer, so it must be renewed after each reopening or it
        // would still point at the destroyed store.
        PreferenceStore::setCurrent(store_.get());
    }
    // Takes the default settings as JSON and changes only the version, so the rest of the settings
    // stays valid. The fixture owns the result because only a raw pointer is registered.
    void useVersion(const std::string& version) {
        nlohmann::json document = engine::Settings::load(engine::Settings::defaultFile()).raw();
        document["version"] = version;
        settings_ =
            std::make_unique<engine::Settings>(engine::Settings::fromJson(document, "test.json"));
        engine::Settings::setCurrent(settings_.get());
    }

    // Order matters: members are destroyed from last to first, so the store closes before its
    // directory object goes, and the globals guard goes last.
    ScopedGlobals globals_;
    TempDirectory dir_;
    std::unique_ptr<PreferenceStore> store_;
    std::unique_ptr<engine::Settings> settings_;
};

TEST_F(PreferenceHandlerTest, FreshInstallReadsTheDefaults) {
    // With this flag on, completion reads as true for any level, and the loop below would fail.
    Utilities::allLevelsUnlocked = false;
    EXPECT_EQ(PreferenceHandler::currentLevel(), 1);
    EXPECT_EQ(PreferenceHandler::coins(), 0);
    EXPECT_TRUE(PreferenceHandler::IsSoundOn());
    EXPECT_TRUE(PreferenceHandler::IsMusicOn());
    EXPECT_EQ(PreferenceHandler::splashSceneTransisionDelay(), 10.0f);
    EXPECT_TRUE(PreferenceHandler::GetIsGamePlayedFirstTime());
    EXPECT_FALSE(PreferenceHandler::CheckGDPRStatus());
    EXPECT_FALSE(PreferenceHandler::removeAds());
    EXPECT_FALSE(PreferenceHandler::isTutorialCompleted());
    for (int level = 1; level <= Utilities::TOTAL_LEVELS; ++level)
        EXPECT_FALSE(PreferenceHandler::GetLevelCompletedStatus(level)) << level;
    // Reading writes nothing.
    EXPECT_FALSE(store_->hasKey("Level"));
    EXPECT_FALSE(store_->hasKey("Sound"));
}

TEST_F(PreferenceHandlerTest, WrittenValuesSurviveARestart) {
    PreferenceHandler::setCurrentLevel(7);
    PreferenceHandler::setCoins(15);
    PreferenceHandler::setSplashSceneTransisionDelay(4.5f);
    PreferenceHandler::setIsMusicOn(false);
    PreferenceHandler::SetGDPRStatus(1);
    openStore();
    EXPECT_EQ(PreferenceHandler::currentLevel(), 7);
    EXPECT_EQ(PreferenceHandler::coins(), 15);
    EXPECT_EQ(PreferenceHandler::splashSceneTransisionDelay(), 4.5f);
    EXPECT_FALSE(PreferenceHandler::IsMusicOn());
    EXPECT_TRUE(PreferenceHandler::CheckGDPRStatus());
}

// Only a stored 1 is true; this is no test for non-zero. Sound and Music read true when their key
// is absent, yet a stored 2 or -1 gives false, so the default covers a missing key and not an odd
// value. The key TutorialLevel1 fits because level 1 is the selected level at the start.
TEST_F(PreferenceHandlerTest, BooleansAreTrueOnlyForAStoredOne) {
    struct Flag {
        const char* key;
        std::function<bool()> read;
    };
    const Flag flags[] = {
        {"Sound", PreferenceHandler::IsSoundOn},
        {"Music", PreferenceHandler::IsMusicOn},
        {"RemoveAds", PreferenceHandler::removeAds},
        {"GDPR", PreferenceHandler::CheckGDPRStatus},
        {"GAME_PLAYED_FIRST_TIME", PreferenceHandler::GetIsGamePlayedFirstTime},
        {"TutorialLevel1", PreferenceHandler::isTutorialCompleted},
    };
    const std::pair<int, bool> stored[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Flag& flag : flags) {
        for (auto [value, expected] : stored) {
            store_->setInt(flag.key, value);
            EXPECT_EQ(flag.read(), expected) << flag.key << " = " << value;
        }
    }
}

// The absent key reads as true, so the first toggle stores 0 and the second stores 1. The fallback
// of -1 tells a stored 0 from a key that was not written.
TEST_F(PreferenceHandlerTest, ToggleWritesZeroThenOne) {
    PreferenceHandler::setIsSoundOn(!PreferenceHandler::IsSoundOn());
    EXPECT_EQ(store_->getInt("Sound", -1), 0);
    PreferenceHandler::setIsSoundOn(!PreferenceHandler::IsSoundOn());
    EXPECT_EQ(store_->getInt("Sound", -1), 1);
}

// The flag overrides even an explicit 0 for level 3, and it is not limited to real levels: -1, 30
// and 1000 count as completed too.
TEST_F(PreferenceHandlerTest, AllLevelsUnlockedCountsEveryLevelCompleted) {
    store_->setInt("Level3", 0);
    for (int level : {-1, 0, 1, 3, 29, 30, 1000})
        EXPECT_TRUE(PreferenceHandler::GetLevelCompletedStatus(level)) << level;
}

// The level reached lives under "Level" and completion under "Level" plus the number. Reaching 12
// therefore completes neither 5 nor 12, and completing 4 leaves the level reached at 12.
TEST_F(PreferenceHandlerTest, CompletionFlagsAreKeptApartFromTheLevelReached) {
    Utilities::allLevelsUnlocked = false;
    PreferenceHandler::setCurrentLevel(12);
    PreferenceHandler::SetLevelCompletedStatus(4);
    EXPECT_EQ(store_->getInt("Level4", 0), 1);
    EXPECT_TRUE(PreferenceHandler::GetLevelCompletedStatus(4));
    EXPECT_FALSE(PreferenceHandler::GetLevelCompletedStatus(5));
    EXPECT_FALSE(PreferenceHandler::GetLevelCompletedStatus(12));
    EXPECT_EQ(PreferenceHandler::currentLevel(), 12);
}

// The key is built from the selected level at the moment of the call, so moving to level 5 looks
// at another key and finds nothing.
TEST_F(PreferenceHandlerTest, TutorialFlagFollowsTheSelectedLevel) {
    Utilities::currentSelectedLevel = 4;
    PreferenceHandler::setIsTutorialCompleted(true);
    EXPECT_EQ(store_->getInt("TutorialLevel4", 0), 1);
    Utilities::currentSelectedLevel = 5;
    EXPECT_FALSE(PreferenceHandler::isTutorialCompleted());
    Utilities::currentSelectedLevel = 4;
    EXPECT_TRUE(PreferenceHandler::isTutorialCompleted());
    // Clearing the flag stores 0 and does not remove the key; a removed key would give -1 here.
    PreferenceHandler::setIsTutorialCompleted(false);
    EXPECT_EQ(store_->getInt("TutorialLevel4", -1), 0);
}

TEST_F(PreferenceHandlerTest, FirstPlayIsRecordedWhateverTheArgument) {
    for (bool val : {true, false}) {
        // Without this, the second pass could find the 0 left by the first and pass without a
        // write.
        store_->deleteAll();
        PreferenceHandler::SetIsGamePlayedFirstTime(val);
        EXPECT_EQ(store_->getInt("GAME_PLAYED_FIRST_TIME", -1), 0) << val;
        EXPECT_FALSE(PreferenceHandler::GetIsGamePlayedFirstTime());
    }
}

TEST_F(PreferenceHandlerTest, FirstLaunchOrUpdateAcrossRestarts) {
    struct Start {
        const char* version;
        bool expected;
    };
    // A start counts as new when the stored version differs in either direction: going from 1.1.0
    // back to 1.0.0 is true again.
    const Start starts[] = {{"1.0.0", true}, {"1.0.0", false}, {"1.0.0", false},
                            {"1.1.0", true}, {"1.1.0", false}, {"1.0.0", true}};
    for (const Start& start : starts) {
        useVersion(start.version);
        openStore();
        EXPECT_EQ(PreferenceHandler::IsFirstLaunchOrAppUpdate(), start.expected) << start.version;
        // The check itself stores the running version, which is why a second start with the same
        // one gives false.
        EXPECT_EQ(store_->getString("LastAppVersion", ""), start.version);
    }
}

// A damaged or edited save: the level and the coins come back within their range, and
// a value of the wrong kind reads as the default.
TEST_F(PreferenceHandlerTest, DamagedLevelAndCoinsAreClampedAsTheyAreRead) {
    // The store is not emptied between cases, so each case writes both keys.
    struct Case {
        std::function<void(PreferenceStore&)> store;
        int level, coins;
    } cases[] = {
        {[](PreferenceStore& s) { s.setInt("Level", INT_MAX), s.setInt("Coins", INT_MAX); },
         PreferenceHandler::kMaxLevel, PreferenceHandler::kMaxCoins},
        {[](PreferenceStore& s) { s.setInt("Level", -4), s.setInt("Coins", INT_MIN); }, 1, 0},
        {[](PreferenceStore& s) { s.setString("Level", "x"), s.setFloat("Coins", 12.5f); }, 1, 0},
        {[](PreferenceStore& s) { s.setInt("Level", 30), s.setInt("Coins", 270); }, 30, 270},
    };
    for (const Case& c : cases) {
        c.store(*store_);
        EXPECT_EQ(PreferenceHandler::currentLevel(), c.level);
        EXPECT_EQ(PreferenceHandler::coins(), c.coins);
    }
}

// Uses no fixture, so no store is opened. Level 9 and sound off are dropped without an error, and
// the reads fall back to 1 and true.
TEST(PreferenceHandlerWithoutStoreTest, ReadsDefaultsAndSkipsWrites) {
    PreferenceStore::setCurrent(nullptr);
    PreferenceHandler::setCurrentLevel(9);
    PreferenceHandler::setIsSoundOn(false);
    EXPECT_EQ(PreferenceHandler::currentLevel(), 1);
    EXPECT_TRUE(PreferenceHandler::IsSoundOn());
    EXPECT_EQ(PreferenceHandler::splashSceneTransisionDelay(), 10.0f);
}

}  // namespace
