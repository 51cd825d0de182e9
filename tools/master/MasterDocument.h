#pragma once
// The master document of one kind, as the game parses it:
//   {"gameMaster": {"<table>": [ {"num": n, "key_0": name0, ...},
//                                {"num": n, "key_0": type0, ...},
//                                {"key_0": value, ...}, ... ], ...}}
// Integer and real columns are written as JSON numbers, text columns as JSON strings.
#include "ContentSet.h"
#include "Finding.h"
#include "MasterKind.h"

#include <picojson.h>

#include <string>
#include <vector>

namespace moravi::master {

class MasterDocument final {
public:
    /// Builds the document of `kind` from the tables of that kind. A cell that does not
    /// read as its column's type is reported and the build fails.
    static bool build(const ContentSet& content, const MasterKind& kind, picojson::value& doc,
                      std::vector<Finding>& findings);
    /// Compact JSON text of a document.
    static std::string serialize(const picojson::value& doc);
    /// Parses a document text (guarded: depth limit, no trailing text, nothing thrown) and
    /// checks its shape: a "gameMaster" object. Its members that are not tables are ignored,
    /// as the game ignores them.
    static bool parse(const std::string& text, picojson::value& doc, std::string& error);
    /// Whether a member of "gameMaster" is a table: an array of objects.
    static bool isTable(const picojson::value& member);
};

} // namespace moravi::master
