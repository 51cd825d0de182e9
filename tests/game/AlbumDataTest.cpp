// The album's chara and item lists: order, release records, honors, texts, and the event
// items that leave the album when their period ends uncollected.
#include "FreshTables.h"
#include "GameStateFixture.h"
#include "TalkFixture.h"

#include <gtest/gtest.h>

using namespace game_fixture;

namespace {

// Checks the chara and item lists that GameData builds for the album against small tables written
// for the test. Each test fills tuning first, then calls loadAlbum, which loads the game, imports
// story and word rows beside it and reloads the cached masters. Player progress is written through
// the DAOs after that, so one loaded game can be asked again as collection counts or the clock
// change. Rows left out of the imported tables are deliberate: they give the entries whose texts
// must come back empty.
class AlbumDataTest : public GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        testing_support::useThisTestsDatabase();
    }
    GameData* loadAlbum() {
        GameData* game = load();
        importKind(kMasterType::story,
                   {master_fixture::table(
                       "story", talk_fixture::storyColumns(),
                       {talk_fixture::story(1, "N", 1, 1),
                        talk_fixture::story(
                            3, "N", 1, 3,
                            {{"title", q("ゴロ寝のハル")}, {"description", q("はじまりの姿")}}),
                        talk_fixture::story(5, "N", 3, 3, {{"title", q("配信者ハル")}})})});
        importKind(kMasterType::word,
                   {master_fixture::table(
                       "word_item", {{"itemId", kKey}, {"name", kText}, {"description", kText}},
                       {{"1", q("もふもふ"), q("ふわふわ")}, {"3", q("ぽよぽよ"), q("ぽよん")}})});
        // The rows above go straight into the database file, behind the masters already cached by
        // load(); without this reload the lists could still be built from the old texts.
        testing_support::reloadCachedMasters();
        return game;
    }
    void importKind(kMasterType kind, const std::vector<std::string>& tables) {
        for (const auto& r : master_fixture::importDocument(
                 kind, master_fixture::document(tables), PlayerDAO::getInstance()->getDBPath())) {
            // The import also reports on tables the document doesn't hold, and those are no
            // failure here. A failed ASSERT leaves only this helper, so the calling test runs on
            // with the failure recorded.
            if (r.reason != "not in the document") {
                ASSERT_EQ(r.rc, 0) << r.table << ": " << r.reason;
            }
        }
    }
    // Makes the row first, because the update changes nothing when no row has this itemId. The two
    // values bind in the order of the placeholders: count, then itemId.
    void setRemovals(int itemId, int count) {
        PlayerItemDAO::getInstance()->add(itemId);
        PlayerItemDAO::getInstance()->updateBySentence("count = ?", "itemId = ?",
                                                       SqlParams{count, itemId});
    }
};

TEST_F(AlbumDataTest, CharasInAlbumOrderWithTheirReleaseRecords) {
    // The values are sort positions by chara, not a list of ids: chara 1 has 2, chara 2 has 3 and
    // chara 3 has 1, which gives the order 3, 1, 2.
    tuning.charaAlbumOrder = {2, 3, 1};
    GameData* game = loadAlbum();
    PlayerCharaDAO::getInstance()->add(3, 3600, 250, 7);

    const auto list = game->getAlbumCharaData();
    ASSERT_EQ(list.size(), 3u);
    const struct {
        int charaId;
        bool opened;
        const char* title;
        const char* description;
        long elapsed;
        int64_t fans, talks;
    } expected[] = {{3, true, "配信者ハル", "", 3600, 250, 7},
                    {1, true, "ゴロ寝のハル", "はじまりの姿", 0, 0, 0},
                    {2, false, "", "", 0, 0, 0}}; // story 4 does not exist
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        // Chara indexes start at 0, while the item indexes in the next test start at 1.
        EXPECT_EQ(list[i].index, static_cast<int>(i));
        EXPECT_EQ(list[i].charaId, expected[i].charaId);
        EXPECT_EQ(list[i].isOpened, expected[i].opened);
        EXPECT_EQ(list[i].title, expected[i].title);
        EXPECT_EQ(list[i].description, expected[i].description);
        EXPECT_EQ(list[i].elapsedTime, expected[i].elapsed);
        EXPECT_EQ(list[i].fanCount, expected[i].fans);
        EXPECT_EQ(list[i].talkCount, expected[i].talks);
    }
    EXPECT_EQ(list[0].folder_name, "chara03");
    EXPECT_EQ(list[0].plist_name, "p.plist");
    EXPECT_EQ(list[0].image_sd, "sd.png");
    EXPECT_EQ(list[0].image_off, "off.png");
}

