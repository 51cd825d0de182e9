/*
 * Serves the fixed table that describes each master kind, either whole or one row at a time. The
 * row's position is the kind's number, so a new kind must be added at the index of its kMasterType
 * value, and kMasterTypeCount must grow with it.
 */
#include "Data/MasterKinds.h"

namespace MasterKinds {

// The table is built on the first call and lives until the program ends, so references to it and
// its rows may be kept.
const std::vector<MasterKindInfo>& all() {
    using kTable = sqliteDAO::kTable;
    static const std::vector<MasterKindInfo> kinds = {
        {kMasterType::base,
         "base",
         "/prd/master.json.encrypted.zip",
         "master.json",
         "",
         "",
         {kTable::base, kTable::subMaster}},
        {kMasterType::install_app,
         "install_app",
         "/prd/app.json.encrypted.zip",
         "app.json",
         "masterVer:install_app",
         "app",
         {kTable::application}},
        {kMasterType::setting,
         "setting",
         "/prd/setting.json.encrypted.zip",
         "setting.json",
         "masterVer:setting",
         "setting",
         {kTable::setting, kTable::stage, kTable::chara, kTable::bannerRandomImage,
          kTable::imobileId, kTable::item, kTable::itemGrade, kTable::eventInfo, kTable::rankGrade,
          kTable::talkTv, kTable::talkTv_detail}},
        {kMasterType::word,
         "word",
         "/prd/word.json.encrypted.zip",
         "word.json",
         "masterVer:word",
         "word",
         {kTable::word_message, kTable::word_item, kTable::word_chara_word_tap,
          kTable::word_chara_word_care}},
        {kMasterType::talk,
         "talk",
         "/prd/talk.json.encrypted.zip",
         "talk.json",
         "masterVer:talk",
         "talk",
         {kTable::talk, kTable::talk_detail}},
        {kMasterType::story,
         "story",
         "/prd/story.json.encrypted.zip",
         "story.json",
         "masterVer:story",
         "story",
         {kTable::story, kTable::story_talkDetail}},
    };
    return kinds;
}

// A number outside the table gives the base row. A negative one becomes a huge size_t in the cast
// and ends there too. Callers that must tell an unknown kind from base check the range first, as
// ParseCenter and SaveData do.
const MasterKindInfo& of(kMasterType type) {
    const auto& kinds = all();
    const auto i = static_cast<size_t>(type);
    return i < kinds.size() ? kinds[i] : kinds[0];
}

} // namespace MasterKinds
