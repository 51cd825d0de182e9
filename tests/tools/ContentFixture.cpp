/*
 * Copies the source tree's content folder into a temporary one on construction, so a test can
 * damage its own copy. An edit reads a file whole, changes it in memory and writes it back whole;
 * a file in which nothing matched is not written. Table edits go row by row: splitTabs takes a
 * line apart, one cell changes and join rebuilds the line. The bool result tells whether the edit
 * took hold.
 */
#include "ContentFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace tools_test {
namespace {

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(line);
    while (std::getline(in, cell, '\t'))
        cells.push_back(cell);
    // getline yields no empty last cell: "a\t" gives only "a". The second cell is added here, so
    // the row keeps the header's cell count.
    if (!line.empty() && line.back() == '\t')
        cells.emplace_back();
    return cells;
}

std::string join(const std::vector<std::string>& cells) {
    std::string out;
    for (size_t i = 0; i < cells.size(); ++i)
        out += (i ? "\t" : "") + cells[i];
    return out;
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

} // namespace

std::string ContentFixture::sourceContentDir() {
    return std::string(MORAVI_SOURCE_DIR) + "/content";
}

ContentFixture::ContentFixture() {
    // Nothing is put between the two parts, so path() has to end with '/'.
    _dir = _temp.path() + "content";
    std::filesystem::copy(sourceContentDir(), _dir, std::filesystem::copy_options::recursive);
}

bool ContentFixture::setCell(const std::string& file, const std::string& matchColumn,
                             const std::string& matchValue, const std::string& column,
                             const std::string& value) const {
    const std::string path = _dir + "/" + file;
    std::istringstream in(testing_support::readFile(path));
    std::string line, out;
    std::vector<std::string> header;
    int matchIndex = -1, columnIndex = -1;
    bool done = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#') {
            auto cells = splitTabs(line);
            if (header.empty()) {
                header = cells;
                for (size_t i = 0; i < header.size(); ++i) {
                    // Header cells may carry a type: "careWordInterval_normal:int" is compared as
                    // "careWordInterval_normal".
                    std::string name = header[i].substr(0, header[i].find(':'));
                    if (name == matchColumn)
                        matchIndex = static_cast<int>(i);
                    if (name == column)
                        columnIndex = static_cast<int>(i);
                }
                if (matchIndex < 0 || columnIndex < 0)
                    return false;
            } else if (!done && cells.size() == header.size() && cells[matchIndex] == matchValue) {
                // Only the first matching row gets here, and its cell count equals the header's,
                // so both indexes are in range.
                cells[columnIndex] = value;
                line = join(cells);
                done = true;
            }
        }
        out += line + "\n";
    }
    if (done)
        writeFile(path, out);
    return done;
}

bool ContentFixture::replaceText(const std::string& file, const std::string& from,
                                 const std::string& to) const {
    const std::string path = _dir + "/" + file;
    std::string text = testing_support::readFile(path);
    size_t at = text.find(from);
    if (at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    writeFile(path, text);
    return true;
}

} // namespace tools_test
