/*
 * Checks the loaded content tables against what the game expects and gathers each complaint as a
 * Finding with file, line, table, key and column. run() empties the shared list _findings and
 * calls the checks one after another; they append to it through add() for a row and addTable() for
 * a whole table, or directly. A check skips a table that is absent, since checkSchema() reports
 * that. Script checks are handed to ScriptLinter, condition texts to UnlockText and asset paths to
 * AssetCatalog. The asset files themselves are looked at when a directory is given.
 */
#include "ContentLinter.h"

#include <engine/Base64.h>
#include <engine/FileUtils.h>
#include <engine/Json.h>

#include "AssetCatalog.h"
#include "GameSchema.h"
#include "NumberText.h"
#include "ScriptLinter.h"
#include "UnlockText.h"

#include "Data/MasterKinds.h"
#include "Data/ParseCenter.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace moravi::master {
namespace {

// The node names and animation names of a layout file (docs/layout-format.md); false with
// the reason when it is not a layout document.
bool readLayoutNames(const std::string& path, std::set<std::string>& nodes,
                     std::set<std::string>& animations, std::string& error) {
    std::string text;
    engine::JsonValue doc;
    if (!engine::FileUtils::readFile(path, text) ||
        !engine::Json::parse(text, doc, &error, path.c_str()))
        return false;
    const engine::JsonValue* root = engine::Json::member(doc, "root");
    // Text can be valid JSON without being a layout, so the format name and an object as root are
    // both required before the walk starts.
    if (engine::Json::stringOr(doc, "format") != "moravi-layout" || !root ||
        !root->is<engine::JsonObject>()) {
        error = "not a layout document";
        return false;
    }
    // Walks the node tree with a stack of its own instead of recursion. The pointers lead into
    // doc, which must stay alive and unchanged until the loop ends. Nodes come out in no useful
    // order, which does not matter because the names go into a set.
    std::vector<const engine::JsonValue*> open{root};
    while (!open.empty()) {
        const engine::JsonValue* n = open.back();
        open.pop_back();
        nodes.insert(engine::Json::stringOr(*n, "name"));
        if (const engine::JsonValue* children = engine::Json::member(*n, "children"))
            if (children->is<engine::JsonArray>())
                for (const auto& c : children->get<engine::JsonArray>())
                    if (c.is<engine::JsonObject>())
                        open.push_back(&c);
    }
    // The timeline is optional: a layout without one is still read successfully and simply yields
    // no animation names.
    if (const engine::JsonValue* timeline = engine::Json::member(doc, "timeline"))
        if (const engine::JsonValue* list = engine::Json::member(*timeline, "animations"))
            if (list->is<engine::JsonArray>())
                for (const auto& a : list->get<engine::JsonArray>())
                    animations.insert(engine::Json::stringOr(a, "name"));
    return true;
}

// Quotes each name and separates them with commas, so body_0 and collision become "body_0",
// "collision". An empty list gives an empty string.
std::string joined(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& s : list)
        out += (out.empty() ? "\"" : ", \"") + s + "\"";
    return out;
}

bool isHttpAddress(const std::string& s) {
    return (s.rfind("http://", 0) == 0 && s.size() > 7) ||
           (s.rfind("https://", 0) == 0 && s.size() > 8);
}

} // namespace

// Clearing first lets the same linter run again without repeating old findings. The findings keep
// the order of these calls, with the asset files last, and an empty assetsDir leaves that step
// out.
std::vector<Finding> ContentLinter::run(const std::string& assetsDir) {
    _findings.clear();
    checkSchema();
    checkNames();
    checkValues();
    checkKeys();
    checkConditions();
    checkScripts();
    checkTuning();
    checkCharasAndStories();
    checkGrades();
    checkSingleRows();
    checkWords();
    checkAssetList();
    if (!assetsDir.empty())
        checkAssetFiles(assetsDir);
    return _findings;
}

// The parse result is dropped on purpose: checkValues() already reports text that is no integer in
// an integer column, so callers can compare numbers without a second complaint about the format.
int64_t ContentLinter::integer(const ContentTable& t, size_t row, const std::string& column) const {
    int64_t v = 0;
    NumberText::toInteger(t.cell(row, column), v);
    return v;
}

// Works like integer(): a failed parse is left to checkValues().
double ContentLinter::real(const ContentTable& t, size_t row, const std::string& column) const {
    double v = 0;
    NumberText::toReal(t.cell(row, column), v);
    return v;
}

// Takes the line and key from the row, so the caller passes the row index and not the key. An
// empty column name gets past the test below and marks a complaint about the row as a whole.
void ContentLinter::add(const ContentTable& t, size_t row, const std::string& column,
                        const std::string& message) {
    // A missing column is reported once by the schema check, not once per row.
    if (!column.empty() && !t.hasColumn(column))
        return;
    _findings.push_back(Finding{t.file, t.line(row), t.name, t.key(row), column, message});
}

