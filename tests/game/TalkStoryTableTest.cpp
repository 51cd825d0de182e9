// The talk, TV talk and story tables: script selection by route, the talk and story
// look-ups, and records left untouched when nothing matches.
#include "MasterFixture.h"

#include "DataModel/DAO/StoryDAO.h"
#include "DataModel/DAO/StoryTalkDetailDAO.h"
#include "DataModel/DAO/TalkDAO.h"
#include "DataModel/DAO/TalkDetailDAO.h"
#include "DataModel/DAO/TalkTvDAO.h"
#include "DataModel/DAO/TalkTvDetailDAO.h"

using namespace master_fixture;

namespace {

// The column order is a contract with line(), which gives its values by position. talk_detail,
// talkTv_detail and, with one column taken out, story_talkDetail are all built from this list.
// FaultLinesNameTheTableTheRowCameFrom removes phase by its index 4, so a column inserted before
// it would make that test drop the wrong one.
const std::vector<Column> kDetailColumns = {
    {"talkDetailId", kKey}, {"routeId", kText},  {"word", kText},
    {"gender", kInt},       {"phase", kInt},     {"choice_a", kText},
    {"choice_b", kText},    {"choice_c", kText}, {"image_talkBG", kText}};

std::vector<std::string> line(int id, const std::string& route) {
    return {std::to_string(id),
            "\"" + route + "\"",
            "\"line " + route + "\"",
            "1",
            "2",
            "\"a\"",
            "\"\"",
            "\"\"",
            "\"bg.png\""};
}

// The names come from the DAO's own field list, so a field added there reaches the test table
// without an edit here. The type is worked out from the name, and a name that no rule knows
// becomes an integer; a new text field may therefore need a rule below.
std::vector<Column> talkColumns() {
    std::vector<Column> cols;
    for (const auto& name : TalkBaseDAO::_fieldNames) {
        // An unlock_ name is text unless it contains "total": unlock_DOW would be text, while
        // unlock_totalCarePoint falls through to integer. A name with "_ver" anywhere in it, such
        // as android_ver, is text as well.
        const bool text = name == "routeId" || name == "title" || name == "description" ||
                          name == "thumbnail" || name == "type" ||
                          (name.find("unlock_") == 0 && name.find("total") == std::string::npos) ||
                          name.find("_ver") != std::string::npos;
        // The key and the real column are picked out before the text rule is looked at, and
        // integer is what is left over.
        cols.push_back({name, name == "talkId"   ? kKey
                              : name == "rarity" ? kReal
                              : text             ? kText
                                                 : kInt});
    }
    return cols;
}

// Walking talkColumns() keeps the values in step with the columns, whatever order the DAO lists
// them in. FaultLinesNameTheTableTheRowCameFrom relies on this when it erases the same index from
// both.
std::vector<std::string> talkRow(int id, int stage, int chara, const std::string& route) {
    std::vector<std::string> row;
    for (const auto& c : talkColumns()) {
        // The named columns have to be tested before the type, because routeId and title are text
        // too and would otherwise become empty strings. Unnamed text columns get a quoted empty
        // string, and everything else, rarity included, gets 1.
        if (c.name == "talkId")
            row.push_back(std::to_string(id));
        else if (c.name == "stageId")
            row.push_back(std::to_string(stage));
        else if (c.name == "charaId")
            row.push_back(std::to_string(chara));
        else if (c.name == "routeId")
            row.push_back("\"" + route + "\"");
        else if (c.name == "title")
            row.push_back("\"talk " + route + "\"");
        else if (c.type == kText)
            row.push_back("\"\"");
        else
            row.push_back("1");
    }
    return row;
}

// The fallback is the reverse of the one in talkColumns(): a story field is text unless it is
// listed here, so a new numeric field has to be added to the integer rule.
std::vector<Column> storyColumns() {
    std::vector<Column> cols;
    for (const auto& name : StoryDAO::_fieldNames) {
        // find(...) == 0 is a prefix test, so names that begin with unlock_total are integers and
        // the other unlock_ names stay text.
        const bool integer = name == "parentStoryId" || name == "watchOrder" || name == "stageId" ||
                             name == "charaId" || name.find("unlock_total") == 0;
        cols.push_back({name, name == "storyId"      ? kKey
                              : name == "albumOrder" ? kReal
                              : integer              ? kInt
                                                     : kText});
    }
    return cols;
}

// talkRouteId is "s" and the id, so story 2 holds "s2". A test that reads it back knows that the
// whole row was filled, and not just the id.
std::vector<std::string> storyRow(int id, const std::string& type, int chara, int stage) {
    std::vector<std::string> row;
    for (const auto& c : storyColumns()) {
        if (c.name == "storyId")
            row.push_back(std::to_string(id));
        else if (c.name == "storyType")
            row.push_back("\"" + type + "\"");
        else if (c.name == "charaId")
            row.push_back(std::to_string(chara));
        else if (c.name == "stageId")
            row.push_back(std::to_string(stage));
        else if (c.name == "talkRouteId")
            row.push_back("\"s" + std::to_string(id) + "\"");
        else if (c.type == kText)
            row.push_back("\"\"");
        else
            row.push_back("1");
    }
    return row;
}

// Each test imports its own rows through importKind() and then reads them back through the DAO
// objects, which SetUp() has pointed at the test's database file.
class TalkStoryTableTest : public DatabaseTest {
protected:
    // dbPath belongs to the base fixture, so the base SetUp() runs before the path is handed on.
    void SetUp() override {
        DatabaseTest::SetUp();
        // The tests fetch these objects again through getInstance(), so the path has to be set on
        // them before the first read. The list's type is written out because the six pointers have
        // different classes and no common type would be deduced.
        for (sqliteDAO* dao : std::initializer_list<sqliteDAO*>{
                 TalkDAO::getInstance(), TalkTvDAO::getInstance(), TalkDetailDAO::getInstance(),
                 TalkTvDetailDAO::getInstance(), StoryDAO::getInstance(),
                 StoryTalkDetailDAO::getInstance()})
            dao->setDBPath(dbPath);
    }
    // A kind can cover more tables than a test supplies; those come back with the reason "not in
    // the document" and are passed over. Every other table must import with code 0. ASSERT_EQ
    // leaves just this helper, so after a failure the calling test still runs on.
    void importKind(kMasterType kind, const std::vector<std::string>& tables) {
        for (const auto& r : importDocument(kind, document(tables), dbPath)) {
            if (r.reason != "not in the document") {
                ASSERT_EQ(r.rc, 0) << r.table << ": " << r.reason;
            }
        }
    }
    // The routes are chosen to look alike: "20", "12", "12.1" and "1_" begin like "2" or "1"
    // without being their sub-routes. The ids do not follow the text order of the routes, so the
    // order of a result shows what it was sorted by.
    void importScript() {
        importKind(kMasterType::talk,
                   {table("talk_detail", kDetailColumns,
                          {line(1, "1"), line(2, "2"), line(3, "20"), line(4, "2.1"), line(5, "12"),
                           line(6, "2.1.3"), line(7, "2.A"), line(8, "1.2"), line(9, "12.1"),
                           line(10, "1_"), line(11, "2.1.3.B")})});
    }
    // Starts from an empty list, since the DAO appends to what it is given, and keeps the order in
    // which the lines arrive.
    std::vector<std::string> routesOf(const std::string& route) {
        std::vector<TalkDetailDTO> out;
        TalkDetailDAO::getInstance()->getTalkDetailDataList(route,
                                                            TalkDetailDTO::kTalkScene::kStory, out);
        std::vector<std::string> routes;
        for (const auto& dto : out)
            routes.push_back(dto.routeId);
        return routes;
    }
};

TEST_F(TalkStoryTableTest, ScriptOfARouteIsTheRouteAndItsSubRoutes) {
    importScript();
    // These are rows 2, 4, 6, 7 and 11, in id order; sorting by text would put "2.1.3.B" before
    // "2.A". Row 3, "20", stays out because a sub-route needs the dot after "2".
    EXPECT_EQ(routesOf("2"), (std::vector<std::string>{"2", "2.1", "2.1.3", "2.A", "2.1.3.B"}));
    // Rows 5, 9 and 10 ("12", "12.1" and "1_") also begin with 1 but have no dot right after it.
    EXPECT_EQ(routesOf("1"), (std::vector<std::string>{"1", "1.2"}));
    EXPECT_EQ(routesOf("2.1"), (std::vector<std::string>{"2.1", "2.1.3", "2.1.3.B"}));
    // LIKE's wildcards in a route id match only themselves; other text matches nothing.
    EXPECT_EQ(routesOf("1_"), (std::vector<std::string>{"1_"}));
    // Cleared so that the count below covers just the two refused routes.
    logs.clear();
    EXPECT_TRUE(routesOf("2 OR 1=1").empty());
    EXPECT_TRUE(routesOf("%").empty());
    EXPECT_EQ(logs.assertionCount(), 2);
}

TEST_F(TalkStoryTableTest, ScriptLinesCarryTheSceneAndClearedFlags) {
    importScript();
    std::vector<TalkDetailDTO> out(1); // appended after what is there
    TalkDetailDAO::getInstance()->getTalkDetailDataList("1", TalkDetailDTO::kTalkScene::kOther,
                                                        out);
    // One element was there before the call, and the routes "1" and "1.2" add two, so the first
    // line read is out[1].
    ASSERT_EQ(out.size(), 3u);
    const TalkDetailDTO& dto = out[1];
    EXPECT_EQ(dto.talkDetailId, 1);
    EXPECT_EQ(dto.word, "line 1");
    EXPECT_EQ(dto.gender, 1);
    EXPECT_EQ(dto.phase, 2);
    EXPECT_EQ(dto.choice_a, "a");
    EXPECT_EQ(dto.choice_b, "");
    EXPECT_EQ(dto.image_talkBG, "bg.png");
    EXPECT_EQ(dto.scene, TalkDetailDTO::kTalkScene::kOther);
    // The select flags have no column in the table, so they must be false without any data to set
    // them.
    EXPECT_FALSE(dto.isSelect_a || dto.isSelect_b || dto.isSelect_c);
    // The element that was there first still has the default id of -1: the call neither cleared
    // nor overwrote the list.
    EXPECT_EQ(out[0].talkDetailId, -1);
}

TEST_F(TalkStoryTableTest, TalkByRouteFillsOrKeepsTheRecord) {
    // Talks 1 to 3 share stage 3 but differ in chara, and talk 4 repeats chara 1 on stage 1, so
    // the list look-up further down has both kinds of row to leave out.
    importKind(kMasterType::talk, {table("talk", talkColumns(),
                                         {talkRow(1, 3, 1, "1"), talkRow(2, 3, 2, "2"),
                                          talkRow(3, 3, 5, "3"), talkRow(4, 1, 1, "4")})});
    TalkEntity talk;
    ASSERT_TRUE(TalkDAO::getInstance()->getEntityDataById("2", talk));
    EXPECT_EQ(talk.talkId, 2);
    EXPECT_EQ(talk.title, "talk 2");
    EXPECT_EQ(talk.charaId, 2);
    // A marker that is not in the table: if the failed look-up below reset or refilled the record,
    // it would be gone.
    talk.title = "kept";
    logs.clear();
    EXPECT_FALSE(TalkDAO::getInstance()->getEntityDataById("9", talk));
    EXPECT_EQ(talk.talkId, 2);
    EXPECT_EQ(talk.title, "kept");
    EXPECT_EQ(logs.assertionCount(), 1);
    // The spaces around the condition are part of the logged text, so a change in how the
    // statement is put together shows up here.
    EXPECT_TRUE(logs.contains("sql :  routeId = '9' "));

    std::vector<int> ids;
    // The overload with two integers returns a list instead of filling a record. It must leave out
    // talk 3 (chara 5) and talk 4 (stage 1).
    for (const auto& t : TalkDAO::getInstance()->getEntityDataById(2, 99))
        ids.push_back(t.talkId);
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(TalkDAO::getInstance()->getAllEntityDataList().size(), 4u);
}

TEST_F(TalkStoryTableTest, TvTalksLiveInTheirOwnTables) {
    // The TV tables are imported with the setting kind, not the talk kind, though their columns
    // are the same as those of the talk tables.
    importKind(kMasterType::setting,
               {table("talkTv", talkColumns(), {talkRow(7, 3, 1, "7")}),
                table("talkTv_detail", kDetailColumns, {line(1, "7"), line(2, "7.1")})});
    EXPECT_EQ(TalkTvDAO::getInstance()->getTableName(), "talkTv");
    auto all = TalkTvDAO::getInstance()->getAllEntityDataList();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].talkId, 7);
    std::vector<TalkDetailDTO> out;
    TalkTvDetailDAO::getInstance()->getTalkDetailDataList("7", TalkDetailDTO::kTalkScene::kTalk,
                                                          out);
    // Both "7" and "7.1" are returned, so the sub-route rule holds for the TV script as well.
    EXPECT_EQ(out.size(), 2u);
    EXPECT_EQ(StoryTalkDetailDAO::getInstance()->getColumnNames(),
              (std::vector<std::string>{"storyTalkDetailId"}));
}