TEST_F(AlbumDataTest, ItemsWithHonorsTextsAndEndedEventsLeftOut) {
    const std::string ended = "2020/01/31";
    // The "talk" grade has the same threshold of 1 as "first" but a different first field, so it
    // must never turn up as an item's honor.
    tuning.grades = {{0, 1, "first"}, {1, 1, "talk"}, {0, 10, "second"}, {0, 100, "third"}};
    tuning.items = {
        {1, 0, "N", 3, 50, 0, "0", "0", "0", "0", 20},
        {2, 0, "E", 1234, 50, 0, "0", "0", ended, "0", 10},   // ended, never collected
        {3, 0, "R", 5, 50, 0, "0", "0", "0", "0", 20},        // same albumOrder as item 1
        {4, 0, "E", 10, 50, 0, "0", "0", ended, "0", 30},     // ended but collected: stays
        {5, 0, "N", 1, 50, 0, "0", "0", "0", "0", 35, false}, // not an album item
        {6, 0, "N", 2, 50, 0, "0", "0", "0", "0", 40},        // in its period, never collected
    };
    GameData* game = loadAlbum();
    // The counts sit around the thresholds 1, 10 and 100: 9 still earns "first", exactly 10 earns
    // "second" and 250 earns "third". Item 5 gets a count too, so being collected doesn't bring a
    // non-album item into the list.
    setRemovals(1, 9);
    setRemovals(3, 10);
    setRemovals(4, 250);
    setRemovals(5, 1);

    const auto list = game->getAlbumItemData();
    ASSERT_EQ(list.size(), 4u);
    const struct {
        int index, itemId;
        bool opened;
        const char* honor;
        const char* name;
    } expected[] = {{1, 1, true, "first", "もふもふ"},
                    {2, 3, true, "second", "ぽよぽよ"},
                    {3, 4, true, "third", ""},
                    {4, 6, false, "", ""}};
    // Items 1 and 3 share an albumOrder: both are listed, in either order.
    const bool swapped = list[0].itemId == 3;
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& e = expected[swapped && i < 2 ? 1 - i : i];
        // The number goes with the item, not the slot: when swapped, slot 0 holds item 3 with
        // index 2 and slot 1 holds item 1 with index 1.
        EXPECT_EQ(list[i].index, swapped && i < 2 ? 2 - static_cast<int>(i) : e.index);
        EXPECT_EQ(list[i].itemId, e.itemId);
        EXPECT_EQ(list[i].isOpened, e.opened);
        EXPECT_EQ(list[i].honor, e.honor);
        EXPECT_EQ(list[i].name, e.name);
    }
    const auto& mofu = list[swapped ? 1 : 0];
    EXPECT_EQ(mofu.description, "ふわふわ");
    EXPECT_EQ(mofu.rarity, "N");
    EXPECT_EQ(mofu.baseCarePoint, 3);
    EXPECT_EQ(mofu.image, "item.png");
    EXPECT_EQ(mofu.thumbnail, "thumb.png");
}

TEST_F(AlbumDataTest, EventItemReturnsWhenCollectedOrInItsPeriod) {
    tuning.items = {{1, 0, "E", 10, 50, 0, "0", "0", "2023/11/30", "0"}};
    GameData* game = loadAlbum();
    EXPECT_EQ(game->getAlbumItemData().size(), 1u); // the fixture's now is 2023/11/14
    // The table isn't loaded again after the clock moves, so the period must be checked on each
    // call. The end date is 2023/11/30, and noon on the next day is past it.
    setNow(localTime(2023, 12, 1, 12, 0, 0));
    EXPECT_TRUE(game->getAlbumItemData().empty());
    setRemovals(1, 1);
    ASSERT_EQ(game->getAlbumItemData().size(), 1u);
    EXPECT_EQ(game->getAlbumItemData()[0].honor, "はじめて");
}

} // namespace
