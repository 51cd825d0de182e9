#pragma once
// Master tables gathered from what a content author has at hand: a content folder, single
// table files (.tsv), and master archives or documents as the game downloads them (read
// through the game's own document parser, so the rows are the texts the game stores).
#include "ContentTable.h"
#include "Finding.h"

#include <string>
#include <vector>

namespace moravi::master {

class TableInputs final {
public:
    /// Adds the tables of `path`. Problems that leave tables readable go to `findings`;
    /// false (with `error`) when nothing could be read. A table read again replaces the
    /// earlier one of that name.
    bool add(const std::string& path, std::vector<Finding>& findings, std::string& error);

    /// The table named `name`, or null.
    const ContentTable* find(const std::string& name) const;
    const std::vector<ContentTable>& tables() const { return _tables; }

private:
    bool addDocument(const std::string& path, const std::string& text,
                     std::vector<Finding>& findings, std::string& error);
    void put(ContentTable table);

    std::vector<ContentTable> _tables;
};

} // namespace moravi::master
