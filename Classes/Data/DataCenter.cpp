#include "Data/DataCenter.h"

#include <engine/Log.h>

template <typename T>
int DataCenter<T>::dataRegister(T table, const std::string& name,
                                const ParseCenter::ParsedMap& parsed, std::string* reason) {
    auto refuse = [&](const std::string& why) {
        engine::log("%s: %s; the table keeps its rows", name.c_str(), why.c_str());
        if (reason)
            *reason = why;
        return 1;
    };
    if (!table)
        return refuse("no table object");
    if (!sqliteDAO::isPlainIdentifier(name))
        return refuse("the table name is not a plain identifier");
    auto structure = parsed.find(name + "Structure");
    if (structure == parsed.end() || structure->second.size() < 2)
        return refuse("not in the document");
    const auto& names = structure->second[0];
    const auto& types = structure->second[1];
    if (names.empty())
        return refuse("declares no column");
    // Names and types come from a downloaded document and end up in the statement text
    // (SQL has no parameters for them), so only plain identifiers and the four master
    // types get there.
    for (size_t i = 0; i < names.size(); ++i) {
        if (!sqliteDAO::isPlainIdentifier(names[i]))
            return refuse("column " + std::to_string(i) + " name \"" + names[i] +
                          "\" is not a plain identifier");
        if (!sqliteDAO::isUsableColumnName(names[i]))
            return refuse("column " + std::to_string(i) + " name \"" + names[i] +
                          "\" is an SQL keyword");
        const std::string type = i < types.size() ? types[i] : std::string();
        if (!sqliteDAO::isMasterColumnType(type))
            return refuse("column " + names[i] + " has type \"" + type +
                          "\", not one of the master column types");
    }
    static const ParseCenter::StringRows kNoRows;
    auto detail = parsed.find(name + "Detail");
    const auto& rows = detail == parsed.end() ? kNoRows : detail->second;

    // Each import declares the document's columns afresh, so a kind imported twice in one
    // process (the import tool) gets the columns once.
    table->clearParam();
    table->initParam(name, structure->second);
    std::string why;
    int rc = table->rebuildTable(rows, &why);
    if (rc != 0) {
        engine::log("%s: the rebuild failed (%s); the table keeps its rows", name.c_str(),
                    why.c_str());
        if (reason)
            *reason = why;
    }
    return rc;
}

template class DataCenter<sqliteDAO*>;
