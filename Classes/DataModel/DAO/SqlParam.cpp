/*
 * Writes bound values as SQL text and puts them into a statement for display.
 */
#include "DataModel/DAO/SqlParam.h"

#include <boost/algorithm/string/replace.hpp>

#include <cstdio>

std::string SqlParam::literal() const {
    switch (_kind) {
    case kKind::kNull:
        return "NULL";
    case kKind::kInteger:
        return std::to_string(_integer);
    case kKind::kReal: {
        char buf[64];
        // Seventeen significant digits identify a double exactly, so 0.1 appears as
        // 0.10000000000000001.
        std::snprintf(buf, sizeof buf, "%.17g", _real);
        return buf;
    }
    case kKind::kText:
        return "'" + boost::algorithm::replace_all_copy(_text, "'", "''") + "'";
    }
    return "NULL";
}

std::string SqlParam::render(const std::string& sql, const std::vector<SqlParam>& params) {
    std::string out;
    out.reserve(sql.size() + 16 * params.size());
    size_t next = 0;
    // Holds the open quote character, or 0 outside quotes. With the value 5, "a = ? AND b = '?'"
    // becomes "a = 5 AND b = '?'".
    char quote = 0;
    for (char c : sql) {
        if (quote) {
            if (c == quote)
                quote = 0;
            out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?' && next < params.size()) {
            out += params[next++].literal();
        } else {
            // A question mark left without a value is copied as it is.
            out += c;
        }
    }
    return out;
}