void ContentLinter::addTable(const ContentTable& t, const std::string& column,
                             const std::string& message) {
    _findings.push_back(Finding{t.file, 0, t.name, "", column, message});
}

// Compares in both directions: what the game needs must be in the content, and what is in the
// content must be known to the game.
void ContentLinter::checkSchema() {
    for (const auto& schema : GameSchema::tables()) {
        const ContentTable* t = table(schema.name);
        if (!t) {
            // There is no ContentTable to take the place from, so the file name is put together
            // from the schema, for example talk/talk.tsv for the table talk of the kind talk.
            _findings.push_back(Finding{schema.kind + "/" + schema.name + ".tsv", 0, schema.name,
                                        "", "", "the table is missing"});
            continue;
        }
        if (t->kind != schema.kind)
            addTable(*t, "", "the table belongs to the kind \"" + schema.kind + "\"");
        for (const auto& col : schema.columns) {
            // A missing column and a wrong type exclude each other, so one column gives at most
            // one finding here. Types are compared as text.
            int i = t->columnIndex(col.name);
            if (i < 0)
                addTable(*t, col.name,
                         "the column is missing (the game reads it as " + col.type + ")");
            else if (t->columns[i].type != col.type)
                addTable(*t, col.name,
                         "declared " + t->columns[i].type + ", the game needs " + col.type);
        }
    }
    for (const auto& t : _content.tables())
        if (!GameSchema::find(t.name))
            addTable(t, "", "the game reads no table of this name");
}

void ContentLinter::checkNames() {
    // What the game's import refuses in the names and the width of a table (the whole
    // table then keeps its old rows), judged by the import's own rules.
    for (const auto& t : _content.tables()) {
        if (!sqliteDAO::isPlainIdentifier(t.name))
            addTable(t, "",
                     "the game's import refuses the table name (letters, digits and _, "
                     "not starting with a digit)");
        // A table with exactly kMaxColumns columns still passes.
        if (t.columns.size() > static_cast<size_t>(ParseCenter::kMaxColumns))
            addTable(t, "",
                     std::to_string(t.columns.size()) + " columns: the game's import refuses " +
                         "tables of more than " + std::to_string(ParseCenter::kMaxColumns));
        for (const auto& col : t.columns) {
            // The keyword test comes second, so a name that already breaks the spelling rule is
            // reported once and not twice.
            if (!sqliteDAO::isPlainIdentifier(col.name))
                addTable(t, col.name,
                         "the game's import refuses the column name (letters, digits and _, "
                         "not starting with a digit)");
            else if (!sqliteDAO::isUsableColumnName(col.name))
                addTable(t, col.name,
                         "the game's import refuses the column name: it is an SQL keyword");
        }
    }
}

// Tests each cell against the declared type of its column; text columns pass unread. Cells are
// taken by position, which relies on each row having as many cells as the table has columns. The
// parsed numbers i and d are thrown away, as only success counts.
void ContentLinter::checkValues() {
    for (const auto& t : _content.tables()) {
        for (size_t r = 0; r < t.rows.size(); ++r) {
            for (size_t c = 0; c < t.columns.size(); ++c) {
                const auto& col = t.columns[c];
                const std::string& v = t.rows[r][c];
                int64_t i = 0;
                double d = 0;
                if (ContentTable::isIntegerType(col.type) && !NumberText::toInteger(v, i))
                    add(t, r, col.name, "\"" + v + "\" is not an integer");
                else if (col.type == ContentTable::kRealType && !NumberText::toReal(v, d))
                    add(t, r, col.name, "\"" + v + "\" is not a number");
            }
        }
    }
}

void ContentLinter::checkKeys() {
    for (const auto& t : _content.tables()) {
        // A table without columns has no key column to name in a finding.
        if (t.columns.empty())
            continue;
        std::map<std::string, int> seen;
        for (size_t r = 0; r < t.rows.size(); ++r) {
            int64_t k = 0;
            // Text that is no integer is skipped here, because checkValues() looks at it.
            if (NumberText::toInteger(t.key(r), k) && k < 0)
                add(t, r, t.columns[0].name, "keys are 0 or more");
            auto it = seen.find(t.key(r));
            if (it != seen.end())
                add(t, r, t.columns[0].name,
                    "duplicate key (first used on line " + std::to_string(it->second) + ")");
            else
                seen[t.key(r)] = t.line(r);
        }
    }
}

