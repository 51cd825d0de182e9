#pragma once
// Small master documents built in the tests, and a fixture with a fresh writable directory
// and database per test.
#include "Data/ParseCenter.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/sqliteDAO.h"

#include "LogCapture.h"
#include "TempDir.h"

#include <engine/FileUtils.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace master_fixture {

/// A row member that the document leaves out.
inline const std::string kAbsent = "<absent>";

struct Column {
    std::string name;
    std::string type;
};

inline const char* const kKey = "INTEGER PRIMARY KEY NOT NULL";
inline const char* const kInt = "INTEGER NOT NULL";
inline const char* const kText = "TEXT NOT NULL";
inline const char* const kReal = "REAL NOT NULL";

inline std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

/// "name":[names, types, rows...]; row values are JSON texts ("1", "\"a\"", "null") or
/// kAbsent.
inline std::string table(const std::string& name, const std::vector<Column>& columns,
                         const std::vector<std::vector<std::string>>& rows = {}) {
    std::string names = "{\"num\":" + std::to_string(columns.size());
    std::string types = names;
    for (size_t i = 0; i < columns.size(); ++i) {
        names += ",\"key_" + std::to_string(i) + "\":" + quoted(columns[i].name);
        types += ",\"key_" + std::to_string(i) + "\":" + quoted(columns[i].type);
    }
    std::string out = quoted(name) + ":[" + names + "}," + types + "}";
    for (const auto& row : rows) {
        out += ",{";
        bool first = true;
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i] == kAbsent)
                continue;
            out += (first ? "" : ",") + quoted("key_" + std::to_string(i)) + ":" + row[i];
            first = false;
        }
        out += "}";
    }
    return out + "]";
}

inline std::string document(const std::vector<std::string>& tables) {
    std::string out = "{\"gameMaster\":{";
    for (size_t i = 0; i < tables.size(); ++i)
        out += (i ? "," : "") + tables[i];
    return out + "}}";
}

/// Imports a document of a kind into dbPath through the game's path.
inline std::vector<ParseCenter::TableResult>
importDocument(kMasterType kind, const std::string& text, const std::string& dbPath) {
    ParseCenter parser(kind);
    for (const auto& t : parser.getTables())
        t.second->setDBPath(dbPath);
    parser.dataParse(text.data(), text.size());
    return parser.registerAll();
}

inline const ParseCenter::TableResult* resultOf(const std::vector<ParseCenter::TableResult>& all,
                                                const std::string& table) {
    for (const auto& r : all) {
        if (r.table == table)
            return &r;
    }
    return nullptr;
}

/// A fresh writable directory and database path per test; connections closed at the end.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        dbPath = dir.path() + "moravi.db";
    }
    void TearDown() override { SqliteConnection::closeAll(); }

    /// A plain table object on the test's database.
    sqliteDAO reader(const std::string& tableName) {
        sqliteDAO dao(tableName);
        dao.setDBPath(dbPath);
        return dao;
    }

    testing_support::TempDir dir;
    testing_support::LogCapture logs;
    std::string dbPath;
};

} // namespace master_fixture
