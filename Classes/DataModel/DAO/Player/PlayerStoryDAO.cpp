/*
 * Keeps one row for each pair of story and route and mirrors the story ids in two sets, so that
 * the has-record checks need no query. Rows arrive from the base class as text maps, and get with
 * StringUtil::toInt turns them into ids and flags. createTable loads the sets for the first time;
 * after that add rebuilds both from the table, while updateToWatched adds its id directly.
 */
#include "DataModel/DAO/Player/PlayerStoryDAO.h"

#include "DataModel/DAO/Player/PlayerTableSchema.h"
#include "Utils/StringUtil.h"

#include <engine/Log.h>

#include <new>

PlayerStoryDAO* PlayerStoryDAO::m_mySingleton = nullptr;

namespace {
const char* const kFlag0 = "INTEGER NOT NULL DEFAULT 0";

// Looks the column up without inserting it, as the row is const; an absent column reads as empty
// text.
std::string get(const sqliteDAO::Row& row, const char* column) {
    auto it = row.find(column);
    return it == row.end() ? std::string() : it->second;
}
} // namespace

PlayerStoryDAO* PlayerStoryDAO::getInstance() {
    // The lambda stands inside a member function because the constructor is private. With nothrow,
    // a failed allocation yields null instead of an exception.
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) PlayerStoryDAO(); });
}

const __FieldName PlayerStoryDAO::_fieldNames = sqliteDAO::makeFieldNames(
    "id, storyId, routeId, isSelect_a, isSelect_b, isSelect_c, isWatched,");

PlayerStoryDAO::PlayerStoryDAO() {
    initParam();
}

void PlayerStoryDAO::initParam() {
    PlayerTableSchema::declare(*this, "playerStory",
                               {{"id", "INTEGER PRIMARY KEY NOT NULL"},
                                {"storyId", "INTEGER NOT NULL DEFAULT 0"},
                                {"routeId", "TEXT NOT NULL DEFAULT ''"},
                                {"isSelect_a", kFlag0},
                                {"isSelect_b", kFlag0},
                                {"isSelect_c", kFlag0},
                                {"isWatched", "INTEGER NOT NULL DEFAULT 1"}});
}

int PlayerStoryDAO::createTable() {
    int rc = sqliteDAO::createTable();
    if (rc != 0)
        return rc;
    initStoryIds();
    std::string ids;
    for (int id : _storyIds)
        ids += (ids.empty() ? "" : ",") + std::to_string(id);
    engine::log("playerStory: %s", ids.c_str());
    return 0;
}

void PlayerStoryDAO::initStoryIds() {
    // Both sets are emptied first, since the loop only inserts and ids without a row would
    // otherwise stay.
    _storyIds.clear();
    _watchedStoryIds.clear();
    for (const auto& row : getAllData()) {
        const int storyId = BVUtils::StringUtil::toInt(get(row, "storyId"));
        _storyIds.insert(storyId);
        // One watched route is enough: with routes marked 0 and 1, the story is in both sets.
        if (BVUtils::StringUtil::toInt(get(row, "isWatched")) != 0)
            _watchedStoryIds.insert(storyId);
    }
}

int PlayerStoryDAO::add(int storyId, const std::string& routeId, bool selA, bool selB, bool selC) {
    int rc = 0;
    // The lookup by story and route keeps a replayed route from getting a second row.
    RowList rows = getDataByCondition({{"storyId", std::to_string(storyId)}, {"routeId", routeId}});
    if (rows.empty())
        rc =
            insertDataBySentence("storyId,routeId,isWatched", "?,?,1", SqlParams{storyId, routeId});
    // Answers are only ever switched on: a false argument leaves the stored flag alone, so choices
    // from several plays add up. With selA and selC the SET text is "storyId = ?, isSelect_a = 1 ,
    // isSelect_c = 1 , isWatched = 1 ".
    if (selA || selB || selC) {
        std::string set = "storyId = ?, ";
        SqlParams params{storyId};
        const std::pair<const char*, bool> flags[] = {
            {"isSelect_a", selA}, {"isSelect_b", selB}, {"isSelect_c", selC}};
        for (const auto& [column, on] : flags)
            if (on)
                set += std::string(column) + " = 1 , ";
        set += "isWatched = 1 ";
        // Only this story's row of the route: two stories may share a route id.
        params.emplace_back(storyId);
        // Values must follow the order of the question marks: storyId for SET, then storyId and
        // routeId for WHERE.
        params.emplace_back(routeId);
        rc = updateBySentence(set, "storyId = ? AND routeId = ?", params);
    }
    initStoryIds();
    return rc;
}

int PlayerStoryDAO::updateToWatched(int storyId) {
    if (storyId <= 0)
        return 0;
    int rc = updateBySentence("isWatched = 1", "storyId = ?", SqlParams{storyId});
    _watchedStoryIds.insert(storyId);
    return rc;
}

std::vector<PlayerStoryEntity> PlayerStoryDAO::getSelectedInfoList(int storyId) {
    std::vector<PlayerStoryEntity> list;
    for (const auto& row : getDataBySentence("storyId = ?", SqlParams{storyId}, 0)) {
        PlayerStoryEntity e;
        e.id = BVUtils::StringUtil::toInt(get(row, "id"));
        e.storyId = BVUtils::StringUtil::toInt(get(row, "storyId"));
        e.routeId = get(row, "routeId");
        e.isSelect_a = BVUtils::StringUtil::toInt(get(row, "isSelect_a")) != 0;
        e.isSelect_b = BVUtils::StringUtil::toInt(get(row, "isSelect_b")) != 0;
        e.isSelect_c = BVUtils::StringUtil::toInt(get(row, "isSelect_c")) != 0;
        e.isWatched = BVUtils::StringUtil::toInt(get(row, "isWatched")) != 0;
        list.push_back(e);
    }
    return list;
}