// Checks the texts that decide when an item, talk or story is available, then the versions and
// dates of the tables that steer downloads and events. The application ids are collected first
// because the unlock_appId cells refer to them.
void ContentLinter::checkConditions() {
    std::set<int64_t> appIds;
    if (const ContentTable* apps = table("application"))
        for (size_t r = 0; r < apps->rows.size(); ++r)
            appIds.insert(integer(*apps, r, "id"));

    for (const char* name : {"item", "talk", "talkTv", "story"}) {
        const ContentTable* t = table(name);
        if (!t)
            continue;
        for (size_t r = 0; r < t->rows.size(); ++r) {
            // The UnlockText checks return an empty string for good text, so an empty reason adds
            // nothing. Otherwise the finding quotes the cell in front of the reason.
            auto check = [&](const char* column, const std::string& why) {
                if (!why.empty())
                    add(*t, r, column, "\"" + t->cell(r, column) + "\": " + why);
            };
            check("unlock_SDate", UnlockText::checkDate(t->cell(r, "unlock_SDate")));
            check("unlock_EDate", UnlockText::checkDate(t->cell(r, "unlock_EDate")));
            check("unlock_STime", UnlockText::checkTime(t->cell(r, "unlock_STime")));
            check("unlock_ETime", UnlockText::checkTime(t->cell(r, "unlock_ETime")));
            check("unlock_DOW", UnlockText::checkDays(t->cell(r, "unlock_DOW")));
            check("ios_ver", UnlockText::checkVersion(t->cell(r, "ios_ver")));
            check("android_ver", UnlockText::checkVersion(t->cell(r, "android_ver")));
            // Looks at versions that are well formed but still have no effect. For "0.9" atoi
            // stops at the dot and gives 0, which is below 1, so it is reported. Unset cells are
            // meant to be no condition, and malformed ones were reported just above.
            for (const char* column : {"ios_ver", "android_ver"}) {
                const std::string& v = t->cell(r, column);
                if (!UnlockText::isUnset(v) && UnlockText::checkVersion(v).empty() &&
                    std::atoi(v.c_str()) < 1)
                    add(*t, r, column,
                        "\"" + v + "\" starts below 1, which the game reads as no condition");
            }
            std::vector<int64_t> ids;
            // One call does two jobs: it returns the complaint about the format and fills ids,
            // which are then looked up one by one. For "3,5" the applications 3 and 5 must both
            // exist.
            std::string why = UnlockText::checkIdList(t->cell(r, "unlock_appId"), ids);
            check("unlock_appId", why);
            for (int64_t id : ids)
                if (!appIds.count(id))
                    add(*t, r, "unlock_appId",
                        "no application row has the id " + std::to_string(id));
            for (const char* column : {"unlock_totalCarePoint", "unlock_totalCareCount"})
                if (integer(*t, r, column) < 0)
                    add(*t, r, column, "a threshold cannot be negative");
            int64_t from = 0, to = 0;
            if (UnlockText::fixedDate(t->cell(r, "unlock_SDate"), from) &&
                UnlockText::fixedDate(t->cell(r, "unlock_EDate"), to) && to < from)
                add(*t, r, "unlock_EDate", "the period ends before it starts");
        }
    }
    // The same rules apply here under other column names, so this table has its own loop.
    if (const ContentTable* t = table("eventInfo")) {
        for (size_t r = 0; r < t->rows.size(); ++r) {
            std::string why = UnlockText::checkDate(t->cell(r, "endDate"));
            if (!why.empty())
                add(*t, r, "endDate", "\"" + t->cell(r, "endDate") + "\": " + why);
            for (const char* column : {"iOSVersion", "androidVersion"}) {
                why = UnlockText::checkVersion(t->cell(r, column));
                if (!why.empty())
                    add(*t, r, column, "\"" + t->cell(r, column) + "\": " + why);
            }
        }
    }
    // Pairs each table with the column that holds its version. In base, 0 stands for every
    // version, so a text like "0.5", which atoi also reads as 0, would apply far more widely than
    // it looks. A plain "0" is the accepted way to write that.
    for (auto [name, column] :
         {std::pair<const char*, const char*>{"subMaster", "ver"}, {"base", "targetVer"}}) {
        const ContentTable* t = table(name);
        if (!t)
            continue;
        for (size_t r = 0; r < t->rows.size(); ++r) {
            const std::string& v = t->cell(r, column);
            std::string why = UnlockText::checkVersion(v);
            if (!why.empty())
                add(*t, r, column, "\"" + v + "\": " + why);
            else if (std::string(name) == "base" && v != "0" && std::atoi(v.c_str()) == 0)
                add(*t, r, column,
                    "\"" + v + "\" reads as 0 and applies to every version; write 0 for that");
        }
    }
}

void ContentLinter::checkScripts() {
    // Each kind couples a table of talks or stories with the table of its lines. Without either
    // half there is no script to follow, so the pair is skipped. The chara table goes along as a
    // pointer.
    for (const auto& kind : ScriptKind::all()) {
        const ContentTable* owner = table(kind.owner);
        const ContentTable* detail = table(kind.detail);
        if (!owner || !detail)
            continue;
        for (auto& f : ScriptLinter(kind, *owner, *detail, table("chara")).run())
            _findings.push_back(std::move(f));
    }
}

