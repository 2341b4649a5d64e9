#include "game/menus/SaveTroubleNotice.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "PopupFlowRig.h"
#include "game/core/Utilities.h"
#include "support/StoreDamage.h"

namespace {

// Makes the store at file refuse every write from now on, as a full disk does,
// while reads go on working.
void refuseWrites(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
        const std::string sql = std::string("CREATE TRIGGER refuse_") + op + " BEFORE " + op +
                                " ON preferences BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << op;
    }
    sqlite3_close(db);
}

TEST(SaveTroubleNoticeTest, ToldOnceWhenProgressStopsBeingSaved) {
    PopupFlowRig rig;
    engine::Object* root = rig.engine().instantiate("Prefabs/Services/SaveTroubleNotice");
    ASSERT_NE(root, nullptr);
    auto* notice = root->getComponent<SaveTroubleNotice>();
    ASSERT_TRUE(notice && notice->message);
    engine::Object& line = notice->message->object();

    Utilities::AddCoins(10);
    rig.run(1.0);
    EXPECT_FALSE(line.activeInHierarchy()) << "saves work: nothing to tell";

    refuseWrites(engine::PreferenceStore::current()->file());
    Utilities::AddCoins(10);
    EXPECT_TRUE(PreferenceHandler::savesFailing());
    rig.step();
    EXPECT_TRUE(line.activeInHierarchy());
    EXPECT_EQ(notice->message->text, SaveTroubleNotice::kMessage);

    rig.run(notice->showSeconds + 0.5);
    EXPECT_FALSE(line.activeInHierarchy());
    // Every later refused write is the same news: the player is not nagged.
    Utilities::AddCoins(10);
    rig.run(1.0);
    EXPECT_FALSE(line.activeInHierarchy());
}

// A save found damaged at start and mended: said once, in its own words.
TEST(SaveTroubleNoticeTest, ToldOnceWhenADamagedSaveIsMended) {
    PopupFlowRig rig;
    TempDirectory dir;
    const auto file = dir / "prefs.sqlite";
    {
        engine::PreferenceStore store(file);
        for (int i = 0; i < 300; ++i)
            store.setString("Note" + std::to_string(i), std::string(60, 'n'));
    }
    // No record of an earlier check: this start checks every page.
    std::filesystem::remove(file.string() + ".log-record");
    ASSERT_NE(damageLeafPage(file, "preferences"), 0);
    engine::PreferenceStore* before = engine::PreferenceStore::current();
    engine::PreferenceStore mended(file);
    engine::PreferenceStore::setCurrent(&mended);

    engine::Object* root = rig.engine().instantiate("Prefabs/Services/SaveTroubleNotice");
    ASSERT_NE(root, nullptr);
    auto* notice = root->getComponent<SaveTroubleNotice>();
    engine::Object& line = notice->message->object();
    EXPECT_TRUE(mended.repaired());
    rig.run(0.5);
    EXPECT_TRUE(line.activeInHierarchy());
    EXPECT_EQ(notice->message->text, SaveTroubleNotice::kRepairedMessage);
    rig.run(notice->showSeconds + 0.5);
    EXPECT_FALSE(line.activeInHierarchy());
    Utilities::AddCoins(10);
    rig.run(1.0);
    EXPECT_FALSE(line.activeInHierarchy()) << "told once";
    EXPECT_FALSE(PreferenceHandler::savesFailing());
    engine::PreferenceStore::setCurrent(before);
}

}  // namespace
