/*
 * Loads and saves the player's single state row. The constructor declares the columns, createTable
 * makes or extends the table and sees that row 1 exists, and from then on the load and both
 * updateData forms work on that row. The record form writes the columns of kSavedColumns together;
 * app_ver, old_app_ver, tutorialPhase, foxFlg and mainSceneItems are outside it and can be written
 * singly through the column form. A new column belongs in initParam and, if the record carries it,
 * in convertToEntity; the full save also needs it in kSavedColumns and the value list.
 */
#include "DataModel/DAO/Player/PlayerDAO.h"

#include "DataModel/DAO/Player/PlayerTableSchema.h"
#include "Utils/StringUtil.h"

#include <engine/Log.h>

#include <new>

PlayerDAO* PlayerDAO::m_mySingleton = nullptr;

namespace {

const char* const kPlayerTable = "player";
const char* const kIntegerDefault0 = "INTEGER NOT NULL DEFAULT 0";

// The columns of the full state save, in the order they are written. careCount and
// totalCareCount are part of it so that the unlock rules keep counting across launches.
const char* const kSavedColumns[] = {
    "charaId",       "nextCharaId",         "stageId",        "nextAddItemTime",
    "carePoint",     "totalCarePoint",      "lastRank",       "talkCount",
    "tvCount",       "careCount",           "totalCareCount", "firstPlayedAt",
    "lastPlayedAt",  "talkRecoverAt",       "tvRecoverAt",    "lastAdDisplayedAt",
    "isDailyShared", "dailyShareRecoverAt", "eventFeverVer",  "isReview",
    "notReview",
};

long toLong(const std::string& s) {
    return static_cast<long>(BVUtils::StringUtil::toInt64(s));
}
// A number other than 0 counts as true, which fits the 1 and 0 that updateData writes for flags.
bool toBool(const std::string& s) {
    return BVUtils::StringUtil::toInt(s) != 0;
}

// A column absent from the row gives an empty string; operator[] would need a non-const row, as it
// inserts missing keys.
std::string valueOf(const sqliteDAO::Row& row, const char* column) {
    auto it = row.find(column);
    return it == row.end() ? std::string() : it->second;
}

} // namespace

PlayerDAO* PlayerDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) PlayerDAO(); });
}

const __FieldName PlayerDAO::_fieldNames = sqliteDAO::makeFieldNames(
    "id, charaId, nextCharaId, stageId, nextAddItemTime, carePoint, totalCarePoint, "
    "lastRank, talkCount, tvCount, careCount, totalCareCount, app_ver, old_app_ver, "
    "firstPlayedAt, lastPlayedAt, tutorialPhase, foxFlg, talkRecoverAt, tvRecoverAt, "
    "lastAdDisplayedAt, isDailyShared, dailyShareRecoverAt, eventFeverVer, isReview, "
    "notReview, mainSceneItems,");

PlayerDAO::PlayerDAO() {
    initParam();
}

void PlayerDAO::initParam() {
    const std::string timeDefault = PlayerTableSchema::timeDefault();
    // The defaults make up the first row, so a new player starts with charaId, stageId and
    // isDailyShared at 1, unlike a default PlayerEntity, which has 0 and false there. A NOT NULL
    // column added later needs a default too, because SQLite refuses to add one to an existing
    // table without it.
    PlayerTableSchema::declare(*this, kPlayerTable,
                               {
                                   {"id", "INTEGER PRIMARY KEY NOT NULL"},
                                   {"charaId", "INTEGER NOT NULL DEFAULT 1"},
                                   {"nextCharaId", kIntegerDefault0},
                                   {"stageId", "INTEGER NOT NULL DEFAULT 1"},
                                   {"nextAddItemTime", kIntegerDefault0},
                                   {"carePoint", kIntegerDefault0},
                                   {"totalCarePoint", kIntegerDefault0},
                                   {"lastRank", kIntegerDefault0},
                                   {"talkCount", kIntegerDefault0},
                                   {"tvCount", kIntegerDefault0},
                                   {"careCount", kIntegerDefault0},
                                   {"totalCareCount", kIntegerDefault0},
                                   {"app_ver", "TEXT NOT NULL DEFAULT ''"},
                                   {"old_app_ver", "TEXT NOT NULL DEFAULT ''"},
                                   {"firstPlayedAt", timeDefault},
                                   {"lastPlayedAt", timeDefault},
                                   {"tutorialPhase", kIntegerDefault0},
                                   {"foxFlg", kIntegerDefault0},
                                   {"talkRecoverAt", timeDefault},
                                   {"tvRecoverAt", timeDefault},
                                   {"lastAdDisplayedAt", timeDefault},
                                   {"isDailyShared", "INTEGER NOT NULL DEFAULT 1"},
                                   {"dailyShareRecoverAt", timeDefault},
                                   {"isReview", kIntegerDefault0},
                                   {"notReview", kIntegerDefault0},
                                   {"mainSceneItems", "TEXT NOT NULL DEFAULT ''"},
                                   // Declared last: a table made without it gains it at
                                   // the end (see isLackingForColumns).
                                   {"eventFeverVer", kIntegerDefault0},
                               });
}

int PlayerDAO::createTable() {
    return PlayerTableSchema::createWithFirstRow(*this);
}

