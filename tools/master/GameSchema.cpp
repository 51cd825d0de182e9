/*
 * Describes the tables in short strings of column names and type letters, which cols() expands
 * into names with SQL clauses. The whole list is built on the first call of tables() and shared
 * from then on; find() searches that same list. Column groups that several tables have in common
 * are written once and joined in as text.
 */
#include "GameSchema.h"

#include "ContentTable.h"

#include <sstream>

namespace moravi::master {
namespace {

// Columns written as "name:k" (key), "name:i" (integer), "name:r" (real), "name:t" (text),
// separated by blanks.
std::vector<SchemaColumn> cols(const std::string& columns) {
    std::vector<SchemaColumn> out;
    std::istringstream in(columns);
    std::string word;
    // Reading by words skips runs of blanks, so joined fragments may carry extra blanks but need
    // at least one between them.
    while (in >> word) {
        size_t colon = word.find(':');
        // Each word needs its colon, because the letter after it picks the clause; a letter other
        // than k, i or r gives text. "baseRate:r" becomes baseRate with "REAL NOT NULL".
        char t = word[colon + 1];
        const char* type = t == 'k'   ? ContentTable::kKeyType
                           : t == 'i' ? ContentTable::kIntegerType
                           : t == 'r' ? ContentTable::kRealType
                                      : ContentTable::kTextType;
        out.push_back({word.substr(0, colon), type});
    }
    return out;
}

// The leading blank matters, since this is appended directly to other lists. Without it "stage:i"
// and the first word here would fuse into one word, which cols() would read as the column stage,
// and unlock_totalCarePoint would be lost.
const char* kUnlock =
    " unlock_totalCarePoint:i unlock_totalCareCount:i unlock_STime:t unlock_ETime:t"
    " unlock_SDate:t unlock_EDate:t unlock_DOW:t unlock_appId:t ios_ver:t android_ver:t";

} // namespace

const std::vector<SchemaTable>& GameSchema::tables() {
    // Initialised once by the lambda and constant afterwards, so references from tables() and
    // pointers from find() stay valid while the program runs.
    static const std::vector<SchemaTable> kTables = [] {
        // Shared by talkTv and talk, so a change here alters both tables. Types belong to the
        // table and not to the column name: rarity is real here but text in item, and albumOrder
        // is an integer here but real in story.
        const std::string talk = std::string("talkId:k stageId:i charaId:i routeId:t albumOrder:i "
                                             "title:t description:t thumbnail:t rarity:r "
                                             "earnedCount:i type:t stage:i") +
                                 kUnlock;
        // Has no key column, because the tables using it differ there: two put talkDetailId in
        // front as the key, while story_talkDetail has its own key and carries talkDetailId as a
        // plain integer. Those prefixes end in a blank for the same reason that kUnlock starts
        // with one.
        const std::string detail = "routeId:t word:t gender:i phase:i choice_a:t choice_b:t "
                                   "choice_c:t image_talkBG:t";
        const std::string charaWords = "id:k charaId:i stageId:i mood:i word:t";
        // Each list starts with its single k column, in line with ContentTable::key(), which takes
        // the first cell of a row as the key.
        return std::vector<SchemaTable>{
            {"base", "base",
             cols("id:k targetVer:t requestMode:t enforceUpdate:t d_masterRead:t debug:t")},
            {"base", "subMaster", cols("id:k name:t ver:t masterVer:i")},
            {"install_app", "application", cols("id:k name:t scheme:t pacage:t")},
            {"setting", "setting",
             cols("settingId:k fever_time:i fever_carePointRate:r fever_itemInterval:r "
                  "event_fever:i interstitial_ad_rate:r interstitial_ad_rate_talk:i "
                  "interstitial_ad_rate_fever:i interstitial_ad_inerval_sec:i "
                  "interstitial_ad_inerval_num:i volume_bgm:r volume_se:r enable_wall:i "
                  "infeed_wait_time:i infeed_interval:i reviewGrade:i")},
            {"setting", "stage",
             cols(
                 "stageId:k unlockTotalCarePoint:i talk_max:i talk_interval:i tv_max:i "
                 "item_max:i item_Interval_normal:r item_Interval_BG:r careWordInterval_normal:i")},
            {"setting", "chara",
             cols("charaId:k unlockCounts:i folder_name:t plist_name:t image_sd:t image_off:t "
                  "image_BG:t image_talkBG:t tap_se:t landing_se:t albumOrder:i eventRatio:r "
                  "listenerEventRatio:r")},
            {"setting", "bannerRandomImage", cols("id:k image:t url:t")},
            {"setting", "imobileId",
             cols("id:k mediaId:t interstitialSpotId:t feverInterstitialSpotId:t bannerSpotId:t "
                  "nativeSpotId:t")},
            {"setting", "item",
             cols(std::string("itemId:k type:i isAlbum:i baseCarePoint:i rarity:t baseRate:r "
                              "albumOrder:i image:t thumbnail:t") +
                  kUnlock)},
            {"setting", "itemGrade", cols("id:k type:i count:i title:t")},
            {"setting", "eventInfo",
             cols("id:k title:t description:t endDate:t iOSVersion:t androidVersion:t")},
            {"setting", "rankGrade", cols("id:k rank:i title:t image:t light:t description:t")},
            {"setting", "talkTv", cols(talk)},
            {"setting", "talkTv_detail", cols("talkDetailId:k " + detail)},
            {"word", "word_message", cols("id:k message:t")},
            {"word", "word_item", cols("itemId:k name:t description:t")},
            {"word", "word_chara_word_tap", cols(charaWords)},
            {"word", "word_chara_word_care", cols(charaWords)},
            {"talk", "talk", cols(talk)},
            {"talk", "talk_detail", cols("talkDetailId:k " + detail)},
            {"story", "story",
             cols(std::string("storyId:k storyType:t parentStoryId:i watchOrder:i stageId:i "
                              "charaId:i talkRouteId:t albumOrder:r title:t description:t "
                              "unlockHint:t") +
                  kUnlock)},
            {"story", "story_talkDetail", cols("storyTalkDetailId:k talkDetailId:i " + detail)},
        };
    }();
    return kTables;
}

const SchemaTable* GameSchema::find(const std::string& name) {
    // Only the name is compared, not the kind, so table names have to be unique across kinds; a
    // second table of the same name would be hidden behind the first.
    for (const auto& t : tables())
        if (t.name == name)
            return &t;
    return nullptr;
}

} // namespace moravi::master
