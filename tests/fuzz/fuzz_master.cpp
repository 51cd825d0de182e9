// Any bytes as a downloaded master document, imported through the game's path into a
// database of its own: the first byte picks the master kind, the rest is the document.
//
// Before each input every table of the kind is reset to one known row, so a finding
// reproduces from the input alone. After the import each table must either hold what the
// document declared (the rows counted, the columns named) or, when its rebuild failed,
// still hold its known row: a broken download never costs the tables the device had.
// Every row read back also goes through the record conversions the game reads it with.
#include "Data/MasterType.h"
#include "Data/ParseCenter.h"
#include "DataModel/DAO/BannerRandomImageDAO.h"
#include "DataModel/DAO/CharaDAO.h"
#include "DataModel/DAO/EventInfoDAO.h"
#include "DataModel/DAO/ImobileIdDAO.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/ItemGradeDAO.h"
#include "DataModel/DAO/RankGradeDAO.h"
#include "DataModel/DAO/SettingDAO.h"
#include "DataModel/DAO/SqliteTransaction.h"
#include "DataModel/DAO/StageDAO.h"
#include "DataModel/DAO/StoryDAO.h"
#include "DataModel/DAO/TalkBaseDAO.h"
#include "DataModel/DAO/TalkDetailBaseDAO.h"
#include "DataModel/DAO/sqliteDAO.h"

#include "FuzzSupport.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using Row = sqliteDAO::Row;

const sqliteDAO::StringRows kKnownStructure = {{"id", "mark"},
                                               {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL"}};
const sqliteDAO::StringRows kKnownRows = {{"1", "before"}};

// One plain table object per registry table, on the fuzz database.
std::map<std::string, std::unique_ptr<sqliteDAO>> tableObjects;
// The registry's own objects live until the process ends, but its map dies with the
// other statics at exit, before the leak check: held here they stay reachable.
sqliteDAO* registryObjects[sqliteDAO::kTableCount];

void fail(const std::string& table, const char* what) {
    std::fprintf(stderr, "fuzz_master: table %s: %s\n", table.c_str(), what);
    std::abort();
}

void resetToKnownRows(const ParseCenter& parser) {
    SqliteTransaction transaction(parser.getTables().begin()->second->getDBPath());
    for (const auto& t : parser.getTables()) {
        sqliteDAO& dao = *tableObjects.at(t.first);
        dao.clearParam();
        dao.initParam(t.first, kKnownStructure);
        if (dao.rebuildTable(kKnownRows) != 0)
            fail(t.first, "the known row could not be written");
    }
    if (transaction.active() && transaction.commit() != 0)
        fail("(all)", "the known rows could not be committed");
}

// The record conversions the game reads each table with; the result is dropped.
void convertRows(const std::string& table, const sqliteDAO::RowList& rows) {
    using Scene = TalkDetailDTO::kTalkScene;
    static const std::map<std::string, std::function<void(const Row&)>> kConverters = {
        {"setting", [](const Row& r) { SettingDAO::convertToEntity(r); }},
        {"stage", [](const Row& r) { StageDAO::convertToEntity(r); }},
        {"chara", [](const Row& r) { CharaDAO::convertToEntity(r); }},
        {"bannerRandomImage", [](const Row& r) { BannerRandomImageDAO::convertToEntity(r); }},
        {"imobileId", [](const Row& r) { ImobileIdDAO::convertToEntity(r); }},
        {"item", [](const Row& r) { ItemDAO::convertToEntity(r); }},
        {"itemGrade", [](const Row& r) { ItemGradeDAO::convertToEntity(r); }},
        {"eventInfo", [](const Row& r) { EventInfoDAO::convertToEntity(r); }},
        {"rankGrade", [](const Row& r) { RankGradeDAO::convertToEntity(r); }},
        {"talk", [](const Row& r) { TalkBaseDAO::convertToEntity(r); }},
        {"talkTv", [](const Row& r) { TalkBaseDAO::convertToEntity(r); }},
        {"story", [](const Row& r) { StoryDAO::convertToEntity(r); }},
        {"talk_detail", [](const Row& r) { TalkDetailBaseDAO::convertToDTO(r, Scene::kTalk); }},
        {"talkTv_detail", [](const Row& r) { TalkDetailBaseDAO::convertToDTO(r, Scene::kTalk); }},
        {"story_talkDetail",
         [](const Row& r) { TalkDetailBaseDAO::convertToDTO(r, Scene::kStory); }},
    };
    auto it = kConverters.find(table);
    if (it == kConverters.end())
        return;
    for (const auto& row : rows)
        it->second(row);
}

void check(const ParseCenter& parser, const ParseCenter::TableResult& result) {
    const sqliteDAO::RowList rows = tableObjects.at(result.table)->getAllData();
    if (result.rc != 0) {
        if (rows.size() != 1 || rows[0] != Row{{"id", "1"}, {"mark", "before"}})
            fail(result.table, "a failed rebuild lost the rows the table had");
        return;
    }
    if (rows.size() != result.rows)
        fail(result.table, "the rows stored differ from the rows reported");
    auto detail = parser.getParsed().find(result.table + "Detail");
    if (detail == parser.getParsed().end() || detail->second.size() != rows.size())
        fail(result.table, "the rows stored differ from the rows parsed");
    const auto& names = parser.getParsed().at(result.table + "Structure")[0];
    const std::set<std::string> declared(names.begin(), names.end());
    for (const auto& row : rows) {
        if (row.size() != declared.size())
            fail(result.table, "a row has other columns than declared");
        for (const auto& column : row)
            if (!declared.count(column.first))
                fail(result.table, "a row has a column that was not declared");
    }
    convertRows(result.table, rows);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietLog();
    const std::string dir = fuzz_support::workDir();
    for (int k = 0; k < sqliteDAO::kTableCount; ++k) {
        const std::string name = sqliteDAO::tableNameOf(static_cast<sqliteDAO::kTable>(k));
        tableObjects[name] = std::make_unique<sqliteDAO>(name);
        registryObjects[k] = sqliteDAO::getInstance(static_cast<sqliteDAO::kTable>(k));
        registryObjects[k]->setDBPath(dir + "moravi.db");
    }
    // The database lives only as long as the run: no need to wait for the disk.
    sqlite3* db = nullptr;
    sqliteDAO& any = *tableObjects.begin()->second;
    if (any.sqliteOpen(&db) != 0) {
        std::fprintf(stderr, "fuzz_master: the database in %s cannot be opened\n", dir.c_str());
        std::abort();
    }
    sqlite3_exec(db, "PRAGMA synchronous=OFF;", nullptr, nullptr, nullptr);
    any.sqliteClose(db);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // "0" to "5" (or any byte, modulo 6) pick the kind.
    const auto kind = static_cast<kMasterType>(data[0] % kMasterTypeCount);
    ParseCenter parser(kind);
    resetToKnownRows(parser);
    parser.dataParse(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<ParseCenter::TableResult> results = parser.registerAll();
    if (results.size() != parser.getTables().size())
        fail("(all)", "not every table of the kind has a result");
    for (const auto& result : results)
        check(parser, result);
    return 0;
}
