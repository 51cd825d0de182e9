// Versions: the stored master versions, the app version of the last boot, the base row
// chosen for this version and the server's versions.
#include "GameStateFixture.h"

#include <engine/UserDefault.h>

using namespace game_fixture;
using master_fixture::table;

namespace {

// Cells follow the column order given here and are already encoded: text cells go through q(),
// numbers such as a masterVer of "4" are passed bare. Both tables travel in one document, so
// subRows may be empty when a test needs just the base rows.
void importBase(const std::string& dbPath, const std::vector<std::vector<std::string>>& baseRows,
                const std::vector<std::vector<std::string>>& subRows) {
    std::string doc = master_fixture::document(
        {table("base",
               {{"id", kKey},
                {"targetVer", kText},
                {"requestMode", kText},
                {"enforceUpdate", kText},
                {"d_masterRead", kText},
                {"debug", kText}},
               baseRows),
         table("subMaster", {{"id", kKey}, {"name", kText}, {"ver", kText}, {"masterVer", kInt}},
               subRows)});
    master_fixture::importDocument(kMasterType::base, doc, dbPath);
}

// Empty tables of the kinds, as a device that has imported them holds them.
void importKinds(const std::vector<kMasterType>& kinds) {
    // Runs first because the import path is read from PlayerDAO on the next line.
    DatabaseSetup::initSqlite();
    const std::string dbPath = PlayerDAO::getInstance()->getDBPath();
    for (kMasterType kind : kinds) {
        std::vector<std::string> tables;
        // An id column is enough, since what counts for a stored version is that the table exists,
        // not what it holds.
        for (sqliteDAO::kTable t : ParseCenter::tablesOf(kind))
            tables.push_back(table(sqliteDAO::tableNameOf(t), {{"id", kKey}}));
        master_fixture::importDocument(kind, master_fixture::document(tables), dbPath);
    }
}

// Seeds the store as an earlier boot of app version 1.2.0 would leave it. It has to run before
// load(), which reads these values.
void storeVersions() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey("userDefaultAppVer:", "1.2.0");
    const char* keys[] = {"masterVer:install_app", "masterVer:setting", "masterVer:word",
                          "masterVer:talk", "masterVer:story"};
    // The versions are 2 for install_app, 3 for setting, 4 for word, 5 for talk and 6 for story.
    // They are all different and none is 0, so a mixed-up key or a reset kind is visible.
    for (int i = 0; i < 5; ++i)
        store->setIntegerForKey(keys[i], i + 2);
}

} // namespace

TEST_F(GameStateTest, AnAppUpdateForcesEveryMasterKindAgain) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Differs from the 1.2.0 the fixture runs as, which is what makes this boot an update.
    store->setStringForKey("userDefaultAppVer:", "1.1.0");
    store->setIntegerForKey("masterVer:setting", 7);
    store->setIntegerForKey("masterVer:talk", 3);
    GameData* g = load();
    // Goes through every kind, also those that had no stored version.
    for (int k = 0; k < kMasterTypeCount; ++k)
        EXPECT_EQ(g->getUserMasterVer(kMasterType(k)), 0) << k;
    EXPECT_TRUE(g->isFirstGame());
    // The stored 7 is still logged, although the version in use ends up as 0.
    EXPECT_TRUE(log.contains("userDefaultMasteVer:[setting][7]"));
}

TEST_F(GameStateTest, TheSameAppVersionKeepsTheStoredVersions) {
    storeVersions();
    // Matching app versions are not enough: without these tables the kinds would count as version
    // 0.
    importKinds({kMasterType::install_app, kMasterType::setting, kMasterType::word,
                 kMasterType::talk, kMasterType::story});
    GameData* g = load();
    EXPECT_EQ(g->getUserMasterVer(kMasterType::install_app), 2);
    EXPECT_EQ(g->getUserMasterVer(kMasterType::story), 6);
    EXPECT_FALSE(g->isFirstGame());
}

