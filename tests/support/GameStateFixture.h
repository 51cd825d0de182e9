/*
 * Turns a plain set of tuning values into a master document, imports it beside the player tables
 * and hands back the loaded game state. The values flow one way: Tuning is rendered to text by
 * settingsDocument, loadGame imports that text and GameData reads the result, so a field changed
 * after loading has no effect until the document is built and imported again. The test class adds
 * a temporary directory, a fixed clock and recorded platform calls, and its SetUp must run before
 * load. The free functions serve other fixtures too, which supply their own directory and platform
 * handlers.
 */
#pragma once
// A game state over a fresh database: the player tables created as at launch, a small
// settings master imported through the game's importer, and GameData loaded on top.
// The singletons start fresh in every test (the test binaries reset them after each).
#include "Data/DatabaseSetup.h"
#include "Data/GameData.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "MasterFixture.h"

#include <engine/Clock.h>
#include <engine/JniHelper.h>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <vector>

namespace game_fixture {

using master_fixture::Column;
using master_fixture::kInt;
using master_fixture::kKey;
using master_fixture::kReal;
using master_fixture::kText;

// Platform handlers are registered under class name, method name and signature together, so this
// text has to equal the class name the game passes in its calls.
inline const char* const kActivity = "jp/co/brisvane/quirma/AppActivity";

/// Tuning of the fixture's settings master; tests change fields before load().
struct Tuning {
    // stage 1
    int talkMax = 5, talkInterval = 600, tvMax = 3, itemMax = 5;
    double itemIntervalNormal = 30, itemIntervalBG = 60;
    int careWordInterval = 3;
    // setting 1
    double feverRate = 2.0;
    int eventFever = 0;
    double interstitialRate = 0.5;
    int interstitialSec = 120, interstitialNum = 10, reviewGrade = 1;
    // charas: cumulative unlockCounts, listenerEventRatio
    std::vector<std::pair<long long, double>> charas = {{100, 20}, {250, 20}, {500, 20}};
    /// the charas' albumOrder in the same order (empty: 1, 2, 3 ...)
    std::vector<int> charaAlbumOrder;
    /// item rows: itemId, type, rarity, baseCarePoint, baseRate, unlock_totalCarePoint
    struct Item {
        int id;
        int type;
        std::string rarity;
        long long baseCarePoint;
        double baseRate;
        // Compared with the player's total care points: 0 makes the item available from the start,
        // while a huge value such as 1000000 keeps it out of every draw.
        long long unlockCarePoint = 0;
        std::string sDate = "0", sTime = "0", eDate = "0", eTime = "0";
        int albumOrder = -1; // -1: the item id
        bool isAlbum = true;
        std::string image = "item.png"; // the item's layout in the room
    };
    // Ids, rarities and rates differ on purpose: two "N" items share a rate of 50 each, and the
    // single "E" item has 100 to itself.
    std::vector<Item> items = {{1, 0, "N", 3, 50}, {2, 0, "N", 5, 50}, {3, 0, "E", 10, 100}};
    /// rank grades in stored order: thresholds from the largest to the smallest
    std::vector<int> ranks = {1000, 100, 10, 1};
    /// item and talk honor grades in stored order: type, count, title
    struct Grade {
        int type;
        int count;
        std::string title;
    };
    std::vector<Grade> grades = {{0, 1, "はじめて"}, {1, 1, "おしゃべり"}, {0, 10, "あつめ上手"}};
};

// Nothing is escaped, so the text must not contain a double quote, which would end the value
// early. Tests also search the finished document for such quoted names to swap images.
inline std::string q(const std::string& s) {
    return "\"" + s + "\"";
}
// Fixed notation with six decimals, so 0.5 becomes 0.500000 and no exponent can appear; anything
// finer than a millionth is rounded away.
inline std::string num(double v) {
    return engine::stringFormat("%.6f", v);
}

// Cells are matched to columns by position alone and arrive already encoded: numbers bare, text
// through q(). A new column therefore needs its cell at the same place in every row of that table.
inline std::string settingsDocument(const Tuning& t) {
    using master_fixture::table;
    std::vector<std::string> tables;
    // A single row with id 1. Values that no Tuning field feeds are fixed here, among them a fever
    // of 30 and a fever item interval of 0.5.
    tables.push_back(table(
        "setting",
        {{"settingId", kKey},
         {"fever_time", kInt},
         {"fever_carePointRate", kReal},
         {"fever_itemInterval", kReal},
         {"event_fever", kInt},
         {"interstitial_ad_rate", kReal},
         {"interstitial_ad_rate_talk", kInt},
         {"interstitial_ad_rate_fever", kInt},
         {"interstitial_ad_inerval_sec", kInt},
         {"interstitial_ad_inerval_num", kInt},
         {"volume_bgm", kReal},
         {"volume_se", kReal},
         {"enable_wall", kInt},
         {"infeed_wait_time", kInt},
         {"infeed_interval", kInt},
         {"reviewGrade", kInt}},
        {{"1", "30", num(t.feverRate), "0.5", std::to_string(t.eventFever), num(t.interstitialRate),
          "30", "30", std::to_string(t.interstitialSec), std::to_string(t.interstitialNum), "0.8",
          "0.7", "1", "10", "60", std::to_string(t.reviewGrade)}}));
    // Only stage 1 exists, with an unlock threshold of 0, so it is open to a player without any
    // care points.
    tables.push_back(
        table("stage",
              {{"stageId", kKey},
               {"unlockTotalCarePoint", kInt},
               {"talk_max", kInt},
               {"talk_interval", kInt},
               {"tv_max", kInt},
               {"item_max", kInt},
               {"item_Interval_normal", kReal},
               {"item_Interval_BG", kReal},
               {"careWordInterval_normal", kInt}},
              {{"1", "0", std::to_string(t.talkMax), std::to_string(t.talkInterval),
                std::to_string(t.tvMax), std::to_string(t.itemMax), num(t.itemIntervalNormal),
                num(t.itemIntervalBG), std::to_string(t.careWordInterval)}}));
    std::vector<std::vector<std::string>> charaRows;
    // Ids and folder names come from the position, so the first entry is id 1 with folder chara01.
    // Album order falls back row by row: with charaAlbumOrder {3}, the first chara gets 3 and the
    // second still gets its own id, 2.
    for (size_t i = 0; i < t.charas.size(); ++i)
        charaRows.push_back({std::to_string(i + 1), std::to_string(t.charas[i].first),
                             q("chara0" + std::to_string(i + 1)), q("p.plist"), q("sd.png"),
                             q("off.png"), q("bg.jpg"), q("talk.jpg"), q("se_tap.mp3"),
                             q("se_item_a.mp3"),
                             std::to_string(i < t.charaAlbumOrder.size() ? t.charaAlbumOrder[i]
                                                                         : static_cast<int>(i + 1)),
                             "0", num(t.charas[i].second)});
    tables.push_back(table("chara",
                           {{"charaId", kKey},
                            {"unlockCounts", kInt},
                            {"folder_name", kText},
                            {"plist_name", kText},
                            {"image_sd", kText},
                            {"image_off", kText},
                            {"image_BG", kText},
                            {"image_talkBG", kText},
                            {"tap_se", kText},
                            {"landing_se", kText},
                            {"albumOrder", kInt},
                            {"eventRatio", kReal},
                            {"listenerEventRatio", kReal}},
                           charaRows));
    std::vector<std::vector<std::string>> itemRows;
    // The four limits are written as both times and then both dates, unlike the order in Item. All
    // are text, so a swapped pair would import without complaint. A negative albumOrder is
    // replaced by the id, but 0 is kept as a real value.
    for (const auto& it : t.items)
        itemRows.push_back({std::to_string(it.id), std::to_string(it.type), it.isAlbum ? "1" : "0",
                            std::to_string(it.baseCarePoint), q(it.rarity), num(it.baseRate),
                            std::to_string(it.albumOrder < 0 ? it.id : it.albumOrder),
                            std::to_string(it.unlockCarePoint), "0", q(it.sTime), q(it.eTime),
                            q(it.sDate), q(it.eDate), q("0"), q("0"), q(it.image), q("thumb.png"),
                            q(""), q("")});
    tables.push_back(table("item",
                           {{"itemId", kKey},
                            {"type", kInt},
                            {"isAlbum", kInt},
                            {"baseCarePoint", kInt},
                            {"rarity", kText},
                            {"baseRate", kReal},
                            {"albumOrder", kInt},
                            {"unlock_totalCarePoint", kInt},
                            {"unlock_totalCareCount", kInt},
                            {"unlock_STime", kText},
                            {"unlock_ETime", kText},
                            {"unlock_SDate", kText},
                            {"unlock_EDate", kText},
                            {"unlock_DOW", kText},
                            {"unlock_appId", kText},
                            {"image", kText},
                            {"thumbnail", kText},
                            {"ios_ver", kText},
                            {"android_ver", kText}},
                           itemRows));
    std::vector<std::vector<std::string>> rankRows;
    // The id is the position, not the threshold: with the defaults, 1000 gets id 1 and "grade1",
    // and 1 gets id 4 and "grade4". Reordering ranks thus renames the grades.
    for (size_t i = 0; i < t.ranks.size(); ++i)
        rankRows.push_back({std::to_string(i + 1), std::to_string(t.ranks[i]),
                            q("grade" + std::to_string(i + 1)), q("trophy.png"), q("light.png"),
                            q("")});
    tables.push_back(table("rankGrade",
                           {{"id", kKey},
                            {"rank", kInt},
                            {"title", kText},
                            {"image", kText},
                            {"light", kText},
                            {"description", kText}},
                           rankRows));
    std::vector<std::vector<std::string>> gradeRows;
    // Both types share one run of ids, so in the defaults type 0 owns ids 1 and 3 and type 1 owns
    // id 2.
    for (size_t i = 0; i < t.grades.size(); ++i)
        gradeRows.push_back({std::to_string(i + 1), std::to_string(t.grades[i].type),
                             std::to_string(t.grades[i].count), q(t.grades[i].title)});
    tables.push_back(table(
        "itemGrade", {{"id", kKey}, {"type", kInt}, {"count", kInt}, {"title", kText}}, gradeRows));
    // Each value combines a letter for its column with the number of its row, so an assertion on
    // "f2" proves both the row and the column that were read.
    tables.push_back(table("imobileId",
                           {{"id", kKey},
                            {"mediaId", kText},
                            {"interstitialSpotId", kText},
                            {"feverInterstitialSpotId", kText},
                            {"bannerSpotId", kText},
                            {"nativeSpotId", kText}},
                           {{"1", q("m1"), q("i1"), q("f1"), q("b1"), q("n1")},
                            {"2", q("m2"), q("i2"), q("f2"), q("b2"), q("n2")}}));
    // The end date lies years beyond the fixture's default clock, so the event is still running
    // unless a test moves the time past it.
    tables.push_back(table("eventInfo",
                           {{"id", kKey},
                            {"title", kText},
                            {"description", kText},
                            {"endDate", kText},
                            {"iOSVersion", kText},
                            {"androidVersion", kText}},
                           {{"1", q("春のイベント"), q("説明"), q("2030/04/30"), q(""), q("")}}));
    // Both urls name the local machine, so following one never reaches an outside host.
    tables.push_back(table(
        "bannerRandomImage", {{"id", kKey}, {"image", kText}, {"url", kText}},
        {{"1", q("aaaa"), q("http://127.0.0.1/a")}, {"2", q("bbbb"), q("http://127.0.0.1/b")}}));
    return master_fixture::document(tables);
}

/// Sets the local time zone of the process (tests of calendar rules run under several).
inline void setTimeZone(const char* tz) {
    // The 1 overwrites a zone that is already set. The change belongs to the process and is not
    // undone here, so it carries over to later tests.
    setenv("TZ", tz, 1);
    // Makes the C library take up the new TZ value at once; conversions that do not reread it
    // themselves would otherwise keep the old zone.
    tzset();
}

/// Epoch seconds of a local calendar time.
inline long localTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm tm {};
    // struct tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // Lets mktime decide whether daylight saving applies on that day; a 0 here would put summer
    // times an hour off in zones that have it.
    tm.tm_isdst = -1;
    // The result depends on the zone in force now, so call setTimeZone first. Out-of-range parts
    // are carried over: day 32 of January becomes 1 February.
    return static_cast<long>(mktime(&tm));
}