// Reads row 1 afresh on each call, so unsaved changes in a record passed in are overwritten when
// the read succeeds.
bool PlayerDAO::getEntityData(PlayerEntity& e) {
    return readEntityById(1, e, convertToEntity);
}

// Looks columns up by name, so their order in the table does not matter and one added at the end
// by an upgrade reads the same way. mainSceneItems has no field in PlayerEntity;
// getMainViewItemsInfo reads it.
PlayerEntity PlayerDAO::convertToEntity(const Row& row) {
    PlayerEntity e;
    e.id = BVUtils::StringUtil::toInt(valueOf(row, "id"));
    e.charaId = BVUtils::StringUtil::toInt(valueOf(row, "charaId"));
    e.nextCharaId = BVUtils::StringUtil::toInt(valueOf(row, "nextCharaId"));
    e.stageId = BVUtils::StringUtil::toInt(valueOf(row, "stageId"));
    e.nextAddItemTime = toLong(valueOf(row, "nextAddItemTime"));
    e.carePoint = BVUtils::StringUtil::toInt64(valueOf(row, "carePoint"));
    e.totalCarePoint = BVUtils::StringUtil::toInt64(valueOf(row, "totalCarePoint"));
    e.lastRank = BVUtils::StringUtil::toInt(valueOf(row, "lastRank"));
    e.talkCount = BVUtils::StringUtil::toInt(valueOf(row, "talkCount"));
    e.tvCount = BVUtils::StringUtil::toInt(valueOf(row, "tvCount"));
    e.careCount = BVUtils::StringUtil::toInt(valueOf(row, "careCount"));
    e.totalCareCount = BVUtils::StringUtil::toInt(valueOf(row, "totalCareCount"));
    e.app_ver = valueOf(row, "app_ver");
    e.old_app_ver = valueOf(row, "old_app_ver");
    e.firstPlayedAt = toLong(valueOf(row, "firstPlayedAt"));
    e.lastPlayedAt = toLong(valueOf(row, "lastPlayedAt"));
    e.tutorialPhase = BVUtils::StringUtil::toInt(valueOf(row, "tutorialPhase"));
    e.foxFlg = toBool(valueOf(row, "foxFlg"));
    e.talkRecoverAt = toLong(valueOf(row, "talkRecoverAt"));
    e.tvRecoverAt = toLong(valueOf(row, "tvRecoverAt"));
    e.lastAdDisplayedAt = toLong(valueOf(row, "lastAdDisplayedAt"));
    e.isDailyShared = toBool(valueOf(row, "isDailyShared"));
    e.dailyShareRecoverAt = toLong(valueOf(row, "dailyShareRecoverAt"));
    e.eventFeverVer = BVUtils::StringUtil::toInt(valueOf(row, "eventFeverVer"));
    e.isReview = toBool(valueOf(row, "isReview"));
    e.notReview = toBool(valueOf(row, "notReview"));
    return e;
}

int PlayerDAO::updateData(const PlayerEntity& e) {
    // A default PlayerEntity has id -1, so a record that was never loaded is stopped here before
    // its zeros could replace the saved state; 1 reports the refusal.
    if (e.id != 1) {
        ENGINE_ASSERT_LINE();
        return 1;
    }
    // Must keep the order of kSavedColumns, since placeholders are bound by position: swapping two
    // entries would put values in the wrong columns without an SQL error. The casts give int64_t
    // values one type, whether the platform defines it as long or long long.
    const SqlParams values = {
        e.charaId,
        e.nextCharaId,
        e.stageId,
        e.nextAddItemTime,
        static_cast<long long>(e.carePoint),
        static_cast<long long>(e.totalCarePoint),
        e.lastRank,
        e.talkCount,
        e.tvCount,
        e.careCount,
        e.totalCareCount,
        e.firstPlayedAt,
        e.lastPlayedAt,
        e.talkRecoverAt,
        e.tvRecoverAt,
        e.lastAdDisplayedAt,
        e.isDailyShared ? 1 : 0,
        e.dailyShareRecoverAt,
        e.eventFeverVer,
        e.isReview ? 1 : 0,
        e.notReview ? 1 : 0,
    };
    std::string set;
    // Builds "charaId = ? , nextCharaId = ? " and so on, with the comma placed before each name
    // but the first.
    for (const char* column : kSavedColumns) {
        if (!set.empty())
            set += ", ";
        set += column;
        set += " = ? ";
    }
    // The key is a literal 1, so values holds parameters for the SET part alone.
    return updateBySentence(set, keyColumn() + " = 1", values);
}

// The value is bound as text; in an INTEGER column SQLite's affinity turns "3" into the number 3.
// The column name is joined into the statement because SQL cannot bind a name.
int PlayerDAO::updateData(const std::string& column, const std::string& value) {
    return updateBySentence(column + " = ? ", keyColumn() + " = 1", SqlParams{value});
}

// For example, a stored {""a"":1} is returned as {"a":1}.
std::string PlayerDAO::getMainViewItemsInfo() {
    // A stored text may carry doubled quotes (quoting an SQL literal doubles them); they
    // read as single ones.
    return BVUtils::StringUtil::replaceWord(getOneDataById(1, "mainSceneItems"), "\"\"", "\"");
}

int PlayerDAO::updateMainViewItemsInfo(const std::string& text) {
    // The value is bound, so it is stored exactly as given.
    return updateData("mainSceneItems", text);
}
