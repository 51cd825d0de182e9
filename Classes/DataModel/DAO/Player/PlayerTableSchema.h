#pragma once
// Declares a player table's columns on a table object: names and SQL types in
// declaration order (the order of a freshly created table; upgrades append the missing
// trailing ones in this order).
#include <string>
#include <utility>
#include <vector>

#include "DataModel/DAO/sqliteDAO.h"

namespace PlayerTableSchema {

using Columns = std::vector<std::pair<std::string, std::string>>;

inline void declare(sqliteDAO& dao, const std::string& table, const Columns& columns) {
    sqliteDAO::StringRows structure(2);
    for (const auto& [name, type] : columns) {
        structure[0].push_back(name);
        structure[1].push_back(type);
    }
    dao.initParam(table, structure);
}

/// Creates or upgrades a one-row table and inserts its row 1 (all defaults) when empty.
int createWithFirstRow(sqliteDAO& dao);

/// "INTEGER DEFAULT <now>": time columns start at the launch time.
std::string timeDefault();

} // namespace PlayerTableSchema
