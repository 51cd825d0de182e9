/*
 * Converts a master document into text rows and rebuilds the matching database tables from them.
 * The constructor picks the tables, dataParse checks the document and stores column names, types
 * and rows per table, and registerAll hands these to the database, so dataParse has to run first.
 * Tables succeed or fail one by one: a malformed table gets a recorded reason instead of parsed
 * data, and that reason later appears in its result. Only a failed commit undoes the tables that
 * had already succeeded.
 */
#include "Data/ParseCenter.h"

#include "Data/DataCenter.h"
#include "Data/MasterKinds.h"
#include "DataModel/DAO/SqliteTransaction.h"

#include <engine/Log.h>

#include <boost/format.hpp>

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace {

using kTable = sqliteDAO::kTable;

constexpr int64_t kMaxColumns = ParseCenter::kMaxColumns;

// Words for the log only. Strings and numbers are not named because convertRow has dealt with them
// before it asks.
const char* kindOfValue(const engine::JsonValue& v) {
    if (v.is<picojson::null>())
        return "null";
    if (v.is<bool>())
        return "a boolean";
    if (v.is<engine::JsonArray>())
        return "an array";
    if (v.is<engine::JsonObject>())
        return "an object";
    return "of an unknown kind";
}

// A JSON number as the master rows carry it: "%lf" (six decimals). Integers are written
// from their exact value, which is what "%lf" gives for every integer a double holds.
std::string numberText(const engine::JsonValue& v, bool real) {
    // Integers skip this branch even in a real column, since the exact path below already writes
    // them without loss.
    if (real && !v.is<int64_t>()) {
        // A real column binds the text back as a double: keep every digit rather than the
        // six decimals of "%lf", which would turn 0.0000001 into 0.
        char buf[40];
        // 17 significant digits are enough to read back the very same double. The text may look
        // longer than the source: 0.1 becomes 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", v.get<double>());
        return buf;
    }
    // Going through a double would round large integers: 9007199254740993 would come out as
    // 9007199254740992.
    if (v.is<int64_t>())
        return std::to_string(v.get<int64_t>()) + ".000000";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lf", v.get<double>());
    // snprintf cuts at 63 characters, so a full buffer may be a cut text. A result of exactly 63
    // characters is whole but takes the longer path as well, with the same outcome.
    if (std::strlen(buf) + 1 < sizeof buf)
        return buf;
    // Doubles beyond 1e56 need more room than the buffer.
    int n = std::snprintf(nullptr, 0, "%lf", v.get<double>());
    // The extra character is room for the terminator snprintf writes; the resize afterwards takes
    // it off the string again.
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(&out[0], out.size(), "%lf", v.get<double>());
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string keyName(size_t i) {
    return "key_" + std::to_string(i);
}

} // namespace

// The map is keyed by table name, which sets the name order of parsing and registering. A table
// without a registry object is left out.
ParseCenter::ParseCenter(kMasterType kind) : kind(kind) {
    for (kTable t : tablesOf(kind)) {
        if (sqliteDAO* dao = sqliteDAO::getInstance(t))
            tables[sqliteDAO::tableNameOf(t)] = dao;
    }
}

// The range is checked here because MasterKinds::of would answer an unknown kind with the tables
// of base.
std::vector<sqliteDAO::kTable> ParseCenter::tablesOf(kMasterType kind) {
    if (static_cast<int>(kind) < 0 || static_cast<int>(kind) >= kMasterTypeCount)
        return {};
    return MasterKinds::of(kind).tables;
}

const char* ParseCenter::archivePathOf(kMasterType kind) {
    if (static_cast<int>(kind) < 0 || static_cast<int>(kind) >= kMasterTypeCount)
        return "";
    return MasterKinds::of(kind).archivePath;
}

bool ParseCenter::kindOfArchiveName(const std::string& fileName, kMasterType& out) {
    // Only the part after the last slash counts. Without a slash find_last_of gives npos, and npos
    // + 1 wraps to 0, which keeps the whole name.
    const std::string base = fileName.substr(fileName.find_last_of('/') + 1);
    for (int k = 0; k < kMasterTypeCount; ++k) {
        const std::string path = archivePathOf(static_cast<kMasterType>(k));
        if (base == path.substr(path.find_last_of('/') + 1)) {
            out = static_cast<kMasterType>(k);
            return true;
        }
    }
    // out is left untouched when no kind matches.
    return false;
}

std::string ParseCenter::getRefusal(const std::string& table) const {
    auto it = refusals.find(table);
    return it == refusals.end() ? std::string() : it->second;
}

void ParseCenter::refuse(const std::string& table, const std::string& reason) {
    refusals[table] = reason;
    engine::log("%s: %s; the table keeps its rows", table.c_str(), reason.c_str());
}

void ParseCenter::dataParse(const char* text, size_t length) {
    engine::JsonValue root;
    std::string error;
    // A null text is parsed as an empty one, whatever the length says.
    if (!engine::Json::parse(text ? std::string(text, length) : std::string(), root, &error,
                             "master document")) {
        engine::log("error");
        // The reason is stored directly rather than through refuse, so a broken document is logged
        // once and not once per table.
        for (const auto& t : tables)
            refusals[t.first] = "the document is not JSON: " + error;
        return;
    }
    const engine::JsonValue* master = engine::Json::member(root, "gameMaster");
    if (!master || !master->is<engine::JsonObject>()) {
        engine::log("the master document has no \"gameMaster\" object; every table keeps its "
                    "rows");
        for (const auto& t : tables)
            refusals[t.first] = "the document has no \"gameMaster\" object";
        return;
    }
    // The loop follows our tables, not the document's members, so tables in the document that this
    // kind does not hold are ignored.
    for (const auto& t : tables) {
        const std::string& name = t.first;
        const engine::JsonValue* value = engine::Json::member(*master, name);
        if (!value) {
            refuse(name, "not in the document");
            continue;
        }
        if (!value->is<engine::JsonArray>()) {
            refuse(name, "not an array");
            continue;
        }
        const engine::JsonArray& elements = value->get<engine::JsonArray>();
        // An array of just these two elements passes and gives a table with zero rows.
        if (elements.size() < 2 || !elements[0].is<engine::JsonObject>() ||
            !elements[1].is<engine::JsonObject>()) {
            refuse(name, "lacks its column names and types");
            continue;
        }
        StringRows structure;
        structure.push_back(parseStructureData(elements[0]));
        structure.push_back(parseStructureData(elements[1]));
        // Only the names are checked; the number of types is not compared with them, and
        // convertRow copes with a shorter type list.
        if (structure[0].empty()) {
            refuse(name, "declares no column");
            continue;
        }
        StringRows rows;
        rows.reserve(elements.size() - 2);
        bool broken = false;
        for (size_t i = 2; i < elements.size(); ++i) {
            if (!elements[i].is<engine::JsonObject>()) {
                // Rows are numbered from 1 in messages: element 2 of the array is row 1.
                refuse(name, (boost::format("row %d is not an object") % (i - 1)).str());
                broken = true;
                break;
            }
            rows.push_back(convertRow(name, i - 1, structure, elements[i]));
        }
        // One bad row drops the whole table, so a table is never registered with part of its rows.
        if (broken)
            continue;
        parsed[name + "Structure"] = std::move(structure);
        parsed[name + "Detail"] = std::move(rows);
    }
}

// Returns an empty list when "num" is missing or out of range; for the names element dataParse
// then refuses the table.
std::vector<std::string> ParseCenter::parseStructureData(const engine::JsonValue& object) {
    std::vector<std::string> out;
    const engine::JsonValue* numValue = engine::Json::member(object, "num");
    int64_t num = 0;
    double d = 0;
    if (!numValue) {
        engine::log("a structure element has no \"num\"");
        return out;
    }
    if (!engine::Json::getInt64(*numValue, num)) {
        // Written as a negation so that NaN, for which both comparisons are false, is refused as
        // well. The range has to be known before the cast below, because casting a double that
        // does not fit an int64_t is undefined.
        if (!engine::Json::getDouble(*numValue, d) || !(d >= 0 && d <= kMaxColumns)) {
            engine::log("\"num\" of a structure element is not a column count");
            return out;
        }
        num = static_cast<int64_t>(d);
    }
    // Bounds the integer path, which has not been checked yet, before num sizes the reserve and
    // the loop.
    if (num < 0 || num > kMaxColumns) {
        engine::log("\"num\" of a structure element is not a column count: %" PRId64, num);
        return out;
    }
    out.reserve(static_cast<size_t>(num));
    for (int64_t i = 0; i < num; ++i) {
        const std::string key = keyName(static_cast<size_t>(i));
        std::string name;
        const engine::JsonValue* member = engine::Json::member(object, key);
        if (!member || !engine::Json::getString(*member, name))
            name.clear(); // refused by the rebuild, which names the column
        // An unreadable name still takes its place, so that key_3 stays column 3 and later columns
        // do not shift.
        out.push_back(name);
    }
    return out;
}

// Converts a single row outside dataParse; the empty table name and row 0 only show up in log
// lines.
std::vector<std::string> ParseCenter::parseInsertData(const StringRows& structure,
                                                      const engine::JsonValue& object) {
    return convertRow(std::string(), 0, structure, object);
}

// Gives exactly one text per column name, in column order. Missing or unusable members become
// empty text, so the row keeps its width, and members beyond the last column are ignored.
std::vector<std::string> ParseCenter::convertRow(const std::string& table, size_t rowIndex,
                                                 const StringRows& structure,
                                                 const engine::JsonValue& object) {
    std::vector<std::string> values;
    if (structure.empty())
        return values;
    const size_t width = structure[0].size();
    values.reserve(width);
    // The member names repeat for every row: build them once.
    if (_keys.size() < width) {
        // The list only grows and is shared by all tables: after a table of 5 columns, one of 8
        // adds key_5 to key_7.
        for (size_t i = _keys.size(); i < width; ++i)
            _keys.push_back(keyName(i));
    }
    for (size_t i = 0; i < width; ++i) {
        const std::string& key = _keys[i];
        const engine::JsonValue* v = engine::Json::member(object, key);
        if (!v) {
            engine::log("%s row %zu: %s (%s) is missing; stored as empty text", table.c_str(),
                        rowIndex, key.c_str(), structure[0][i].c_str());
            values.emplace_back();
        } else if (v->is<std::string>()) {
            // Strings pass unchanged, even in a numeric column.
            values.push_back(v->get<std::string>());
        } else if (v->is<double>()) {
            // picojson's is<double> is true for integers too, so every number comes through here.
            // The type text must match exactly; with any other spelling the value gets six
            // decimals.
            const bool real = structure.size() > 1 && i < structure[1].size() &&
                              structure[1][i] == "REAL NOT NULL";
            values.push_back(numberText(*v, real));
        } else {
            engine::log("%s row %zu: %s (%s) is %s; stored as empty text", table.c_str(), rowIndex,
                        key.c_str(), structure[0][i].c_str(), kindOfValue(*v));
            values.emplace_back();
        }
    }
    return values;
}

// The transaction is opened on the database path of the first table, so the tables of one
// ParseCenter are expected to share a database.
std::vector<ParseCenter::TableResult> ParseCenter::registerAll() {
    std::vector<TableResult> results;
    if (tables.empty())
        return results;
    // One commit for the kind; each table rebuilds under a savepoint of its own inside it,
    // so a table that fails still keeps its rows while the others go on.
    SqliteTransaction transaction(tables.begin()->second->getDBPath());
    for (const auto& t : tables) {
        TableResult result;
        result.table = t.first;
        result.rc = DataCenter<sqliteDAO*>::dataRegister(t.second, t.first, parsed, &result.reason);
        if (result.rc == 0) {
            auto rows = parsed.find(t.first + "Detail");
            result.rows = rows == parsed.end() ? 0 : rows->second.size();
        } else if (!getRefusal(t.first).empty()) {
            // A table refused while parsing has no entry in parsed, so the earlier reason says
            // more than the rebuild's own message and replaces it.
            result.reason = getRefusal(t.first);
        }
        results.push_back(std::move(result));
    }
    if (transaction.active()) {
        int rc = transaction.commit();
        // A failed commit leaves nothing of the import, so tables reported as rebuilt are turned
        // into failures with no rows. Tables that had failed before keep their own code and
        // reason.
        if (rc != 0) {
            for (auto& result : results) {
                if (result.rc == 0) {
                    result.rc = rc;
                    result.rows = 0;
                    result.reason = "the import could not be committed";
                }
            }
        }
    }
    return results;
}
