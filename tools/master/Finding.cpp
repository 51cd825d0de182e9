/*
 * Joins the parts of a finding into one line, leaving out an empty table, key or column and a line
 * number that is not positive.
 */
#include "Finding.h"

namespace moravi::master {

std::string Finding::text() const {
    std::string s = file.empty() ? std::string("(content)") : file;
    if (line > 0)
        s += ":" + std::to_string(line);
    s += ":";
    if (!table.empty())
        s += " " + table;
    if (!key.empty())
        s += " [" + key + "]";
    if (!column.empty())
        s += " " + column;
    s += ": " + message;
    return s;
}

} // namespace moravi::master
