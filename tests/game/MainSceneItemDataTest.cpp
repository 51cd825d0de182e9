/*
 * Checks the list of items in the room: adding, counting, finding and removing entries, and
 * turning the list into JSON text and back. The list lives in one shared instance that outlasts a
 * single test, so the fixture empties it before each one. Parsing replaces the current entries
 * instead of adding to them. Numbers are written as decimal texts, and the reader has to cope with
 * older or damaged texts as well.
 */
#include "Data/MainSceneItemData.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

namespace {

MainSceneItemDTO entry(int tag, int type, int rId, int itemId, float x, float y, int z) {
    MainSceneItemDTO e;
    e.tag = tag;
    e.type = type;
    e.rId = rId;
    e.itemId = itemId;
    e.x = x;
    e.y = y;
    e.ZOrder = z;
    return e;
}

class MainSceneItemDataTest : public ::testing::Test {
protected:
    void SetUp() override { data->clearMainSceneItemList(); }
    MainSceneItemData* data = MainSceneItemData::getInstance();
};

} // namespace

// Byte order puts capitals before small letters, which is why "ZOrder" comes first. Positions are
// written with six decimals, so 12.5 becomes "12.500000".
TEST_F(MainSceneItemDataTest, SerialisesMembersAsDecimalTextsInByteOrder) {
    data->addMainSceneItem(entry(1000, 0, 0, 3, 12.5f, -4.25f, 7));
    EXPECT_EQ(data->serializeMainSceneItemList(),
              R"([{"ZOrder":"7","itemId":"3","rId":"0","tag":"1000","type":"0",)"
              R"("x":"12.500000","y":"-4.250000"}])");
}

TEST_F(MainSceneItemDataTest, EmptyListRoundTripsAsEmptyArray) {
    EXPECT_EQ(data->serializeMainSceneItemList(), "[]");
    data->parseMainSceneItemList("[]");
    EXPECT_TRUE(data->getMainSceneItemList().empty());
}

TEST_F(MainSceneItemDataTest, PositionsSurviveASaveAndLoadToSixDecimals) {
    data->addMainSceneItem(entry(1001, 0, 0, 5, 123.456789f, 0.000001f, 2));
    data->addMainSceneItem(entry(1002, 1, 9, 6, -1.5f, 1704.0f, 3));
    const std::string text = data->serializeMainSceneItemList();
    data->parseMainSceneItemList(text);
    auto items = data->getMainSceneItemList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NEAR(items[0].x, 123.456789f, 1e-4);
    // 0.000001 is the smallest step that six decimals can carry; anything finer would come back as
    // 0.
    EXPECT_NEAR(items[0].y, 0.000001f, 1e-6);
    EXPECT_EQ(items[1].type, 1);
    EXPECT_EQ(items[1].rId, 9);
    EXPECT_EQ(items[1].ZOrder, 3);
    // Writing the parsed list again must give the same text, so repeated saves do not let
    // positions drift.
    EXPECT_EQ(data->serializeMainSceneItemList(), text);
}

TEST_F(MainSceneItemDataTest, CountsOnlyNormalEntriesAndRemovesEveryEntryOfATag) {
    data->addMainSceneItem(entry(1000, 0, 0, 1, 0, 0, 0));
    data->addMainSceneItem(entry(1001, 1, 4, 2, 0, 0, 0));
    data->addMainSceneItem(entry(1000, 0, 0, 3, 0, 0, 0));
    data->addMainSceneItem(entry(1002, 0, 0, 4, 0, 0, 0));
    // Four entries were added and one has type 1, which leaves three. The two entries sharing tag
    // 1000 count separately.
    EXPECT_EQ(data->getMainSceneItemNum(), 3);
    EXPECT_TRUE(data->hasMainSceneItem(MainSceneItemData::kType(1), 4));
    // The second argument is compared with rId, not itemId: a normal entry with itemId 4 exists
    // here, but its rId is 0.
    EXPECT_FALSE(data->hasMainSceneItem(MainSceneItemData::kNormal, 4));
    data->removeMainSceneItem(1000);
    auto items = data->getMainSceneItemList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].itemId, 2);
    EXPECT_EQ(items[1].itemId, 4);
    EXPECT_FALSE(data->hasMainSceneItem(1000));
}

TEST_F(MainSceneItemDataTest, OlderTextsWithoutTypeAndRIdReadAsNormalItems) {
    data->parseMainSceneItemList(R"([{"ZOrder":"2","itemId":"8","tag":"1005","x":"1.5","y":"2"}])");
    auto items = data->getMainSceneItemList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].type, 0);
    EXPECT_EQ(items[0].rId, 0);
    EXPECT_EQ(items[0].itemId, 8);
    EXPECT_EQ(items[0].tag, 1005);
    EXPECT_FLOAT_EQ(items[0].x, 1.5f);
}

TEST_F(MainSceneItemDataTest, DamagedTextsLeaveTheRoomEmptyOrSkipBadEntries) {
    testing_support::LogCapture log;
    struct Case {
        const char* text;
        // An entry without a usable tag is dropped, while one with a tag stays even when its other
        // members are absent or unreadable. Text that is not an array of objects yields nothing.
        size_t expected;
    } cases[] = {
        {"not json", 0},
        {R"({"tag":"1"})", 0},
        {"[1, \"x\", null]", 0},
        {R"([{"itemId":"3"}, {"tag":"1001","itemId":"4"}])", 1},
        {R"([{"tag":{"a":1},"itemId":"3"}, {"tag":"1002"}])", 1},
        {R"([{"tag":"1003","itemId":[1],"x":true}])", 1},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "["
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
         0},
    };
    for (const auto& c : cases) {
        // An entry is present before each parse, so a failed parse that kept the old list would
        // show up as a wrong size.
        data->addMainSceneItem(entry(1, 0, 0, 1, 0, 0, 0));
        data->parseMainSceneItemList(c.text);
        EXPECT_EQ(data->getMainSceneItemList().size(), c.expected) << c.text;
    }
    data->parseMainSceneItemList(R"([{"tag":"1003","itemId":[1],"x":true}])");
    auto items = data->getMainSceneItemList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].itemId, 0); // an unreadable member reads as 0
    EXPECT_EQ(items[0].x, 0.0f);
}