// Holds the number ranges of the tuning tables. The limits differ by column: some must be above 0,
// some may be 0, and some have an upper end as well.
void ContentLinter::checkTuning() {
    if (const ContentTable* t = table("stage")) {
        for (size_t r = 0; r < t->rows.size(); ++r) {
            for (const char* column :
                 {"talk_max", "talk_interval", "item_max", "careWordInterval_normal"})
                if (integer(*t, r, column) <= 0)
                    add(*t, r, column, "must be positive");
            // These intervals are real numbers, so being positive is not enough: 0.5 would leave
            // less than one whole second and is reported, while 1 passes.
            for (const char* column : {"item_Interval_normal", "item_Interval_BG"})
                if (real(*t, r, column) < 1)
                    add(*t, r, column, "must be at least 1 (the game counts whole seconds)");
            for (const char* column : {"tv_max", "unlockTotalCarePoint"})
                if (integer(*t, r, column) < 0)
                    add(*t, r, column, "cannot be negative");
        }
    }
    if (const ContentTable* t = table("setting")) {
        for (size_t r = 0; r < t->rows.size(); ++r) {
            for (const char* column : {"fever_time", "interstitial_ad_inerval_num"})
                if (integer(*t, r, column) <= 0)
                    add(*t, r, column, "must be positive");
            for (const char* column : {"fever_itemInterval", "fever_carePointRate"})
                if (real(*t, r, column) <= 0)
                    add(*t, r, column, "must be positive");
            // Two scales live side by side in this table. interstitial_ad_rate is a fraction from
            // 0 to 1, while the columns ending in _talk and _fever are percentages from 0 to 100.
            // A value of 50 is therefore wrong here and right in the next group.
            for (const char* column : {"interstitial_ad_rate", "volume_bgm", "volume_se"}) {
                double v = real(*t, r, column);
                if (v < 0 || v > 1)
                    add(*t, r, column, "must lie between 0 and 1");
            }
            for (const char* column : {"interstitial_ad_rate_talk", "interstitial_ad_rate_fever"}) {
                int64_t v = integer(*t, r, column);
                if (v < 0 || v > 100)
                    add(*t, r, column, "is a percentage (0 to 100)");
            }
            for (const char* column : {"interstitial_ad_inerval_sec", "infeed_wait_time",
                                       "infeed_interval", "event_fever", "reviewGrade"})
                if (integer(*t, r, column) < 0)
                    add(*t, r, column, "cannot be negative");
        }
    }
    if (const ContentTable* t = table("item")) {
        double normal = 0;
        for (size_t r = 0; r < t->rows.size(); ++r) {
            if (real(*t, r, "baseRate") < 0)
                add(*t, r, "baseRate", "cannot be negative");
            if (integer(*t, r, "baseCarePoint") < 0)
                add(*t, r, "baseCarePoint", "cannot be negative");
            // Adds up the rates of the rows with type 0 whose rarity contains no E. Single rates
            // of 0 are fine as long as the sum is positive: 0, 0 and 2 pass, while a list of event
            // items alone leaves 0.
            if (integer(*t, r, "type") == 0 && t->cell(r, "rarity").find('E') == std::string::npos)
                normal += real(*t, r, "baseRate");
        }
        if (normal <= 0)
            addTable(*t, "baseRate",
                     "the room items that are not event items need a positive total baseRate");
    }
    for (const char* name : {"talk", "talkTv"}) {
        const ContentTable* t = table(name);
        if (!t)
            continue;
        for (size_t r = 0; r < t->rows.size(); ++r) {
            if (real(*t, r, "rarity") < 0)
                add(*t, r, "rarity", "cannot be negative");
            if (integer(*t, r, "earnedCount") < 0)
                add(*t, r, "earnedCount", "cannot be negative");
        }
    }
}

