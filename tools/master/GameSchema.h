#pragma once
// What the game reads from each master kind: its tables, and in each table the columns
// with the SQL type clause the game's conversions need. Tables may carry more columns.
#include <string>
#include <vector>

namespace moravi::master {

struct SchemaColumn {
    std::string name;
    std::string type;
};

struct SchemaTable {
    std::string kind; ///< kind folder ("setting")
    std::string name; ///< table name ("item")
    std::vector<SchemaColumn> columns;
};

class GameSchema final {
public:
    static const std::vector<SchemaTable>& tables();
    static const SchemaTable* find(const std::string& name);
};

} // namespace moravi::master
