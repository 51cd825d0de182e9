/*
 * Stores one row per chara with the elapsed time, fan count and talk count passed to add. The
 * constructor declares the columns; createTable then builds the table and adds chara 1, and has to
 * run before rows are added or read. Later charas go through add, which inserts only after
 * hasRecord has found no row.
 */
#include "DataModel/DAO/Player/PlayerCharaDAO.h"

#include "DataModel/DAO/Player/PlayerTableSchema.h"
#include "Utils/StringUtil.h"

#include <engine/Log.h>

#include <new>

PlayerCharaDAO* PlayerCharaDAO::m_mySingleton = nullptr;

PlayerCharaDAO* PlayerCharaDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) PlayerCharaDAO(); });
}

const __FieldName PlayerCharaDAO::_fieldNames =
    sqliteDAO::makeFieldNames("charaId, elapsedTime, fanCount, talkCount,");

PlayerCharaDAO::PlayerCharaDAO() {
    initParam();
}

void PlayerCharaDAO::initParam() {
    PlayerTableSchema::declare(*this, "playerChara",
                               {{"charaId", "INTEGER PRIMARY KEY NOT NULL"},
                                {"elapsedTime", "INTEGER NOT NULL DEFAULT 0"},
                                {"fanCount", "INTEGER NOT NULL DEFAULT 0"},
                                {"talkCount", "INTEGER NOT NULL DEFAULT 0"}});
}

int PlayerCharaDAO::createTable() {
    int rc = sqliteDAO::createTable();
    if (rc != 0)
        return rc;
    // Runs after each successful createTable, not just the first: on later launches add finds the
    // row and returns 0, so the recorded values are kept.
    return add(1, 0, 0, 0);
}

int PlayerCharaDAO::add(int charaId, long elapsedTime, int64_t fanCount, int64_t talkCount) {
    // Nothing had to be inserted; 0 is also what createTable takes as success, so callers cannot
    // tell a known chara from the result.
    if (hasRecord(charaId))
        return 0;
    return insertDataBySentence("charaId,elapsedTime,fanCount,talkCount", "?,?,?,?",
                                SqlParams{charaId, elapsedTime, static_cast<long long>(fanCount),
                                          static_cast<long long>(talkCount)});
}

bool PlayerCharaDAO::hasRecord(int charaId) {
    return !getDataById(charaId).empty();
}

std::vector<PlayerCharaEntity> PlayerCharaDAO::getAllEntityDataList() {
    std::vector<PlayerCharaEntity> list;
    readAllEntities(list, convertToEntity);
    return list;
}

PlayerCharaEntity PlayerCharaDAO::convertToEntity(const Row& row) {
    // A missing column yields an empty string, and find leaves the const row as it is.
    auto get = [&row](const char* c) {
        auto it = row.find(c);
        return it == row.end() ? std::string() : it->second;
    };
    PlayerCharaEntity e;
    e.charaId = BVUtils::StringUtil::toInt(get("charaId"));
    e.elapsedTime = static_cast<long>(BVUtils::StringUtil::toInt64(get("elapsedTime")));
    e.fanCount = BVUtils::StringUtil::toInt64(get("fanCount"));
    e.talkCount = BVUtils::StringUtil::toInt64(get("talkCount"));
    return e;
}