// Checks the numbering that ties charas, stories and talks together. The chara ids are gathered
// first, since the story and talk checks below look them up.
void ContentLinter::checkCharasAndStories() {
    const ContentTable* charas = table("chara");
    const ContentTable* stories = table("story");
    std::set<int64_t> charaIds;
    if (charas) {
        // Pairs of id and row index are sorted by id, so the rows may stand in any order in the
        // file while each finding still points to its own row.
        std::vector<std::pair<int64_t, size_t>> order;
        for (size_t r = 0; r < charas->rows.size(); ++r) {
            order.emplace_back(integer(*charas, r, "charaId"), r);
            charaIds.insert(integer(*charas, r, "charaId"));
            for (const char* column : {"eventRatio", "listenerEventRatio"}) {
                double v = real(*charas, r, column);
                if (v < 0 || v > 100)
                    add(*charas, r, column, "is a percentage (0 to 100)");
            }
            for (const char* column :
                 {"folder_name", "plist_name", "image_sd", "image_BG", "image_talkBG"})
                if (UnlockText::isUnset(charas->cell(r, column)))
                    add(*charas, r, column, "every chara needs this picture");
        }
        std::sort(order.begin(), order.end());
        int64_t previous = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            size_t r = order[i].second;
            // After sorting, position i must hold the id i + 1. With ids 1, 2, 4 the third place
            // expects 3 and finds 4. A repeated id also shows up: in 1, 2, 2 the last one stands
            // where 3 belongs.
            if (order[i].first != static_cast<int64_t>(i) + 1)
                add(*charas, r, "charaId",
                    "chara ids run 1, 2, 3 ... without gaps (the next chara is id + 1)");
            int64_t counts = integer(*charas, r, "unlockCounts");
            // previous starts at 0, so the first chara needs at least 1. Equal counts are refused
            // as well.
            if (counts <= previous)
                add(*charas, r, "unlockCounts",
                    "unlockCounts is cumulative: it must be above the previous chara's (" +
                        std::to_string(previous) + ")");
            // Keeping the maximum means a dip does not lower the bar: with 10, 5, 8 both 5 and 8
            // are reported against 10.
            previous = std::max(previous, counts);
        }
        if (order.empty())
            addTable(*charas, "", "the game needs at least one chara");
    }
    if (!stories)
        return;
    std::map<std::pair<int64_t, int64_t>, size_t> byCharaStage;
    int resets = 0, cleared = 0;
    for (size_t r = 0; r < stories->rows.size(); ++r) {
        const std::string& type = stories->cell(r, "storyType");
        // The comparison gives 0 or 1, so these two lines count the rows of type Z and A.
        resets += type == "Z";
        cleared += type == "A";
        auto key = std::make_pair(integer(*stories, r, "charaId"), integer(*stories, r, "stageId"));
        // emplace() leaves an existing entry alone and reports false, so the first story of a pair
        // stays and each later one is named. Stories with a charaId of 0 or less belong to no
        // chara and never enter the map, so several of them may share a stage.
        if (key.first > 0 && !byCharaStage.emplace(key, r).second)
            add(*stories, r, "charaId",
                "another story has the same charaId and stageId (only the first plays)");
    }
    if (resets != 1)
        addTable(*stories, "storyType",
                 "exactly one reset story (\"Z\") is needed, found " + std::to_string(resets));
    if (cleared != 1)
        addTable(*stories, "storyType",
                 "exactly one all-cleared story (\"A\") is needed, found " +
                     std::to_string(cleared));
    // Relies on byCharaStage being complete, so it has to follow the loop over the stories.
    if (!byCharaStage.count({1, 1}))
        addTable(*stories, "stageId",
                 "a new game starts with the story of chara 1 in stage 1, which is missing");
    for (int64_t c : charaIds) {
        bool found = false;
        // The release story of chara c has the storyId c + 2, so chara 1 needs story 3 and chara 2
        // needs story 4. The loop does not stop at the first match, so each row with that storyId
        // is checked for its chara and stage.
        for (size_t r = 0; r < stories->rows.size(); ++r) {
            if (integer(*stories, r, "storyId") != c + 2)
                continue;
            found = true;
            if (integer(*stories, r, "charaId") != c)
                add(*stories, r, "charaId",
                    "story " + std::to_string(c + 2) + " belongs to chara " + std::to_string(c) +
                        " (storyId = charaId + 2)");
            if (integer(*stories, r, "stageId") != 3)
                add(*stories, r, "stageId", "a chara's release story plays in stage 3");
        }
        if (!found)
            addTable(*stories, "storyId",
                     "chara " + std::to_string(c) + " has no story " + std::to_string(c + 2) +
                         " (storyId = charaId + 2)");
    }
    for (size_t r = 0; r < stories->rows.size(); ++r) {
        int64_t c = integer(*stories, r, "charaId");
        // A charaId of 0 means that the story has no chara, so it is not looked up.
        if (c > 0 && !charaIds.count(c))
            add(*stories, r, "charaId", "no chara has this id");
    }
    for (const char* name : {"talk", "talkTv"}) {
        const ContentTable* t = table(name);
        if (!t)
            continue;
        bool firstChara = false;
        for (size_t r = 0; r < t->rows.size(); ++r) {
            if (!charaIds.count(integer(*t, r, "charaId")))
                add(*t, r, "charaId", "no chara has this id");
            if (integer(*t, r, "stageId") != 3)
                add(*t, r, "stageId", "talks are drawn from stage 3 only; this one never plays");
            // A single talk has to meet these conditions together; they cannot be shared out over
            // several rows. The rarity must be above 0, so a talk with rarity 0 does not count
            // even when it has no conditions.
            bool open =
                integer(*t, r, "charaId") == 1 && integer(*t, r, "unlock_totalCarePoint") == 0 &&
                integer(*t, r, "unlock_totalCareCount") == 0 &&
                UnlockText::isUnset(t->cell(r, "unlock_SDate")) &&
                UnlockText::isUnset(t->cell(r, "unlock_EDate")) &&
                UnlockText::isUnset(t->cell(r, "unlock_DOW")) &&
                UnlockText::isUnset(t->cell(r, "unlock_appId")) && real(*t, r, "rarity") > 0;
            firstChara = firstChara || open;
        }
        if (!firstChara)
            addTable(*t, "charaId",
                     "chara 1 needs a talk without conditions (the first session plays one)");
    }
}

