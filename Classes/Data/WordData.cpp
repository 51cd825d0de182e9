/*
 * Serves texts from two sources behind one number range: getWord reads the message table up to
 * kLastMessage and the packaged plist above it. Chara lines come from two further tables chosen by
 * kind. The constructor fetches the table DAOs once, and the setters can replace them.
 */
#include "Data/WordData.h"

#include "DataModel/DAO/sqliteDAO.h"

#include <engine/Log.h>
#include <engine/PlistReader.h>

#include <new>

WordData* WordData::_instance = nullptr;

namespace {
// The order must follow kWord from kHttpError on, because bootMessage indexes this array by the
// distance from there.
const char* const kBootKeys[] = {"http_error", "master_old", "suggest_update", "must_update",
                                 "enforce_update"};
constexpr int kLastMessage = 33;
} // namespace

WordData* WordData::getInstance() {
    if (!_instance)
        _instance = new (std::nothrow) WordData();
    return _instance;
}

// Pointers obtained earlier from getInstance are invalid after this. The reset to null is what
// lets getInstance create a new object; the DAOs are not deleted.
void WordData::destroyInstance() {
    delete _instance;
    _instance = nullptr;
}

WordData::WordData()
    : msgDAO(sqliteDAO::getInstance(sqliteDAO::kTable::word_message)),
      itemDAO(sqliteDAO::getInstance(sqliteDAO::kTable::word_item)),
      wordTapDAO(sqliteDAO::getInstance(sqliteDAO::kTable::word_chara_word_tap)),
      wordCareDAO(sqliteDAO::getInstance(sqliteDAO::kTable::word_chara_word_care)) {}

// Word 9 reads row 10, while word 35 becomes boot index 35 - 33 - 1 = 1, "master_old".
std::string WordData::getWord(int word) {
    if (word <= kLastMessage)
        return msgDAO ? msgDAO->getOneDataById(word + 1, "message") : std::string();
    return bootMessage(word - kLastMessage - 1);
}

// Walks the plist from "jp" to "word" to the key, reading the file on each call. Each level's type
// is checked before it is used as a map, and a failed step ends in an assertion line and an empty
// string.
std::string WordData::bootMessage(int index) {
    // The 5 has to match the number of entries in kBootKeys.
    if (index < 0 || index >= 5) {
        ENGINE_ASSERT_LINE();
        return std::string();
    }
    engine::ValueMap root = engine::PlistReader::getValueMapFromFile("plist/info.plist");
    auto jp = root.find("jp");
    if (jp == root.end() || jp->second.getType() != engine::Value::kType::kMap) {
        ENGINE_ASSERT_LINE(); // the package always carries the boot messages
        return std::string();
    }
    const engine::ValueMap& lang = jp->second.asValueMap();
    auto words = lang.find("word");
    if (words == lang.end() || words->second.getType() != engine::Value::kType::kMap) {
        ENGINE_ASSERT_LINE();
        return std::string();
    }
    const engine::ValueMap& entries = words->second.asValueMap();
    for (const auto& [key, value] : entries)
        engine::log("key[%s] value[%s]", key.c_str(), value.asString().c_str());
    auto it = entries.find(kBootKeys[index]);
    if (it == entries.end()) {
        ENGINE_ASSERT_LINE();
        return std::string();
    }
    return it->second.asString();
}

std::vector<std::string> WordData::getCharaWordList(int kind, int charaId, int stageId) {
    std::vector<std::string> lines;
    // A kind other than kTap or kCare leaves dao null, as does an unset DAO; both give an empty
    // list.
    sqliteDAO* dao = kind == kTap ? wordTapDAO : kind == kCare ? wordCareDAO : nullptr;
    if (!dao) {
        ENGINE_ASSERT_LINE();
        return lines;
    }
    for (auto& row : dao->getDataBySentence("charaId = ? AND stageId IN (0, ?)",
                                            SqlParams{charaId, stageId}, 0))
        lines.push_back(row["word"]);
    return lines;
}