// A database replaced or emptied beside a key-value store that still holds the versions:
// the kinds whose tables are gone are fetched again instead of never.
TEST_F(GameStateTest, AKindWhoseTablesAreMissingCountsAsVersionZero) {
    storeVersions();
    // talk is left out, so its stored 5 must turn into 0 while the other four keep their numbers.
    importKinds(
        {kMasterType::install_app, kMasterType::setting, kMasterType::word, kMasterType::story});
    GameData* g = load();
    EXPECT_EQ(g->getUserMasterVer(kMasterType::install_app), 2);
    EXPECT_EQ(g->getUserMasterVer(kMasterType::setting), 3);
    EXPECT_EQ(g->getUserMasterVer(kMasterType::word), 4);
    EXPECT_EQ(g->getUserMasterVer(kMasterType::talk), 0);
    EXPECT_EQ(g->getUserMasterVer(kMasterType::story), 6);
    // One kind at version 0 is enough to count as a first game.
    EXPECT_TRUE(g->isFirstGame());
    EXPECT_TRUE(log.contains("table talk is not in the database"));
}

TEST_F(GameStateTest, BaseRowForThisVersionOrEveryVersionFirst) {
    // Set before load(), so that the row is chosen for this version.
    appVersion = "2.0.0";
    GameData* g = load();
    // Row 1 is for another version, row 2 with "0" fits every version and row 3 fits exactly. The
    // first fitting row wins, so the exact match in row 3 loses to row 2.
    importBase(PlayerDAO::getInstance()->getDBPath(),
               {{"1", q("2.1.0"), q("0"), q("ON"), q("0"), q("0")},
                {"2", q("0"), q("0"), q("off"), q("1"), q("0")},
                {"3", q("2.0.0"), q("0"), q("ON"), q("0"), q("0")}},
               {});
    g->loadBaseDB();
    EXPECT_EQ(g->getBaseInfo().at("id"), "2");
    // Rows 1 and 3 hold "ON" and "0" in these two columns, so both flags also prove that row 2 was
    // read.
    EXPECT_FALSE(g->isEnforceUpdate());
    EXPECT_TRUE(g->getDbgMasterRead());
}

TEST_F(GameStateTest, ServerVersionsBySubMasterNameAndFreshness) {
    GameData* g = load();
    // Before the sub-master is read every kind is due, with an assertion line.
    const int before = log.assertionCount();
    EXPECT_TRUE(g->checkMaster(kMasterType::talk));
    EXPECT_EQ(log.assertionCount(), before + 1);
    // The "app" row is there to show that a name must match in full: its 9 must not end up as the
    // version of install_app. word has no row at all.
    importBase(PlayerDAO::getInstance()->getDBPath(),
               {{"1", q("0"), q("0"), q("0"), q("0"), q("0")}},
               {{"1", q("install_app"), q("1.0.0"), "4"},
                {"2", q("app"), q("1.0.0"), "9"},
                {"3", q("setting"), q("1.0.0"), "5"},
                {"4", q("talk"), q("1.0.0"), "2"}});
    g->loadSubMaster();
    EXPECT_EQ(g->getServerMasterVer(kMasterType::install_app), 4);
    EXPECT_EQ(g->getServerMasterVer(kMasterType::setting), 5);
    EXPECT_EQ(g->getServerMasterVer(kMasterType::word), 0);
    EXPECT_EQ(g->getServerMasterVer(kMasterType::base), 0);
    // setting is due because the server has 5 and the device none. word is not, since its server
    // version stays 0 without a row.
    EXPECT_TRUE(g->checkMaster(kMasterType::setting));
    EXPECT_FALSE(g->checkMaster(kMasterType::word));
    // Without a number the server's version is taken over, here 5, both in memory and in the
    // key-value store.
    g->updateUserMasterVer(kMasterType::setting);
    EXPECT_FALSE(g->checkMaster(kMasterType::setting));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("masterVer:setting", 0), 5);
    // With a number that number is stored, even for a kind the sub-master doesn't list.
    g->updateUserMasterVer(kMasterType::story, 8);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("masterVer:story", 0), 8);
    // The base master has no key: nothing is written for it.
    g->updateUserMasterVer(kMasterType::base, 3);
    EXPECT_EQ(g->getUserMasterVer(kMasterType::base), 0);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("", 0), 0);
}

TEST_F(GameStateTest, TheBootStoresTheAppVersionAndTheRowCarriesIt) {
    GameData* g = load();
    g->updateUserDefaultAppVer();
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("userDefaultAppVer:", "0"),
              "1.2.0");
    PlayerEntity stored;
    // Read straight from the table, so the version must have been saved there and not just set in
    // memory.
    PlayerDAO::getInstance()->getEntityData(stored);
    EXPECT_EQ(stored.app_ver, "1.2.0");
}
