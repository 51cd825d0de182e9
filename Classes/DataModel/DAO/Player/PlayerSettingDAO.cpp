/*
 * Loads and saves the player's on/off settings, kept as 0 or 1 in a single row with id 1. The
 * constructor declares the columns, each flag defaulting to 1, and createTable has to run before
 * getEntityData or updateData can use the row. Saving writes the five flags in one statement.
 */
#include "DataModel/DAO/Player/PlayerSettingDAO.h"

#include "DataModel/DAO/Player/PlayerTableSchema.h"
#include "Utils/StringUtil.h"

#include <engine/Log.h>

#include <new>

PlayerSettingDAO* PlayerSettingDAO::m_mySingleton = nullptr;

namespace {
// Same order as the values array in updateData, which pairs the two by index.
const char* const kFlagColumns[] = {"bgm", "se", "voice", "noticeTalkCout", "noticeTvCount"};
const char* const kFlagType = "INTEGER NOT NULL DEFAULT 1";

// False for a missing column too, although the declared default of these columns is 1.
bool flag(const sqliteDAO::Row& row, const char* column) {
    auto it = row.find(column);
    return it != row.end() && BVUtils::StringUtil::toInt(it->second) != 0;
}
} // namespace

PlayerSettingDAO* PlayerSettingDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) PlayerSettingDAO(); });
}

const __FieldName PlayerSettingDAO::_fieldNames =
    sqliteDAO::makeFieldNames("id, bgm, se, voice, noticeTalkCout, noticeTvCount,");

PlayerSettingDAO::PlayerSettingDAO() {
    initParam();
}

void PlayerSettingDAO::initParam() {
    PlayerTableSchema::declare(*this, "playerSetting",
                               {{"id", "INTEGER PRIMARY KEY NOT NULL"},
                                {"bgm", kFlagType},
                                {"se", kFlagType},
                                {"voice", kFlagType},
                                {"noticeTalkCout", kFlagType},
                                {"noticeTvCount", kFlagType}});
}

int PlayerSettingDAO::createTable() {
    return PlayerTableSchema::createWithFirstRow(*this);
}

bool PlayerSettingDAO::getEntityData(PlayerSettingEntity& e) {
    return readEntityById(1, e, convertToEntity);
}

PlayerSettingEntity PlayerSettingDAO::convertToEntity(const Row& row) {
    PlayerSettingEntity e;
    // Set rather than read, since the class works with row 1 alone.
    e.id = 1;
    e.bgm = flag(row, "bgm");
    e.se = flag(row, "se");
    e.voice = flag(row, "voice");
    e.noticeTalkCout = flag(row, "noticeTalkCout");
    e.noticeTvCount = flag(row, "noticeTvCount");
    return e;
}

int PlayerSettingDAO::updateData(const PlayerSettingEntity& e) {
    const bool values[] = {e.bgm, e.se, e.voice, e.noticeTalkCout, e.noticeTvCount};
    std::string set;
    SqlParams params;
    // The 5 is the length of both kFlagColumns and values, so a new flag changes all three. With
    // bgm on and se off, the text starts "bgm = ? , se = ? " and the parameters start 1, 0.
    for (size_t i = 0; i < 5; ++i) {
        if (!set.empty())
            set += ", ";
        set += std::string(kFlagColumns[i]) + " = ? ";
        params.emplace_back(values[i] ? 1 : 0);
    }
    // The row is fixed, so e.id is not looked at, unlike in PlayerDAO's full save.
    return updateBySentence(set, keyColumn() + " = 1", params);
}
