/*
 * Reads a tab-separated text into a ContentTable: the first line that is neither empty nor a #
 * line declares the columns, the later ones are rows. read() only fetches the text, and parse()
 * does the rest. Problems are added to the caller's findings, and parsing goes on after them,
 * except when the text is not UTF-8. True comes back only if the call added no finding.
 */
#include "TableFileReader.h"

#include <engine/FileUtils.h>
#include <engine/Utf8.h>

#include <fstream>
#include <set>
#include <sstream>

namespace moravi::master {
namespace {

// Gives one cell more than the line has tabs, so empty cells keep their place, at the end too: two
// tabs alone make three empty cells.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Well-formed UTF-8 without overlong forms or surrogates.
bool isUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = engine::Utf8::sequenceLength(s, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string stemOf(const std::string& file) {
    size_t slash = file.rfind('/');
    std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

} // namespace

bool TableFileReader::parse(const std::string& textIn, const std::string& file, ContentTable& out,
                            std::vector<Finding>& findings) {
    out = ContentTable();
    out.file = file;
    out.name = stemOf(file);
    size_t slash = file.find('/');
    out.kind = slash == std::string::npos ? std::string() : file.substr(0, slash);
    // The list may already hold findings of other files, so success is measured by whether it
    // grew.
    const size_t before = findings.size();
    auto report = [&](int line, const std::string& key, const std::string& column,
                      const std::string& message) {
        findings.push_back(Finding{file, line, out.name, key, column, message});
    };

    std::string text = textIn;
    // A byte order mark left in place would become part of the first column's name.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    if (!isUtf8(text)) {
        report(0, "", "", "the file is not valid UTF-8");
        return false;
    }

    bool haveHeader = false;
    std::set<std::string> names;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline() leaves the carriage return of a CRLF ending, which would otherwise stick to
        // the last cell.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Skipped lines are already counted in lineNo, so findings and rowLines give the line as
        // an editor shows it.
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells = splitTabs(line);
        if (!haveHeader) {
            haveHeader = true;
            for (const auto& c : cells) {
                size_t colon = c.find(':');
                ContentColumn col;
                col.name = c.substr(0, colon);
                std::string written = colon == std::string::npos ? "" : c.substr(colon + 1);
                if (col.name.empty())
                    report(lineNo, "", "", "header cell \"" + c + "\" has no column name");
                else if (!ContentTable::clauseFor(written, col.type))
                    report(lineNo, "", col.name,
                           "header cell \"" + c +
                               "\" needs a type: key, int, text, real (or the SQL clause)");
                else if (!names.insert(col.name).second)
                    report(lineNo, "", col.name, "column declared twice");
                // A faulty column is added too; left out, it would make the number of cells wrong
                // in each row below.
                out.columns.push_back(col);
            }
            if (!out.columns.empty() && out.columns[0].type != ContentTable::kKeyType)
                report(lineNo, "", out.columns[0].name,
                       "the first column is the row key and must be of type key");
            continue;
        }
        // Only rows with a cell for each column are kept, so rows and columns can be indexed
        // together.
        if (cells.size() != out.columns.size()) {
            report(lineNo, cells[0], "",
                   "row has " + std::to_string(cells.size()) + " cells, the header declares " +
                       std::to_string(out.columns.size()) + " columns");
            continue;
        }
        out.rows.push_back(std::move(cells));
        out.rowLines.push_back(lineNo);
    }
    if (!haveHeader)
        report(0, "", "", "the file has no header line");
    return findings.size() == before;
}

bool TableFileReader::read(const std::string& path, const std::string& file, ContentTable& out,
                           std::vector<Finding>& findings) {
    std::string text;
    if (!engine::FileUtils::readFile(path, text)) {
        // parse() is not reached, so out keeps what it held before.
        findings.push_back(Finding{file, 0, stemOf(file), "", "", "cannot be read"});
        return false;
    }
    return parse(text, file, out, findings);
}

} // namespace moravi::master