TEST_F(TalkStoryTableTest, StoryLookUps) {
    importKind(kMasterType::story,
               {table("story", storyColumns(),
                      {storyRow(1, "N", 1, 1), storyRow(2, "E", 1, 2), storyRow(3, "A", 2, 9),
                       storyRow(4, "C", 1, 3), storyRow(5, "E", 1, 4)})});
    StoryDAO* dao = StoryDAO::getInstance();
    StoryEntity story;
    // No story has 3 for both chara and stage, so the new record must keep its default id of -1.
    EXPECT_FALSE(dao->getEntityDataById(3, 3, story));
    EXPECT_EQ(story.storyId, -1);
    // The chara comes first and the stage second: story 2 has chara 1 and stage 2. With the
    // arguments swapped no row would match.
    ASSERT_TRUE(dao->getEntityDataById(1, 2, story));
    EXPECT_EQ(story.storyId, 2);
    EXPECT_EQ(story.talkRouteId, "s2");

    StoryEntity reset;
    reset.title = "untouched";
    // None of the imported types N, E, A and C counts as a reset story, so the call reports false
    // and the title set above must survive.
    EXPECT_FALSE(dao->getResetStoryData(reset));
    EXPECT_EQ(reset.storyId, -1);
    EXPECT_EQ(reset.title, "untouched");
    StoryEntity cleared;
    ASSERT_TRUE(dao->getAllClearedStoryData(cleared));
    // Story 3 is the one row of type A.
    EXPECT_EQ(cleared.storyId, 3);

    // Stories 2 and 5 are the E rows of chara 1.
    EXPECT_EQ(dao->getEventStoryData(1).size(), 2u);
    EXPECT_EQ(dao->getAfterClearedStoryData(1).size(), 1u);
    EXPECT_EQ(dao->getAllEntityDataList().size(), 5u);
}

} // namespace