// In both grade tables the order of the rows carries meaning, so each row is compared with one
// before it and nothing is sorted first.
void ContentLinter::checkGrades() {
    if (const ContentTable* t = table("rankGrade")) {
        for (size_t r = 0; r < t->rows.size(); ++r) {
            if (integer(*t, r, "rank") <= 0)
                add(*t, r, "rank", "a ranking position is 1 or more");
            // Ranks must fall strictly: 1000, 100, 10 passes, while a second 100 is reported. The
            // test on r keeps the first row from reading a row before it.
            if (r > 0 && integer(*t, r, "rank") >= integer(*t, r - 1, "rank"))
                add(*t, r, "rank",
                    "rank thresholds run from the largest to the smallest (the top grade last)");
        }
        if (t->rows.empty())
            addTable(*t, "", "the game needs at least one rank grade");
    }
    if (const ContentTable* t = table("itemGrade")) {
        // Remembers the last count for each type separately, so rows of the two kinds may be mixed
        // in the file.
        std::map<int64_t, int64_t> lastCount;
        for (size_t r = 0; r < t->rows.size(); ++r) {
            int64_t type = integer(*t, r, "type");
            int64_t count = integer(*t, r, "count");
            if (type != 0 && type != 1)
                add(*t, r, "type", "honor kinds are 0 (items) and 1 (talks)");
            auto it = lastCount.find(type);
            if (it == lastCount.end() && count > 1)
                add(*t, r, "count",
                    "the first honor of a kind starts at 1 or less (lower counts would get the "
                    "last title)");
            if (it != lastCount.end() && count <= it->second)
                add(*t, r, "count", "counts of one kind rise from row to row");
            // The count is stored even when it was just reported, so a row is measured against its
            // direct predecessor of the same kind. With 1, 10, 5, 7 the 5 is reported and the 7
            // passes, unlike unlockCounts, where the highest value stays the bar.
            lastCount[type] = count;
        }
        for (int64_t type : {0, 1})
            if (!lastCount.count(type))
                addTable(*t, "type", "no honor of kind " + std::to_string(type));
    }
}

// Checks rows that the game asks for by a fixed id, then the tables where at least one row has to
// serve a certain purpose.
void ContentLinter::checkSingleRows() {
    struct Needed {
        const char* table;
        const char* column;
        int64_t id;
        const char* why;
    };
    // The column is listed with the id because these tables name their id differently. A new fixed
    // id in the game needs a new entry here, with the reason that is shown in the finding.
    const Needed needed[] = {
        {"setting", "settingId", 1, "the game reads the setting row 1"},
        {"stage", "stageId", 1, "a new player starts in stage 1"},
        {"stage", "stageId", 2, "the tutorial plays in stage 2"},
        {"stage", "stageId", 3, "the game is played in stage 3"},
        {"imobileId", "id", 2, "the game reads the ad id row 2"},
        {"eventInfo", "id", 1, "the game reads the event info row 1"},
    };
    for (const auto& n : needed) {
        const ContentTable* t = table(n.table);
        if (!t)
            continue;
        bool found = false;
        // Ids are compared as numbers, and one matching row is enough.
        for (size_t r = 0; r < t->rows.size(); ++r)
            found = found || integer(*t, r, n.column) == n.id;
        if (!found)
            addTable(*t, n.column,
                     std::string("row ") + std::to_string(n.id) + " is missing: " + n.why);
    }
    if (const ContentTable* t = table("bannerRandomImage")) {
        std::set<int64_t> ids;
        for (size_t r = 0; r < t->rows.size(); ++r) {
            ids.insert(integer(*t, r, "id"));
            std::string png;
            // The text must decode and give some bytes before the content is judged, so a cell
            // gets one of the two complaints, not both. The PNG test compares the first 8 bytes
            // with the file signature; the explicit length 8 keeps shorter data from passing.
            if (!engine::Base64::decode(t->cell(r, "image"), png) || png.empty())
                add(*t, r, "image", "the picture is not Base64 text");
            else if (png.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0)
                add(*t, r, "image", "the picture is not a PNG");
            if (!isHttpAddress(t->cell(r, "url")))
                add(*t, r, "url", "the banner opens an http(s) address");
        }
        // Looking for each number from 1 to the row count also catches repeated and too large ids,
        // since each of them leaves a gap: three rows with 1, 2, 4 lack 3.
        for (int64_t id = 1; id <= static_cast<int64_t>(t->rows.size()); ++id)
            if (!ids.count(id))
                addTable(*t, "id",
                         "banner ids run 1 to the row count (the game picks one by id); " +
                             std::to_string(id) + " is missing");
    }
    // atoi gives 0 for the plain "0" that marks a row for every version. Without such a row some
    // game versions could find none that applies.
    if (const ContentTable* t = table("base")) {
        bool everyVersion = false;
        for (size_t r = 0; r < t->rows.size(); ++r)
            everyVersion = everyVersion || std::atoi(t->cell(r, "targetVer").c_str()) == 0;
        if (!everyVersion)
            addTable(*t, "targetVer", "no row applies to every version (targetVer 0)");
    }
    if (const ContentTable* t = table("subMaster")) {
        std::map<std::string, int> names;
        for (size_t r = 0; r < t->rows.size(); ++r) {
            const std::string& name = t->cell(r, "name");
            // Counting before the comparison makes the first row pass and reports the second and
            // each further one.
            if (++names[name] > 1)
                add(*t, r, "name", "the master \"" + name + "\" is listed twice");
            if (integer(*t, r, "masterVer") < 1)
                add(*t, r, "masterVer", "versions start at 1 (0 is never downloaded)");
        }
        // The base master is left out because it is not expected in this list; each other kind
        // needs a row.
        for (const auto& kind : MasterKinds::all())
            if (kind.type != kMasterType::base && !names.count(kind.name))
                addTable(*t, "name", std::string("no row for the master \"") + kind.name + "\"");
    }
    if (const ContentTable* t = table("item")) {
        bool open = false;
        // One row must meet the whole condition by itself. Once it is found, the || leaves the
        // remaining rows unread.
        for (size_t r = 0; r < t->rows.size(); ++r)
            open = open ||
                   (integer(*t, r, "type") == 0 && integer(*t, r, "unlock_totalCarePoint") == 0 &&
                    integer(*t, r, "unlock_totalCareCount") == 0 &&
                    UnlockText::isUnset(t->cell(r, "unlock_SDate")) &&
                    UnlockText::isUnset(t->cell(r, "unlock_DOW")) &&
                    UnlockText::isUnset(t->cell(r, "unlock_appId")) && real(*t, r, "baseRate") > 0);
        if (!open)
            addTable(*t, "", "no room item is available from the start (the tutorial places some)");
    }
}

