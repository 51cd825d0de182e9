/*
 * Answers lookups by scanning the columns in order; a miss gives -1 or an empty string rather than
 * an error.
 */
#include "ContentTable.h"

namespace moravi::master {

bool ContentTable::clauseFor(const std::string& written, std::string& clause) {
    static const std::pair<const char*, const char*> kAliases[] = {
        {"key", kKeyType},
        {"int", kIntegerType},
        {"text", kTextType},
        {"real", kRealType},
    };
    for (const auto& a : kAliases) {
        // Both spellings lead to the full clause, so "int" and "INTEGER NOT NULL" are stored
        // alike. On a miss clause keeps its old value.
        if (written == a.first || written == a.second) {
            clause = a.second;
            return true;
        }
    }
    return false;
}

bool ContentTable::isIntegerType(const std::string& clause) {
    return clause == kKeyType || clause == kIntegerType;
}

int ContentTable::columnIndex(const std::string& column) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == column)
            return static_cast<int>(i);
    return -1;
}

const std::string& ContentTable::cell(size_t row, const std::string& column) const {
    static const std::string kEmpty;
    int i = columnIndex(column);
    // A row can hold fewer cells than there are columns. The static empty string gives the
    // returned reference something that outlives the call.
    if (i < 0 || row >= rows.size() || static_cast<size_t>(i) >= rows[row].size())
        return kEmpty;
    return rows[row][i];
}

const std::string& ContentTable::key(size_t row) const {
    static const std::string kEmpty;
    if (row >= rows.size() || rows[row].empty())
        return kEmpty;
    return rows[row][0];
}

} // namespace moravi::master
