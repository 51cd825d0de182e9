#pragma once
// Rows of the talk, talk TV and story tables built in the tests: every column of the
// game's column list, typed as the content declares it, with readable defaults that a
// test overrides by column name ("no condition" for the unlock columns).
#include "DataModel/DAO/StoryDAO.h"
#include "DataModel/DAO/TalkBaseDAO.h"
#include "MasterFixture.h"

#include <map>
#include <string>
#include <vector>

namespace talk_fixture {

using master_fixture::Column;
using master_fixture::kInt;
using master_fixture::kKey;
using master_fixture::kReal;
using master_fixture::kText;

/// Column name to JSON text ("1", "\"a\"").
using Values = std::map<std::string, std::string>;

inline std::string text(const std::string& s) {
    return "\"" + s + "\"";
}

inline bool isUnlockText(const std::string& name) {
    return (name.find("unlock_") == 0 && name.find("total") == std::string::npos) ||
           name.find("_ver") != std::string::npos;
}

inline std::vector<Column> talkColumns() {
    std::vector<Column> cols;
    for (const auto& name : TalkBaseDAO::_fieldNames) {
        const bool isText = name == "routeId" || name == "title" || name == "description" ||
                            name == "thumbnail" || name == "type" || isUnlockText(name);
        cols.push_back({name, name == "talkId"   ? kKey
                              : name == "rarity" ? kReal
                              : isText           ? kText
                                                 : kInt});
    }
    return cols;
}

inline std::vector<Column> storyColumns() {
    std::vector<Column> cols;
    for (const auto& name : StoryDAO::_fieldNames) {
        const bool integer = name == "parentStoryId" || name == "watchOrder" || name == "stageId" ||
                             name == "charaId" || name.find("unlock_total") == 0;
        cols.push_back({name, name == "storyId"      ? kKey
                              : name == "albumOrder" ? kReal
                              : integer              ? kInt
                                                     : kText});
    }
    return cols;
}

inline const std::vector<Column> kDetailColumns = {
    {"talkDetailId", kKey}, {"routeId", kText},  {"word", kText},
    {"gender", kInt},       {"phase", kInt},     {"choice_a", kText},
    {"choice_b", kText},    {"choice_c", kText}, {"image_talkBG", kText}};

/// One row over columns: the value given for a column, else "0" for unlock texts and
/// numbers, an empty text for other texts.
inline std::vector<std::string> rowOf(const std::vector<Column>& columns, const Values& values) {
    std::vector<std::string> row;
    for (const auto& c : columns) {
        auto it = values.find(c.name);
        if (it != values.end())
            row.push_back(it->second);
        else if (c.type == kText)
            row.push_back(isUnlockText(c.name) ? text("0") : text(""));
        else
            row.push_back("0");
    }
    return row;
}

/// A talk of stage 3 (the stage the draw reads) for chara 1.
inline std::vector<std::string> talk(int id, const std::string& route, Values values = {}) {
    values.emplace("talkId", std::to_string(id));
    values.emplace("routeId", text(route));
    values.emplace("stageId", "3");
    values.emplace("charaId", "1");
    values.emplace("title", text("talk " + route));
    values.emplace("type", text("N"));
    values.emplace("rarity", "1");
    values.emplace("albumOrder", std::to_string(id));
    return rowOf(talkColumns(), values);
}

inline std::vector<std::string> story(int id, const std::string& type, int chara, int stage,
                                      Values values = {}) {
    values.emplace("storyId", std::to_string(id));
    values.emplace("storyType", text(type));
    values.emplace("charaId", std::to_string(chara));
    values.emplace("stageId", std::to_string(stage));
    values.emplace("talkRouteId", text("s" + std::to_string(id)));
    values.emplace("title", text("story " + std::to_string(id)));
    return rowOf(storyColumns(), values);
}

/// A script line with its route id as its text.
inline std::vector<std::string> line(int id, const std::string& route, Values values = {}) {
    values.emplace("talkDetailId", std::to_string(id));
    values.emplace("routeId", text(route));
    values.emplace("word", text("line " + route));
    values.emplace("gender", "1");
    values.emplace("phase", "2");
    values.emplace("choice_a", text("a"));
    values.emplace("image_talkBG", text("bg.png"));
    return rowOf(kDetailColumns, values);
}

} // namespace talk_fixture