/// Creates the player tables as at launch, imports the fixture's settings master and loads
/// the game state (the writable directory must be set already).
inline GameData* loadGame(const Tuning& tuning, int tutorialPhase) {
    DatabaseSetup::initSqlite();
    // Comes after the tables exist and before the game state loads, so the phase is there to be
    // read. Phase 0 writes nothing and leaves the row as table creation made it.
    if (tutorialPhase)
        PlayerDAO::getInstance()->updateData("tutorialPhase", std::to_string(tutorialPhase));
    // The master goes into the same database file as the player tables, so one temporary directory
    // holds a test's entire state.
    const std::string dbPath = PlayerDAO::getInstance()->getDBPath();
    master_fixture::importDocument(kMasterType::setting, settingsDocument(tuning), dbPath);
    // Fetched only now because the app version is read when the object is made; the handler for it
    // must be registered by then. The caller gets the shared instance and must not delete it.
    GameData* g = GameData::getInstance();
    g->setReady(true);
    g->init();
    return g;
}

class GameStateTest : public ::testing::Test {
protected:
    // Stops short of loading, which leaves each test free to change tuning, appVersion or the
    // clock before it calls load().
    void SetUp() override {
        engine::FileUtils::getInstance()->setWritablePath(dir.path());
        engine::Clock::getInstance()->setEpochSeconds(start);
        // Captures the fixture and reads appVersion at the time of the call, so a test may change
        // the version after SetUp. The handler is usable only while the fixture lives.
        engine::JniHelper::registerStaticMethod(
            kActivity, "getVerString", "()Ljava/lang/String;",
            [this](const engine::JniHelper::Args&) { return engine::Value(appVersion); });
        engine::JniHelper::registerStaticMethod(
            kActivity, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
            [this](const engine::JniHelper::Args& args) {
                // Events may be sent from a thread other than the test's; a test that reads the
                // list while such work is running needs this lock as well.
                std::lock_guard<std::mutex> lock(eventsMutex);
                std::string line;
                // Only string arguments are kept, joined by a bar: "a", "b", "c" is recorded as
                // "a|b|c". Leading empty arguments leave no bar, so "", "b" gives just "b".
                for (const auto& a : args)
                    if (auto* s = std::get_if<std::string>(&a))
                        line += (line.empty() ? "" : "|") + *s;
                events.push_back(line);
                return engine::Value();
            });
    }

    /// Creates the player tables, imports the settings master and loads the game state.
    GameData* load(int tutorialPhase = 5) { return loadGame(tuning, tutorialPhase); }

    // Sets an absolute time and may go backwards, whereas advance() moves on from the current one:
    // after setNow(start), advance(60) gives start + 60.
    void setNow(long t) { engine::Clock::getInstance()->setEpochSeconds(t); }
    void advance(long seconds) { engine::Clock::getInstance()->jump(static_cast<double>(seconds)); }

    // Declared first so that it is destroyed last, after the other members of this class.
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    Tuning tuning;
    std::string appVersion = "1.2.0";
    // A fixed moment rather than the real time, so time-based results repeat from run to run.
    // SetUp copies it to the clock; changing it later needs setNow().
    long start = 1700000000;
    std::mutex eventsMutex;
    std::vector<std::string> events;
};

} // namespace game_fixture