// Checks the texts shown to the player: that each one exists, is not empty and refers to an item,
// chara or stage that exists.
void ContentLinter::checkWords() {
    const ContentTable* items = table("item");
    if (const ContentTable* t = table("word_message")) {
        std::map<int64_t, size_t> byId;
        for (size_t r = 0; r < t->rows.size(); ++r)
            byId[integer(*t, r, "id")] = r;
        // The game counts messages from 0 but the rows count from 1, so message 0 is row 1 and
        // message 33 is row 34. The finding gives both numbers. A new message in the game needs a
        // higher end here.
        for (int64_t word = 0; word <= 33; ++word) {
            auto it = byId.find(word + 1);
            if (it == byId.end())
                addTable(*t, "id",
                         "message " + std::to_string(word) + " (row id " +
                             std::to_string(word + 1) + ") is missing");
            else if (t->cell(it->second, "message").empty())
                add(*t, it->second, "message", "the message is empty");
        }
        // Messages the game opens in the browser.
        for (int64_t word : {15, 23, 24, 26}) {
            // The same shift applies: message 15 stands in row 16. A missing row was already
            // reported by the loop above.
            auto it = byId.find(word + 1);
            if (it != byId.end() && !isHttpAddress(t->cell(it->second, "message")))
                add(*t, it->second, "message",
                    "message " + std::to_string(word) +
                        " is opened in the browser: it must be an http(s) address");
        }
    }
    // Items and names must match in both directions. Keys are compared as text, and a row counts
    // as a name for its key even if the name cell is empty, which has its own finding.
    if (const ContentTable* t = table("word_item"); t && items) {
        std::set<std::string> named;
        std::set<std::string> itemIds;
        for (size_t r = 0; r < items->rows.size(); ++r)
            itemIds.insert(items->key(r));
        for (size_t r = 0; r < t->rows.size(); ++r) {
            named.insert(t->key(r));
            if (!itemIds.count(t->key(r)))
                add(*t, r, "itemId", "no item has this id");
            if (t->cell(r, "name").empty())
                add(*t, r, "name", "the item has no name");
        }
        for (size_t r = 0; r < items->rows.size(); ++r)
            if (!named.count(items->key(r)))
                add(*items, r, "itemId", "the item has no row in word_item (no name in the album)");
    }
    const ContentTable* charas = table("chara");
    const ContentTable* stages = table("stage");
    // Starts with 0 because a line with stageId 0 is spoken in every stage and needs no stage row.
    std::set<int64_t> stageIds{0};
    if (stages)
        for (size_t r = 0; r < stages->rows.size(); ++r)
            stageIds.insert(integer(*stages, r, "stageId"));
    for (const char* name : {"word_chara_word_tap", "word_chara_word_care"}) {
        const ContentTable* t = table(name);
        if (!t || !charas)
            continue;
        std::set<int64_t> spoken;
        std::set<int64_t> charaIds;
        for (size_t r = 0; r < charas->rows.size(); ++r)
            charaIds.insert(integer(*charas, r, "charaId"));
        for (size_t r = 0; r < t->rows.size(); ++r) {
            int64_t c = integer(*t, r, "charaId"), s = integer(*t, r, "stageId");
            if (!charaIds.count(c))
                add(*t, r, "charaId", "no chara has this id");
            if (!stageIds.count(s))
                add(*t, r, "stageId", "no stage has this id (0 means every stage)");
            if (t->cell(r, "word").empty())
                add(*t, r, "word", "the line is empty");
            // A line for every stage covers stage 3 too. A chara whose lines are all for stage 1
            // or 2 stays out of this set and is reported below.
            if (s == 0 || s == 3)
                spoken.insert(c);
        }
        for (int64_t c : charaIds)
            if (!spoken.count(c))
                addTable(*t, "charaId", "chara " + std::to_string(c) + " has no line for stage 3");
    }
}

