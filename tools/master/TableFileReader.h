#pragma once
// Reads one table file of the content folder.
//
// Format: UTF-8 text, one record per line, cells separated by a tab. Lines that are empty
// or start with '#' are comments. The first other line is the header: one "name:type" cell
// per column. Every further line is a row with exactly one cell per column. Cells are taken
// literally (no quoting, no escapes), so "\n" stays the two characters the game reads as a
// line break.
#include "ContentTable.h"
#include "Finding.h"

#include <string>
#include <vector>

namespace moravi::master {

class TableFileReader final {
public:
    /// Parses `text` as the table file `file` (path below the content folder, used in
    /// findings). Problems are appended to `findings`; the rows that could be read are kept.
    static bool parse(const std::string& text, const std::string& file, ContentTable& out,
                      std::vector<Finding>& findings);
    /// Reads and parses a file from disk.
    static bool read(const std::string& path, const std::string& file, ContentTable& out,
                     std::vector<Finding>& findings);
};

} // namespace moravi::master