// The TV and story readers deliver the same record types as the talk readers, so a fault line is
// of use only if it names the table that was really read. Each table here lacks one column, and
// the log must name that table and that column.
TEST_F(TalkStoryTableTest, FaultLinesNameTheTableTheRowCameFrom) {
    // Tables imported without one of the columns the game reads.
    std::vector<Column> detail = kDetailColumns;
    detail.erase(detail.begin() + 4); // phase
    std::vector<std::string> detailLine = line(1, "7");
    // The value at the same index goes too, or the row would no longer fit its columns.
    detailLine.erase(detailLine.begin() + 4);
    std::vector<Column> tv = talkColumns();
    std::vector<std::string> tvRow = talkRow(7, 3, 1, "7");
    for (size_t i = 0; i < tv.size(); ++i)
        if (tv[i].name == "rarity") {
            tv.erase(tv.begin() + static_cast<long>(i));
            tvRow.erase(tvRow.begin() + static_cast<long>(i));
            // Erasing shifts the later elements, so the loop stops here instead of going on with
            // an index that is out of step.
            break;
        }
    importKind(kMasterType::setting,
               {table("talkTv", tv, {tvRow}), table("talkTv_detail", detail, {detailLine})});
    importKind(kMasterType::story, {table("story_talkDetail", detail, {detailLine})});
    // The result is dropped on purpose; the read is made for the fault line it logs.
    TalkTvDAO::getInstance()->getAllEntityDataList();
    std::vector<TalkDetailDTO> out;
    TalkTvDetailDAO::getInstance()->getTalkDetailDataList("7", TalkDetailDTO::kTalkScene::kTalk,
                                                          out);
    StoryTalkDetailDAO::getInstance()->getTalkDetailDataList("7", TalkDetailDTO::kTalkScene::kStory,
                                                             out);
    EXPECT_TRUE(logs.contains("talkTv: columns not readable: rarity"));
    EXPECT_TRUE(logs.contains("talkTv_detail: columns not readable: phase"));
    EXPECT_TRUE(logs.contains("story_talkDetail: columns not readable: phase"));
    // The colon straight after the name makes this exact: "talk: " is not contained in "talkTv: ",
    // so the lines expected above cannot trip this check.
    EXPECT_FALSE(logs.contains("talk: columns not readable"));
    EXPECT_FALSE(logs.contains("talk_detail: columns not readable"));
}
