#pragma once
// Turns one master document into table rows. The document's "gameMaster" object carries,
// per table, an array: element 0 the column names, element 1 the column types (each
// {"num": n, "key_0": ..., "key_(n-1)": ...}), then one object per row with key_0 ...
// key_(n-1). A ParseCenter holds the tables of one kind and what was parsed for them.
#include "Data/MasterType.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <engine/Json.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class ParseCenter final {
public:
    using StringRows = sqliteDAO::StringRows;
    /// Per table: name + "Structure" -> {names, types}; name + "Detail" -> data rows.
    using ParsedMap = std::map<std::string, StringRows>;
    /// The widest table a document may declare (SQLite refuses wider ones anyway); a larger
    /// "num" is a broken document.
    static constexpr int kMaxColumns = 2000;

    /// The outcome of one table of an import.
    struct TableResult {
        std::string table;
        int rc = 0;      // 0 when the table was rebuilt
        size_t rows = 0; // rows imported
        std::string reason;
    };

    /// Fills tables with the registry objects of the kind; an unknown kind leaves it empty.
    explicit ParseCenter(kMasterType kind);
    /// A ParseCenter over the given tables (name to table object), for tools that import
    /// tables outside the six kinds.
    ParseCenter(kMasterType kind, const std::map<std::string, sqliteDAO*>& tables)
        : kind(kind), tables(tables) {}

    /// Parses a document and fills parsed. A document that is not JSON logs "error" and
    /// leaves parsed empty; a table the document lacks or carries in a broken shape is
    /// left out (and logged), so it keeps its rows.
    void dataParse(const char* text, size_t length);
    /// The members key_0 ... key_(num-1) of a structure element, read as strings.
    std::vector<std::string> parseStructureData(const engine::JsonValue& object);
    /// One value per column of structure row 0, converted by the type in structure row 1.
    std::vector<std::string> parseInsertData(const StringRows& structure,
                                             const engine::JsonValue& object);

    /// Rebuilds every table of the kind from parsed, in name order; one result per table.
    std::vector<TableResult> registerAll();

    kMasterType getKind() const { return kind; }
    const std::map<std::string, sqliteDAO*>& getTables() const { return tables; }
    const ParsedMap& getParsed() const { return parsed; }
    /// Why a table was left out of parsed ("" when it was not).
    std::string getRefusal(const std::string& table) const;

    /// The tables (registry kinds) a kind's document carries.
    static std::vector<sqliteDAO::kTable> tablesOf(kMasterType kind);
    /// The kind whose archive has this file name ("master.json.encrypted.zip" ...);
    /// false when the name is none of them.
    static bool kindOfArchiveName(const std::string& fileName, kMasterType& out);
    /// The archive path of a kind on the file server ("/prd/master.json.encrypted.zip" ...).
    static const char* archivePathOf(kMasterType kind);

private:
    std::vector<std::string> convertRow(const std::string& table, size_t rowIndex,
                                        const StringRows& structure,
                                        const engine::JsonValue& object);
    void refuse(const std::string& table, const std::string& reason);

    kMasterType kind;
    std::map<std::string, sqliteDAO*> tables;
    ParsedMap parsed;
    std::map<std::string, std::string> refusals;
    std::vector<std::string> _keys; // "key_0", "key_1", ...
};
