#pragma once
// One problem found in the content: where it is (file, line, table, row key, column) and
// what is wrong.
#include <string>

namespace moravi::master {

struct Finding {
    std::string file;    ///< path below the content folder ("setting/item.tsv")
    int line = 0;        ///< line in the file, 0 when the finding is about the whole file
    std::string table;   ///< table name, "" when none
    std::string key;     ///< row key, "" when the finding is not about one row
    std::string column;  ///< column name, "" when not about one column
    std::string message; ///< what is wrong

    /// "setting/item.tsv:12: item [5] rarity: message"
    std::string text() const;
};

} // namespace moravi::master
