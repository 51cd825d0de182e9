/*
 * Takes a path as a folder, a .tsv file, an archive or a bare document and gathers the tables
 * found there in one list. An archive is first reduced to its document text, so both of the last
 * two end in addDocument. That parses the text twice: once as JSON to learn the table names, once
 * with ParseCenter to get the rows. Tables from every route enter the list through put, which
 * keeps names unique, so the order of add calls decides which version of a table stays.
 */
#include "TableInputs.h"

#include "ContentSet.h"
#include "MasterArchive.h"
#include "MasterDocument.h"
#include "TableFileReader.h"

#include "Data/ParseCenter.h"

#include <engine/FileUtils.h>

#include <moravi/BuildSettings.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace moravi::master {
namespace {

bool readWhole(const std::string& path, std::string& out) {
    return engine::FileUtils::readFile(path, out);
}

// The document parser writes every JSON number with six decimals ("5.000000"); an integer
// column of the database turns that back into the integer, and so does this.
std::string asStored(const std::string& text, const std::string& clause) {
    if (!ContentTable::isIntegerType(clause))
        return text;
    const size_t point = text.find('.');
    // Only a fraction made entirely of zeros is cut: "5.000000" becomes "5", while "5.250000", "7"
    // and ".0" come back unchanged.
    if (point == std::string::npos || point == 0 ||
        text.find_first_not_of('0', point + 1) != std::string::npos)
        return text;
    return text.substr(0, point);
}

} // namespace

bool TableInputs::add(const std::string& path, std::vector<Finding>& findings, std::string& error) {
    namespace fs = std::filesystem;
    // With an error code the test does not throw; a path that does not exist counts as no folder
    // and fails in a later branch.
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        ContentSet content;
        content.load(path, findings);
        if (content.tables().empty()) {
            error = "no table files in " + path;
            return false;
        }
        for (const auto& t : content.tables())
            put(t);
        return true;
    }
    if (fs::path(path).extension() == ".tsv") {
        ContentTable table;
        // Remembers the count so that a finding left by an earlier input is not reported as the
        // cause of this failure.
        const size_t before = findings.size();
        // A failed read still counts as long as the header gave columns; the rows that were
        // readable are then kept.
        if (!TableFileReader::read(path, path, table, findings) && table.columns.empty()) {
            error = findings.size() > before ? findings.back().text() : "cannot read " + path;
            return false;
        }
        put(std::move(table));
        return true;
    }
    std::string bytes;
    if (!readWhole(path, bytes)) {
        error = "cannot read " + path;
        return false;
    }
    if (!MasterArchive::looksLikeArchive(bytes))
        return addDocument(path, bytes, findings, error);
    std::string entry;
    if (!MasterArchive::readFirstEntry(bytes, entry, error))
        return false;
    // An archive entry is stored scrambled, so it is converted before parsing; a bare document
    // above goes in as it is.
    return addDocument(path, MasterArchive::scramble(entry, settings::kScrambleByte), findings,
                       error);
}

bool TableInputs::addDocument(const std::string& path, const std::string& text,
                              std::vector<Finding>& findings, std::string& error) {
    picojson::value doc;
    if (!MasterDocument::parse(text, doc, error)) {
        error = "not a master archive or document: " + error;
        return false;
    }
    // The game's parser reads the tables it is given the names of.
    std::map<std::string, sqliteDAO*> names;
    for (const auto& kv : doc.get<picojson::object>().at("gameMaster").get<picojson::object>())
        if (MasterDocument::isTable(kv.second))
            names[kv.first] = nullptr;
    ParseCenter parser(kMasterType::base, names);
    parser.dataParse(text.data(), text.size());
    const auto& parsed = parser.getParsed();
    for (const auto& kv : names) {
        auto structure = parsed.find(kv.first + "Structure");
        auto rows = parsed.find(kv.first + "Detail");
        // Both the names row and the types row must exist, because they are indexed without a
        // further check below.
        if (structure == parsed.end() || rows == parsed.end() || structure->second.size() < 2) {
            findings.push_back(
                Finding{path, 0, kv.first, "", "", "left out: " + parser.getRefusal(kv.first)});
            continue;
        }
        ContentTable t;
        t.name = kv.first;
        t.file = path;
        const auto& namesRow = structure->second[0];
        const auto& typesRow = structure->second[1];
        for (size_t i = 0; i < namesRow.size(); ++i)
            t.columns.push_back({namesRow[i], i < typesRow.size() ? typesRow[i] : ""});
        for (const auto& row : rows->second) {
            std::vector<std::string> cells;
            // Each row is fitted to the header: with three columns, a row of two cells gets "" as
            // its third, and a fourth cell would be dropped.
            for (size_t i = 0; i < t.columns.size(); ++i)
                cells.push_back(asStored(i < row.size() ? row[i] : "", t.columns[i].type));
            t.rows.push_back(std::move(cells));
        }
        put(std::move(t));
    }
    return true;
}

// A replaced table keeps its place in the list, so the order is that of first appearance.
void TableInputs::put(ContentTable table) {
    for (auto& t : _tables) {
        if (t.name == table.name) {
            t = std::move(table);
            return;
        }
    }
    _tables.push_back(std::move(table));
}

// The pointer refers into _tables, so a later add can make it dangle or change the table behind
// it.
const ContentTable* TableInputs::find(const std::string& name) const {
    for (const auto& t : _tables)
        if (t.name == name)
            return &t;
    return nullptr;
}

} // namespace moravi::master
