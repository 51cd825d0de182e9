/*
 * Keeps one counter per key in a table whose name and key column the derived class passes to
 * declare, which must come before the other calls.
 */
#include "DataModel/DAO/Player/PlayerCountDAO.h"

#include "DataModel/DAO/Player/PlayerTableSchema.h"
#include "Utils/StringUtil.h"

void PlayerCountDAO::declare(const std::string& table, const std::string& keyColumn) {
    PlayerTableSchema::declare(
        *this, table,
        {{keyColumn, "INTEGER PRIMARY KEY NOT NULL"}, {"count", "INTEGER NOT NULL DEFAULT 1"}});
}

int PlayerCountDAO::add(int key) {
    Row row = getDataById(key);
    if (row.empty())
        return insertDataBySentence(keyColumn(), "?", SqlParams{key});
    const int count = BVUtils::StringUtil::toInt(row["count"]);
    // Parameters follow the order of the placeholders, new count first: a stored 4 for key 7 binds
    // 5, then 7.
    return updateBySentence("count = ?", keyColumn() + " = ?", SqlParams{count + 1, key});
}

int PlayerCountDAO::getCount(int key) {
    Row row = getDataById(key);
    return row.empty() ? 0 : BVUtils::StringUtil::toInt(row["count"]);
}

bool PlayerCountDAO::hasRecord(int key) {
    return !getDataById(key).empty();
}
