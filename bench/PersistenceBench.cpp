// The table layer: master import, a read and an update on the kept keyed connection, the
// same with a connection opened and keyed per call, and a bare prepared-statement insert
// of the import's rows as the yardstick for the import.
#include "Data/ParseCenter.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <moravi/BuildSettings.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each import handles kTables * kRowsPerTable rows; the item counts reported below rest on the
// same product.
constexpr int kTables = 20;
constexpr int kRowsPerTable = 250; // 5,000 rows in all

// Parallel to kTypes: entry c of both describes column c. The JSON document and the bare insert
// are both built from them, so the two ways create the same columns.
const char* const kNames[] = {"id",   "charaId", "stageId", "count",
                              "rate", "title",   "image",   "note"};
const char* const kTypes[] = {"INTEGER PRIMARY KEY NOT NULL",
                              "INTEGER NOT NULL",
                              "INTEGER NOT NULL",
                              "INTEGER NOT NULL",
                              "REAL NOT NULL",
                              "TEXT NOT NULL",
                              "TEXT NOT NULL",
                              "TEXT NOT NULL"};
// Must equal the length of kNames and kTypes, since the loops index both up to it.
constexpr int kColumns = 8;

// The fastest of the repetitions: on a busy machine the least disturbed run.
double fastest(const std::vector<double>& v) {
    // For an empty vector min_element returns end(), which must not be dereferenced.
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

std::string tableName(int t) {
    return "bench_" + std::to_string(t);
}

// A fresh directory for the benchmark's database, and a log that stays quiet.
struct Environment {
    Environment() {
        engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
        // mkdtemp replaces the X's inside the string it is given, so the template has to be a
        // modifiable string. The slash added to the result lets callers append a file name
        // directly.
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "moravi-bench-XXXXXX").string();
        dir = ::mkdtemp(tmpl.data()) ? tmpl + "/" : std::string("/tmp/");
        engine::FileUtils::getInstance()->setWritablePath(dir);
    }
    ~Environment() {
        // Connections are closed before the directory goes, so no database file is deleted while
        // still open.
        SqliteConnection::closeAll();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

// Made at the first call and destroyed at exit, so the directory exists only in runs that need a
// database.
Environment& env() {
    static Environment e;
    return e;
}

// Writes the master document as text: per table, two header rows (column names, then column types)
// followed by the data rows. Cells are named key_0 to key_7 throughout, which ties a value to its
// column by number.
std::string documentText() {
    std::string doc = "{\"gameMaster\":{";
    for (int t = 0; t < kTables; ++t) {
        doc += (t ? "," : "") + std::string("\"") + tableName(t) + "\":[";
        for (int s = 0; s < 2; ++s) {
            doc += "{\"num\":" + std::to_string(kColumns);
            for (int c = 0; c < kColumns; ++c)
                doc += ",\"key_" + std::to_string(c) + "\":\"" + (s ? kTypes[c] : kNames[c]) + "\"";
            // The comma is unconditional because data rows follow; that holds as long as
            // kRowsPerTable is at least 1.
            doc += "},";
        }
        for (int r = 1; r <= kRowsPerTable; ++r) {
            // Row 9 becomes 9, 2, 0, 99, 0.25, "title 9", "img_9.png" and the note.
            // BM_InsertRowsBarePrepared binds the same values, so a change here belongs there too.
            doc += "{\"key_0\":" + std::to_string(r) + ",\"key_1\":" + std::to_string(r % 7) +
                   ",\"key_2\":" + std::to_string(r % 3) + ",\"key_3\":" + std::to_string(r * 11) +
                   ",\"key_4\":0.25,\"key_5\":\"title " + std::to_string(r) +
                   "\",\"key_6\":\"img_" + std::to_string(r) +
                   ".png\",\"key_7\":\"a longer note text for the row\"}";
            // JSON allows no comma after the last element.
            doc += r < kRowsPerTable ? "," : "";
        }
        doc += "]";
    }
    return doc + "}}";
}

// The tables are created once and stay owned here; callers put raw pointers to them in their maps.
// The path is set anew on each call and applies to all of them, so a call with another path also
// redirects maps handed out earlier.
std::vector<std::unique_ptr<sqliteDAO>>& benchTables(const std::string& dbPath) {
    static std::vector<std::unique_ptr<sqliteDAO>> tables;
    if (tables.empty()) {
        for (int t = 0; t < kTables; ++t) {
            tables.push_back(std::make_unique<sqliteDAO>(tableName(t)));
        }
    }
    for (auto& t : tables)
        t->setDBPath(dbPath);
    return tables;
}

// A whole import: parse the text, then write the rows. The map's keys must be the table names used
// in the document, "bench_0" to "bench_19".
void importOnce(const std::string& text, const std::string& dbPath) {
    std::map<std::string, sqliteDAO*> map;
    for (auto& t : benchTables(dbPath))
        map[t->getTableName()] = t.get();
    ParseCenter parser(kMasterType::setting, map);
    parser.dataParse(text.data(), text.size());
    // A failed table ends the whole run, so a broken import cannot pass for a fast one.
    for (const auto& r : parser.registerAll()) {
        if (r.rc != 0)
            std::abort();
    }
}

// Text and path are prepared off the clock. The iterations share one file, so from the second on
// the tables already exist and are replaced.
void BM_ImportMaster(benchmark::State& state) {
    const std::string dbPath = env().dir + "import.db";
    const std::string text = documentText();
    for (auto _ : state)
        importOnce(text, dbPath);
    state.SetItemsProcessed(state.iterations() * kTables * kRowsPerTable);
}
BENCHMARK(BM_ImportMaster)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// The parsing half of the import alone: the JSON document into text rows.
void BM_ImportMaster_ParseOnly(benchmark::State& state) {
    const std::string text = documentText();
    std::map<std::string, sqliteDAO*> map;
    for (auto& t : benchTables(env().dir + "import.db"))
        map[t->getTableName()] = t.get();
    for (auto _ : state) {
        // A new parser each time starts without rows from the previous iteration; making and
        // destroying it is timed too.
        ParseCenter parser(kMasterType::setting, map);
        parser.dataParse(text.data(), text.size());
        benchmark::DoNotOptimize(parser.getParsed());
    }
    state.SetItemsProcessed(state.iterations() * kTables * kRowsPerTable);
}
BENCHMARK(BM_ImportMaster_ParseOnly)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

// The rebuilding half alone: the parsed rows into the tables.
void BM_ImportMaster_RebuildOnly(benchmark::State& state) {
    const std::string text = documentText();
    const std::string dbPath = env().dir + "import.db";
    std::map<std::string, sqliteDAO*> map;
    for (auto& t : benchTables(dbPath))
        map[t->getTableName()] = t.get();
    // Parsed once, off the clock. The iterations all register from this parser, so the measurement
    // relies on registerAll() leaving its parsed rows in place.
    ParseCenter parser(kMasterType::setting, map);
    parser.dataParse(text.data(), text.size());
    for (auto _ : state) {
        for (const auto& r : parser.registerAll()) {
            if (r.rc != 0)
                std::abort();
        }
    }
    state.SetItemsProcessed(state.iterations() * kTables * kRowsPerTable);
}
BENCHMARK(BM_ImportMaster_RebuildOnly)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

// The JSON parser by itself, without ParseCenter. Set against BM_ImportMaster_ParseOnly, it shows
// how much of the parsing half goes into making rows. Freeing the value is timed as well.
void BM_JsonParseOnly(benchmark::State& state) {
    const std::string text = documentText();
    for (auto _ : state) {
        engine::JsonValue v;
        engine::Json::parse(text, v);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_JsonParseOnly)->Unit(benchmark::kMillisecond)->ComputeStatistics("min", fastest);

// The yardstick: the same rows, already typed, through one prepared statement per table
// inside a single transaction (with the same drop and create).
void BM_InsertRowsBarePrepared(benchmark::State& state) {
    const std::string dbPath = env().dir + "bare.db";
    sqlite3* db = nullptr;
    // The connection is borrowed from SqliteConnection and handed back with release() after the
    // loop, so it is not closed directly here.
    if (SqliteConnection::acquire(dbPath, &db) != SQLITE_OK)
        std::abort();
    for (auto _ : state) {
        // Without an open transaction SQLite would commit after each insert, 5,000 times per
        // iteration, and the disk would dominate the result.
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        for (int t = 0; t < kTables; ++t) {
            const std::string name = tableName(t);
            sqlite3_exec(db, ("DROP TABLE IF EXISTS " + name).c_str(), nullptr, nullptr, nullptr);
            std::string create = "CREATE TABLE " + name + " (";
            std::string insert = "INSERT INTO " + name + " VALUES (";
            // Builds both statements side by side: "id INTEGER PRIMARY KEY NOT NULL, charaId
            // INTEGER NOT NULL, ..." for the one and eight question marks for the other.
            for (int c = 0; c < kColumns; ++c) {
                create += std::string(c ? ", " : "") + kNames[c] + " " + kTypes[c];
                insert += c ? ",?" : "?";
            }
            sqlite3_exec(db, (create + ");").c_str(), nullptr, nullptr, nullptr);
            sqlite3_stmt* stmt = nullptr;
            // Prepared only after the CREATE has run, as SQLite cannot compile an insert into a
            // table that does not exist.
            sqlite3_prepare_v2(db, (insert + ");").c_str(), -1, &stmt, nullptr);
            for (int r = 1; r <= kRowsPerTable; ++r) {
                const std::string title = "title " + std::to_string(r);
                const std::string image = "img_" + std::to_string(r) + ".png";
                // Parameters are numbered from 1, so column c of kNames is bound as c + 1.
                sqlite3_bind_int64(stmt, 1, r);
                sqlite3_bind_int64(stmt, 2, r % 7);
                sqlite3_bind_int64(stmt, 3, r % 3);
                sqlite3_bind_int64(stmt, 4, r * 11);
                sqlite3_bind_double(stmt, 5, 0.25);
                // SQLITE_TRANSIENT has SQLite take its own copy, as title and image die with this
                // pass of the loop. The note is a literal that lives as long as the program, so
                // SQLITE_STATIC spares the copy.
                sqlite3_bind_text(stmt, 6, title.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(stmt, 7, image.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(stmt, 8, "a longer note text for the row", -1, SQLITE_STATIC);
                if (sqlite3_step(stmt) != SQLITE_DONE)
                    std::abort();
                // A statement must be reset before it can take new values. Resetting keeps the old
                // bindings, which the next call sets to NULL.
                sqlite3_reset(stmt);
                sqlite3_clear_bindings(stmt);
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    SqliteConnection::release(dbPath);
    state.SetItemsProcessed(state.iterations() * kTables * kRowsPerTable);
}
BENCHMARK(BM_InsertRowsBarePrepared)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

// One table of the imported document, for the single-row operations.
sqliteDAO& rowTable() {
    // Imported at the first call only and kept until the process ends. The object is separate from
    // those in benchTables(), so its path stays on rows.db when an import benchmark points the
    // others elsewhere.
    static sqliteDAO* dao = nullptr;
    const std::string dbPath = env().dir + "rows.db";
    if (!dao) {
        importOnce(documentText(), dbPath);
        dao = new sqliteDAO(tableName(0));
        dao->setDBPath(dbPath);
        dao->initParam(tableName(0), {{"id"}});
    }
    return *dao;
}

void readRowById(benchmark::State& state, bool keep) {
    sqliteDAO& dao = rowTable();
    SqliteConnection::setKeepOpen(keep);
    int id = 0;
    for (auto _ : state) {
        // Cycles through the ids that exist: 0 gives 1, 249 gives 250, and 250 starts again at 1.
        auto row = dao.getDataById(id++ % kRowsPerTable + 1);
        if (row.empty())
            std::abort();
        benchmark::DoNotOptimize(row);
    }
    // The setting is shared by the whole process, so it is put back for the benchmarks that
    // follow.
    SqliteConnection::setKeepOpen(true);
}

void updateBySentence(benchmark::State& state, bool keep) {
    sqliteDAO& dao = rowTable();
    SqliteConnection::setKeepOpen(keep);
    int i = 0;
    for (auto _ : state) {
        // Raised before use, so the first update goes to id 2. The count written is i itself and
        // thus differs from one update to the next.
        ++i;
        // The values fill the question marks from left to right: the new count first, then the id.
        if (dao.updateBySentence("count = ?", "id = ?", {i, i % kRowsPerTable + 1}) != 0)
            std::abort();
    }
    SqliteConnection::setKeepOpen(true);
}

void BM_ReadRowById(benchmark::State& state) {
    readRowById(state, true);
}
void BM_ReadRowById_OpenPerCall(benchmark::State& state) {
    readRowById(state, false);
}
void BM_UpdateBySentence(benchmark::State& state) {
    updateBySentence(state, true);
}
void BM_UpdateBySentence_OpenPerCall(benchmark::State& state) {
    updateBySentence(state, false);
}

BENCHMARK(BM_ReadRowById)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
// Shown in milliseconds, unlike the kept-connection variant in microseconds; mind the unit when
// comparing the two.
BENCHMARK(BM_ReadRowById_OpenPerCall)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);
BENCHMARK(BM_UpdateBySentence)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);
BENCHMARK(BM_UpdateBySentence_OpenPerCall)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", fastest);

} // namespace