// Compares the paths the content names with the list in ASSETS.txt, in both directions. It works
// on names alone and opens no asset.
void ContentLinter::checkAssetList() {
    namespace fs = std::filesystem;
    const std::string listFile = "ASSETS.txt";
    fs::path path = fs::path(_content.dir()) / listFile;
    std::ifstream in(path);
    // The list is optional: without the file there is nothing to compare and nothing is reported.
    if (!in)
        return;
    std::set<std::string> listed;
    std::string line;
    int lineNo = 0;
    std::map<std::string, int> lineOf;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the carriage return of a CRLF file in place, and with it no line would
        // equal a path.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        listed.insert(line);
        // Keeps the line number for the reverse check; a path listed twice keeps its last line.
        lineOf[line] = lineNo;
    }
    auto refs = AssetCatalog::collect(_content);
    std::set<std::string> named;
    for (const auto& ref : refs) {
        // The insert has to come first in this condition, because the loop below needs the listed
        // paths in `named` as well. Its result also limits the report to the first cell that names
        // a path, however many others share it.
        if (named.insert(ref.path).second && !listed.count(ref.path)) {
            Finding f = ref.where;
            f.message = "names " + ref.path + ", which " + listFile + " does not list";
            _findings.push_back(f);
        }
    }
    // The place of these findings is the line in ASSETS.txt, so table, key and column stay empty.
    for (const auto& p : listed)
        if (!named.count(p))
            _findings.push_back(
                Finding{listFile, lineOf[p], "", "", "", p + " is listed but no content names it"});
}

// Looks for each named file on disk and opens those layouts whose rule demands nodes or
// animations.
void ContentLinter::checkAssetFiles(const std::string& assetsDir) {
    namespace fs = std::filesystem;
    std::set<std::string> checkedLayouts;
    for (const auto& ref : AssetCatalog::collect(_content)) {
        std::error_code ec;
        const fs::path file = fs::path(assetsDir) / ref.path;
        Finding f = ref.where;
        // The error_code form does not throw, so a path that cannot be examined counts as missing.
        // This is reported for each cell that names the file, not once per path.
        if (!fs::is_regular_file(file, ec)) {
            f.message = "the asset " + ref.path + " does not exist in " + assetsDir;
            _findings.push_back(f);
            continue;
        }
        // Pictures and sounds have no demands and are done here. A layout named by several cells
        // is read once, and its findings carry the first of those cells.
        if ((ref.nodes.empty() && ref.animations.empty()) ||
            !checkedLayouts.insert(ref.path).second)
            continue;
        // A layout the game builds on must have what the game looks for in it.
        std::set<std::string> nodes, animations;
        std::string error;
        if (!readLayoutNames(file.string(), nodes, animations, error)) {
            f.message = "the layout " + ref.path + " cannot be read: " + error;
            _findings.push_back(f);
            continue;
        }
        // Lacking names are gathered first so that one finding lists them together, with at most
        // one finding for nodes and one for animations.
        std::vector<std::string> lackingNodes, lackingAnimations;
        for (const auto& n : ref.nodes)
            if (!nodes.count(n))
                lackingNodes.push_back(n);
        for (const auto& a : ref.animations)
            if (!animations.count(a))
                lackingAnimations.push_back(a);
        if (!lackingNodes.empty()) {
            // push_back stores a copy, so f can be given a new message for the animations
            // afterwards.
            f.message = "the layout " + ref.path + " has no node " + joined(lackingNodes);
            _findings.push_back(f);
        }
        if (!lackingAnimations.empty()) {
            f.message = "the layout " + ref.path + " has no animation " + joined(lackingAnimations);
            _findings.push_back(f);
        }
    }
}

} // namespace moravi::master
