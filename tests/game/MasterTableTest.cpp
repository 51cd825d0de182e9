// The master table classes of the settings kind: conversions, the item cache, the single
// setting row and reads of missing rows.
#include "MasterFixture.h"

#include "DataModel/DAO/BannerRandomImageDAO.h"
#include "DataModel/DAO/CharaDAO.h"
#include "DataModel/DAO/EventInfoDAO.h"
#include "DataModel/DAO/ImobileIdDAO.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/ItemGradeDAO.h"
#include "DataModel/DAO/RankGradeDAO.h"
#include "DataModel/DAO/SettingDAO.h"
#include "DataModel/DAO/StageDAO.h"

using namespace master_fixture;

namespace {

// The order here must match the values in itemRow, since a row is a plain list with no column
// names. There are 19 columns: seven in the first list, then two counters, then ten texts.
std::vector<Column> itemColumns() {
    std::vector<Column> cols = {{"itemId", kKey},        {"type", kInt},    {"isAlbum", kInt},
                                {"baseCarePoint", kInt}, {"rarity", kText}, {"baseRate", kReal},
                                {"albumOrder", kInt}};
    for (const char* c : {"unlock_totalCarePoint", "unlock_totalCareCount"})
        cols.push_back({c, kInt});
    for (const char* c :
         {"unlock_STime", "unlock_ETime", "unlock_SDate", "unlock_EDate", "unlock_DOW",
          "unlock_appId", "image", "thumbnail", "ios_ver", "android_ver"})
        cols.push_back({c, kText});
    return cols;
}

// Builds one row in the column order of itemColumns. Text values carry their own quotes while
// numbers go in bare, and the quotes are gone again when the row is read back. The care point
// value is 10000000000, too large for 32 bits, so a narrowing conversion would show. albumOrder is
// 100 - id, which gives item 1 the value 99 and makes it differ from the id.
std::vector<std::string> itemRow(int id, int type, int album, const std::string& rate = "0.5") {
    std::vector<std::string> row = {std::to_string(id),
                                    std::to_string(type),
                                    std::to_string(album),
                                    "10000000000",
                                    "\"SR\"",
                                    rate,
                                    std::to_string(100 - id),
                                    "5",
                                    "6"};
    for (const char* t : {"\"09:00\"", "\"18:00\"", "\"2026-01-01\"", "\"2026-12-31\"", "\"1,2\"",
                          "\"app\"", "\"img.png\"", "\"tmb.png\"", "\"1.0.0\"", "\"1.0.1\""})
        row.push_back(t);
    return row;
}

// Points the DAO instances at the test's database and offers imports of small documents. The
// instances outlive a single test, and so may their caches, which is why tests that need fresh
// rows pass true to force a read.
class MasterTableTest : public DatabaseTest {
protected:
    void SetUp() override {
        // The base runs first because dbPath, used just below, comes from it.
        DatabaseTest::SetUp();
        for (sqliteDAO* dao : std::initializer_list<sqliteDAO*>{
                 ItemDAO::getInstance(), CharaDAO::getInstance(), SettingDAO::getInstance(),
                 StageDAO::getInstance(), ItemGradeDAO::getInstance(), RankGradeDAO::getInstance(),
                 EventInfoDAO::getInstance(), ImobileIdDAO::getInstance(),
                 BannerRandomImageDAO::getInstance()})
            dao->setDBPath(dbPath);
    }
    // Imports the given tables as a document of the settings kind. A failed ASSERT leaves only
    // this helper, not the calling test, so the test's own checks still run afterwards.
    void importSettings(const std::vector<std::string>& tables) {
        for (const auto& r : importDocument(kMasterType::setting, document(tables), dbPath)) {
            // The import also reports tables that the document does not hold. Tests pass just the
            // tables they need, so that one reason is accepted and any other result must have code
            // 0.
            if (r.reason != "not in the document") {
                ASSERT_EQ(r.rc, 0) << r.table << ": " << r.reason;
            }
        }
    }
    // Four items that the tests below count on: types 0, 1, 2, 0 and album flags 1, 0, 1, 0 for
    // ids 1 to 4. Item 4 also has an empty base rate.
    void importItems() {
        importSettings({table(
            "item", itemColumns(),
            {itemRow(1, 0, 1), itemRow(2, 1, 0), itemRow(3, 2, 1), itemRow(4, 0, 0, "\"\"")})});
    }
};

TEST_F(MasterTableTest, ItemRowConvertsEveryField) {
    importItems();
    ItemEntity item;
    // The last argument true reads the row from the database, so this checks the stored form and
    // the conversion together rather than a cached record.
    ASSERT_TRUE(ItemDAO::getInstance()->getEntityDataById(1, item, true));
    EXPECT_EQ(item.itemId, 1);
    EXPECT_EQ(item.type, 0);
    EXPECT_TRUE(item.isAlbum);
    EXPECT_EQ(item.baseCarePoint, 10000000000LL);
    EXPECT_EQ(item.rarity, "SR");
    EXPECT_DOUBLE_EQ(item.baseRate, 0.5);
    EXPECT_EQ(item.albumOrder, 99);
    EXPECT_EQ(item.unlock_totalCarePoint, 5);
    EXPECT_EQ(item.unlock_totalCareCount, 6);
    EXPECT_EQ(item.unlock_STime, "09:00");
    EXPECT_EQ(item.unlock_ETime, "18:00");
    EXPECT_EQ(item.unlock_SDate, "2026-01-01");
    EXPECT_EQ(item.unlock_EDate, "2026-12-31");
    EXPECT_EQ(item.unlock_DOW, "1,2");
    EXPECT_EQ(item.unlock_appId, "app");
    EXPECT_EQ(item.image, "img.png");
    EXPECT_EQ(item.thumbnail, "tmb.png");
    EXPECT_EQ(item.ios_ver, "1.0.0");
    EXPECT_EQ(item.android_ver, "1.0.1");
}

// Normal items are those of type 0, here 1 and 4. Album items are those with the album flag, here
// 1 and 3. Item 1 is in both lists, so the two filters do not exclude each other.
TEST_F(MasterTableTest, NormalAndAlbumListsFilterTheCache) {
    importItems();
    ItemDAO* dao = ItemDAO::getInstance();
    // Both filtered lists take no reload flag and work on what is cached, so the cache has to be
    // filled from this test's database first.
    ASSERT_EQ(dao->getAllEntityDataList(true).size(), 4u);
    std::vector<int> normal, album;
    for (const auto& e : dao->getNormalEntityDataList())
        normal.push_back(e.itemId);
    for (const auto& e : dao->getAlbumEntityDataList())
        album.push_back(e.itemId);
    EXPECT_EQ(normal, (std::vector<int>{1, 4}));
    EXPECT_EQ(album, (std::vector<int>{1, 3}));
}

TEST_F(MasterTableTest, EmptyBaseRateReadsAsZero) {
    // A map with a single column is enough here, and this step needs no database. The second half
    // repeats the check with item 4, whose empty rate went through the import.
    ItemEntity e = ItemDAO::convertToEntity({{"baseRate", ""}});
    EXPECT_EQ(e.baseRate, 0.0);
    importItems();
    ItemEntity stored;
    ASSERT_TRUE(ItemDAO::getInstance()->getEntityDataById(4, stored, true));
    EXPECT_EQ(stored.baseRate, 0.0);
}

// A failed lookup returns false and must not touch the caller's record, whether it goes to the
// cache or to the database. CharaDAO behaves differently: it sets the id to -1.
TEST_F(MasterTableTest, UnknownIdLeavesTheRecordAsItWas) {
    importItems();
    ItemDAO::getInstance()->getAllEntityDataList(true);
    ItemEntity item;
    item.itemId = 77;
    item.image = "before";
    for (bool direct : {false, true}) {
        EXPECT_FALSE(ItemDAO::getInstance()->getEntityDataById(9, item, direct));
        EXPECT_EQ(item.itemId, 77);
        EXPECT_EQ(item.image, "before");
    }
    ItemEntity cached;
    EXPECT_TRUE(ItemDAO::getInstance()->getEntityDataById(3, cached, false));
    EXPECT_EQ(cached.type, 2);
}

TEST_F(MasterTableTest, CacheIsReadAgainOnlyOnReload) {
    importItems();
    ItemDAO* dao = ItemDAO::getInstance();
    ASSERT_EQ(dao->getAllEntityDataList(true).size(), 4u);
    sqliteDAO raw = reader("item");
    // The bound values fill the placeholders from left to right, the new type first and then the
    // id. Item 2 thereby changes from type 1 to type 0, behind the back of the cache.
    ASSERT_EQ(raw.updateBySentence("type = ?", "itemId = ?", {0, 2}), 0);
    ASSERT_EQ(raw.insertDataBySentence("itemId, type, isAlbum, baseCarePoint, rarity, baseRate, "
                                       "albumOrder, unlock_totalCarePoint, "
                                       "unlock_totalCareCount, unlock_STime, unlock_ETime, "
                                       "unlock_SDate, unlock_EDate, unlock_DOW, unlock_appId, "
                                       "image, thumbnail, ios_ver, android_ver",
                                       "5, 0, 0, 1, '', 0, 1, 0, 0, '', '', '', '', '', '', '', "
                                       "'', '', ''"),
              0);
    // Cleared after the raw writes, so that a statement found in the log below can only come from
    // the cached reads.
    logs.clear();
    EXPECT_EQ(dao->getAllEntityDataList(false).size(), 4u);
    EXPECT_EQ(dao->getNormalEntityDataList().size(), 2u);
    EXPECT_FALSE(logs.contains("sql:")); // the database was not asked
    // The reload sees the added item 5, and the normal list follows it without a reload of its
    // own: items 1, 2, 4 and 5 are now of type 0, where the old cache had only 1 and 4.
    EXPECT_EQ(dao->getAllEntityDataList(true).size(), 5u);
    EXPECT_EQ(dao->getNormalEntityDataList().size(), 4u);
}

TEST_F(MasterTableTest, SettingIsAlwaysTheRowWithId1) {
    std::vector<Column> cols;
    // The columns come from the DAO's own field list, so the table has every field. They are all
    // declared real apart from the key, including fields that are read as whole numbers or flags.
    for (const auto& name : SettingDAO::_fieldNames)
        cols.push_back({name, name == "settingId" ? kKey : kReal});
    std::vector<std::string> second(cols.size(), "2.5"), first(cols.size(), "0.75");
    // Index 0 is the key, so settingId has to be the first field name. The row with id 2 goes into
    // the document first, which shows that the row is chosen by id and not by position.
    second[0] = "2";
    first[0] = "1";
    // The filler 0.75 would not do for this flag, since its whole part is 0. The index depends on
    // the order of the field names and must move with it.
    first[12] = "1"; // enable_wall
    importSettings({table("setting", cols, {second, first})});
    SettingEntity setting;
    ASSERT_TRUE(SettingDAO::getInstance()->getEntityData(setting));
    EXPECT_EQ(setting.settingId, 1);
    EXPECT_FLOAT_EQ(setting.fever_carePointRate, 0.75f);
    EXPECT_EQ(setting.fever_time, 0); // atoi of "0.75"
    EXPECT_TRUE(setting.enable_wall);
    EXPECT_FLOAT_EQ(setting.volume_se, 0.75f);
}

// The chara table gets only two columns, so one import serves both a missing row and a row with
// missing columns.
TEST_F(MasterTableTest, MissingRowWritesAnAssertionAndKeepsTheRecord) {
    importSettings(
        {table("chara", {{"charaId", kKey}, {"folder_name", kText}}, {{"1", "\"one\""}})});
    CharaEntity chara;
    chara.folder_name = "before";
    logs.clear();
    EXPECT_FALSE(CharaDAO::getInstance()->getEntityDataById(2, chara));
    EXPECT_EQ(logs.assertionCount(), 1);
    // Only the id is reset on a failed read. The other fields keep their old contents, so a caller
    // has to look at the result or at the id before using them.
    EXPECT_EQ(chara.charaId, -1);
    EXPECT_EQ(chara.folder_name, "before");
    EXPECT_TRUE(logs.contains("sql:select * from chara where charaId = 2"));

    // A row lacking listed columns reads them as 0 or empty and says which.
    logs.clear();
    ASSERT_TRUE(CharaDAO::getInstance()->getEntityDataById(1, chara));
    EXPECT_EQ(chara.charaId, 1);
    EXPECT_EQ(chara.folder_name, "one");
    EXPECT_EQ(chara.image_sd, "");
    EXPECT_EQ(chara.albumOrder, 0);
    EXPECT_TRUE(logs.contains("chara: columns not readable: unlockCounts (missing)"));
    // Several columns are lacking, yet the read writes one assertion for the whole row and still
    // succeeds.
    EXPECT_EQ(logs.assertionCount(), 1);

    EXPECT_EQ(CharaDAO::getInstance()->getAllEntityDataList().size(), 1u);
}

// Converts a map directly, with no table involved. The text "top" reads as 0 and the message
// quotes it, so a bad value can be told from a real 0. The empty texts are passed so that those
// columns count as present.
TEST_F(MasterTableTest, StrictColumnsReportTextWithoutANumber) {
    RankGradeEntity grade = RankGradeDAO::convertToEntity({{"id", "3"},
                                                           {"rank", "top"},
                                                           {"title", "t"},
                                                           {"image", ""},
                                                           {"light", ""},
                                                           {"description", ""}});
    EXPECT_EQ(grade.id, 3);
    EXPECT_EQ(grade.rank, 0);
    EXPECT_TRUE(logs.contains("rankGrade: columns not readable: rank (not a number: \"top\")"));
}

// Keys start at -1 and numbers at 0, so a record that was never filled does not look like the row
// with id 1.
TEST_F(MasterTableTest, DefaultRecordsStartCleared) {
    ItemEntity item;
    EXPECT_EQ(item.itemId, -1);
    EXPECT_EQ(item.type, 0);
    EXPECT_FALSE(item.isAlbum);
    EXPECT_EQ(item.baseCarePoint, 0);
    EXPECT_EQ(item.baseRate, 0.0);
    EXPECT_EQ(item.unlock_totalCarePoint, 0);
    SettingEntity setting;
    EXPECT_EQ(setting.settingId, -1);
    EXPECT_EQ(setting.fever_carePointRate, 0.0f);
    EXPECT_FALSE(setting.enable_wall);
    StageEntity stage;
    EXPECT_EQ(stage.stageId, -1);
    EXPECT_EQ(stage.unlockTotalCarePoint, 0);
    EXPECT_EQ(stage.item_Interval_BG, 0.0f);
    CharaEntity chara;
    EXPECT_EQ(chara.eventRatio, 0.0f);
    EXPECT_EQ(EventInfoEntity().id, -1);
    EXPECT_EQ(ItemGradeEntity().count, 0);
    EXPECT_EQ(RankGradeEntity().rank, 0);
}

// The readers name just their key because they fetch rows with select *, as the logged chara
// statement shows. The banner DAO is the exception: it declares all its columns and can create its
// own table.
TEST_F(MasterTableTest, ReadersDeclareOnlyTheirKey) {
    struct Case {
        sqliteDAO* dao;
        const char* table;
        const char* key;
    } cases[] = {
        {CharaDAO::getInstance(), "chara", "charaId"},
        {ItemDAO::getInstance(), "item", "itemId"},
        {StageDAO::getInstance(), "stage", "stageId"},
        {SettingDAO::getInstance(), "setting", "settingId"},
        {ItemGradeDAO::getInstance(), "itemGrade", "id"},
        {RankGradeDAO::getInstance(), "rankGrade", "id"},
        {EventInfoDAO::getInstance(), "eventInfo", "id"},
        {ImobileIdDAO::getInstance(), "imobileId", "id"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.dao->getTableName(), c.table);
        EXPECT_EQ(c.dao->getColumnNames(), (std::vector<std::string>{c.key}));
    }
    BannerRandomImageDAO* banner = BannerRandomImageDAO::getInstance();
    EXPECT_EQ(banner->getColumnNames(), (std::vector<std::string>{"id", "image", "url"}));
    // Index 1 is the image column of the list checked above.
    EXPECT_EQ(banner->getColumnTypes()[1], "TEXT NOT NULL DEFAULT 0");
    EXPECT_EQ(banner->createTable(), 0);
    // Only the id is given, so the database fills in the image from its default. The default is
    // the number 0, but the column is TEXT, so it comes back as "0" and not as an empty string.
    EXPECT_EQ(banner->insertDataBySentence("id", "?", {1}), 0);
    BannerRandomImageEntity b;
    ASSERT_TRUE(banner->getEntityDataById(1, b));
    EXPECT_EQ(b.image, "0");
}

TEST_F(MasterTableTest, CachedGradesAndEvents) {
    importSettings(
        {table("itemGrade", {{"id", kKey}, {"type", kInt}, {"count", kInt}, {"title", kText}},
               {{"1", "0", "10", "\"ten\""}, {"2", "1", "50", "\"fifty\""}}),
         table("eventInfo",
               {{"id", kKey},
                {"title", kText},
                {"description", kText},
                {"endDate", kText},
                {"iOSVersion", kText},
                {"androidVersion", kText}},
               {{"4", "\"fair\"", "\"d\"", "\"2026-12-24\"", "\"1\"", "\"2\""}})});
    auto& grades = ItemGradeDAO::getInstance()->getAllEntityDataList(true);
    ASSERT_EQ(grades.size(), 2u);
    EXPECT_EQ(grades[1].count, 50);
    EXPECT_EQ(grades[1].title, "fifty");
    EventInfoEntity event;
    // Looks in the cache, although nothing in this test has loaded the event list beforehand.
    ASSERT_TRUE(EventInfoDAO::getInstance()->getEntityDataById(4, event, false));
    EXPECT_EQ(event.endDate, "2026-12-24");
    logs.clear();
    // rankGrade was not part of the document. The list is then empty and one assertion is written,
    // instead of rows left over from elsewhere.
    EXPECT_TRUE(RankGradeDAO::getInstance()->getAllEntityDataList(true).empty());
    EXPECT_EQ(logs.assertionCount(), 1);
}

} // namespace
