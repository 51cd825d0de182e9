/*
 * Loads a content folder kind by kind into one flat list, which the lookups then scan from the
 * front. Problems are appended as findings while loading goes on, so one run can report several.
 * Pointers returned by the lookups point into that list and dangle after the next load.
 */
#include "ContentSet.h"

#include "TableFileReader.h"

#include <algorithm>
#include <filesystem>

namespace moravi::master {

namespace fs = std::filesystem;

bool ContentSet::load(const std::string& dir, std::vector<Finding>& findings) {
    _dir = dir;
    _tables.clear();
    // The caller's list may already hold findings, so success means no growth: 3 before and 4
    // after gives false.
    const size_t before = findings.size();
    for (const auto& kind : MasterKind::all()) {
        fs::path folder = fs::path(dir) / kind.folder;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) {
            findings.push_back(Finding{kind.folder + "/", 0, "", "", "",
                                       "the folder of this master kind is missing"});
            continue;
        }
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.is_regular_file(ec) && entry.path().extension() == ".tsv")
                names.push_back(entry.path().filename().string());
        }
        // Directory iteration order is unspecified; sorting makes table and finding order
        // repeatable.
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            ContentTable table;
            std::string rel = kind.folder + "/" + name;
            TableFileReader::read((folder / name).string(), rel, table, findings);
            // Lookup uses the name alone, so names must be unique across kinds; the first table
            // loaded stays.
            if (find(table.name)) {
                findings.push_back(Finding{rel, 0, table.name, "", "",
                                           "a table of this name exists in another kind"});
                continue;
            }
            _tables.push_back(std::move(table));
        }
    }
    return findings.size() == before;
}

const ContentTable* ContentSet::find(const std::string& name) const {
    for (const auto& t : _tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

std::vector<const ContentTable*> ContentSet::tablesOf(const MasterKind& kind) const {
    std::vector<const ContentTable*> out;
    // Filtering in load order preserves the sorted file names within the kind.
    for (const auto& t : _tables)
        if (t.kind == kind.folder)
            out.push_back(&t);
    return out;
}

} // namespace moravi::master
