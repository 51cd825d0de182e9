#pragma once
// One master table as the content team writes it: named columns with their SQL type
// clauses, and rows of texts.
#include <string>
#include <vector>

namespace moravi::master {

struct ContentColumn {
    std::string name;
    std::string type; ///< one of the four clauses below
};

class ContentTable final {
public:
    static constexpr const char* kKeyType = "INTEGER PRIMARY KEY NOT NULL";
    static constexpr const char* kIntegerType = "INTEGER NOT NULL";
    static constexpr const char* kTextType = "TEXT NOT NULL";
    static constexpr const char* kRealType = "REAL NOT NULL";

    /// The clause for a header type: a short name ("key", "int", "text", "real") or a
    /// clause written out. False for anything else.
    static bool clauseFor(const std::string& written, std::string& clause);
    static bool isIntegerType(const std::string& clause);

    std::string kind; ///< folder of the master kind ("setting")
    std::string name; ///< table name ("item")
    std::string file; ///< path below the content folder ("setting/item.tsv")
    std::vector<ContentColumn> columns;
    std::vector<std::vector<std::string>> rows; ///< one text per column
    std::vector<int> rowLines;                  ///< line of each row in the file

    /// Index of a column, -1 when there is none.
    int columnIndex(const std::string& column) const;
    bool hasColumn(const std::string& column) const { return columnIndex(column) >= 0; }
    /// Text of a cell; "" when the column does not exist.
    const std::string& cell(size_t row, const std::string& column) const;
    /// The row's key (its first cell).
    const std::string& key(size_t row) const;
    int line(size_t row) const { return row < rowLines.size() ? rowLines[row] : 0; }
};

} // namespace moravi::master
