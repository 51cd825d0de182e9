/*
 * Converts the tables of one kind into a JSON document and checks the shape of a document read
 * back. build writes each table as an array with a block of column names, a block of column types
 * and then one block per row, where cells go by position as key_0, key_1 and so on. A cell that
 * does not fit its column becomes a finding and a zero, so the rest is still built. Text
 * conversion in both directions is left to engine::Json.
 */
#include "MasterDocument.h"

#include "NumberText.h"

#include <engine/Json.h>

namespace moravi::master {
namespace {

// The tables write a line break as the two characters \n; the document carries a real one,
// so that every text the game shows (popups, balloons, talk lines) breaks where written.
std::string withLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The five characters "ab\nc" become four, with a real break in the middle. A backslash at
        // the very end or before another letter is copied as it is. There is no escape for a
        // literal \n: after two backslashes and an n, the first backslash stays and the rest
        // becomes a break.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string keyName(size_t i) {
    return "key_" + std::to_string(i);
}

} // namespace

bool MasterDocument::build(const ContentSet& content, const MasterKind& kind, picojson::value& doc,
                           std::vector<Finding>& findings) {
    // The vector may already hold findings from loading or from other kinds, so success is judged
    // by whether it has grown, not by whether it is empty.
    const size_t before = findings.size();
    picojson::object gameMaster;
    for (const ContentTable* table : content.tablesOf(kind)) {
        picojson::array blocks;
        picojson::object names, types;
        const auto n = static_cast<int64_t>(table->columns.size());
        names["num"] = picojson::value(n);
        types["num"] = picojson::value(n);
        for (size_t i = 0; i < table->columns.size(); ++i) {
            names[keyName(i)] = picojson::value(table->columns[i].name);
            types[keyName(i)] = picojson::value(table->columns[i].type);
        }
        // Position gives these blocks their meaning: names first, types second, rows after.
        // Columns id and name give {"num":2,"key_0":"id","key_1":"name"} as the first block.
        blocks.emplace_back(names);
        blocks.emplace_back(types);
        for (size_t r = 0; r < table->rows.size(); ++r) {
            picojson::object row;
            for (size_t i = 0; i < table->columns.size(); ++i) {
                const auto& col = table->columns[i];
                // Relies on each row having at least as many cells as the table has columns.
                const std::string& text = table->rows[r][i];
                if (ContentTable::isIntegerType(col.type)) {
                    int64_t v = 0;
                    // toInteger leaves v alone on failure, so a bad cell is stored as 0 and the
                    // loop goes on to find further bad cells.
                    if (!NumberText::toInteger(text, v))
                        findings.push_back(Finding{table->file, table->line(r), table->name,
                                                   table->key(r), col.name,
                                                   "\"" + text + "\" is not an integer"});
                    row[keyName(i)] = picojson::value(v);
                } else if (col.type == ContentTable::kRealType) {
                    double v = 0;
                    if (!NumberText::toReal(text, v))
                        findings.push_back(Finding{table->file, table->line(r), table->name,
                                                   table->key(r), col.name,
                                                   "\"" + text + "\" is not a number"});
                    row[keyName(i)] = picojson::value(v);
                } else {
                    row[keyName(i)] = picojson::value(withLineBreaks(text));
                }
            }
            blocks.emplace_back(row);
        }
        // picojson objects are sorted maps, so tables come out in name order whatever order
        // tablesOf gives, and key_10 is written before key_2. Readers must go by key, not by
        // position.
        gameMaster[table->name] = picojson::value(blocks);
    }
    picojson::object root;
    root["gameMaster"] = picojson::value(gameMaster);
    // doc is filled even when the result is false, so a caller must check the result or the
    // findings before using it.
    doc = picojson::value(root);
    return findings.size() == before;
}

std::string MasterDocument::serialize(const picojson::value& doc) {
    return engine::Json::serialize(doc);
}

// An empty array passes, since it holds no block that is not an object.
bool MasterDocument::isTable(const picojson::value& member) {
    if (!member.is<picojson::array>())
        return false;
    for (const auto& block : member.get<picojson::array>())
        if (!block.is<picojson::object>())
            return false;
    return true;
}

bool MasterDocument::parse(const std::string& text, picojson::value& doc, std::string& error) {
    if (!engine::Json::parse(text, doc, &error, "master document"))
        return false;
    // By now doc holds the parsed value, and it keeps it even when this check fails.
    const picojson::value* gm = engine::Json::member(doc, "gameMaster");
    if (!gm || !gm->is<picojson::object>()) {
        error = "the document has no \"gameMaster\" object";
        return false;
    }
    // Members that are not tables (an array of objects) are ignored, as the game ignores
    // them: the document stays readable.
    return true;
}

} // namespace moravi::master
