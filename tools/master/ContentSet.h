#pragma once
// Every table of a content folder: content/<kind folder>/<table>.tsv for the six kinds.
#include "ContentTable.h"
#include "Finding.h"
#include "MasterKind.h"

#include <string>
#include <vector>

namespace moravi::master {

class ContentSet final {
public:
    /// Reads every table file of the six kind folders below `dir`. Problems (unreadable
    /// files, malformed headers or rows, missing kind folders) go to `findings`; whatever
    /// could be read is kept. False when any problem was found.
    bool load(const std::string& dir, std::vector<Finding>& findings);

    const std::string& dir() const { return _dir; }
    const std::vector<ContentTable>& tables() const { return _tables; }
    /// The table named `name`, or null.
    const ContentTable* find(const std::string& name) const;
    /// Tables of one kind, in file name order.
    std::vector<const ContentTable*> tablesOf(const MasterKind& kind) const;

private:
    std::string _dir;
    std::vector<ContentTable> _tables;
};

} // namespace moravi::master
