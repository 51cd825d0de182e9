/*
 * Gathers the state of the running game into one JSON value, reads single values out of such a
 * value by path, and writes single columns and flags back into the game. In-memory entities are
 * first turned into the text rows the DAOs work with, and a row becomes JSON by the column types
 * its table declares, so the live and the saved form of a row can be compared key by key. Writing
 * goes the opposite way: one column of the text row is replaced and the whole row is converted
 * back to an entity. The path lookup works on the JSON alone and touches no game state.
 */
#include "StateDump.h"

#include "BuiltInServer.h"
#include "DesktopActivity.h"
#include "MessageBoxDialog.h"
#include "SceneQuery.h"

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "Element/Talk/PopupResult.h"
#include "Element/Talk/TalkBase.h"
#include "Element/Talk/TalkWindow.h"
#include "ScenarioScript.h"
#include "Scene/AlbumScene.h"
#include "Scene/SceneFactory.h"
#include "Scene/SceneVane.h"
#include "Scene/StoryScene.h"
#include "Scene/TalkScene.h"

#include <engine/Label.h>

#include <engine/Clock.h>
#include <engine/Scene.h>
#include <engine/UserDefault.h>

#include <algorithm>
#include <cstdlib>

namespace {

using engine::JsonArray;
using engine::JsonObject;
using engine::JsonValue;

// The parameter is a long long, so a bool arrives as 1 or 0 and comes out as "1" or "0".
std::string text(long long v) {
    return std::to_string(v);
}

// The keys have to match the table's column names: rowJson finds a column's type by this name, and
// setColumn hands the changed map to PlayerDAO::convertToEntity. The keys also decide which player
// columns setColumn accepts. The mainSceneItems text does not come from the entity but is
// serialized from MainSceneItemData at the time of the call.
sqliteDAO::Row playerRow(const PlayerEntity& e) {
    return {
        {"id", text(e.id)},
        {"charaId", text(e.charaId)},
        {"nextCharaId", text(e.nextCharaId)},
        {"stageId", text(e.stageId)},
        {"nextAddItemTime", text(e.nextAddItemTime)},
        {"carePoint", text(e.carePoint)},
        {"totalCarePoint", text(e.totalCarePoint)},
        {"lastRank", text(e.lastRank)},
        {"talkCount", text(e.talkCount)},
        {"tvCount", text(e.tvCount)},
        {"careCount", text(e.careCount)},
        {"totalCareCount", text(e.totalCareCount)},
        {"app_ver", e.app_ver},
        {"old_app_ver", e.old_app_ver},
        {"firstPlayedAt", text(e.firstPlayedAt)},
        {"lastPlayedAt", text(e.lastPlayedAt)},
        {"tutorialPhase", text(e.tutorialPhase)},
        {"foxFlg", text(e.foxFlg)},
        {"talkRecoverAt", text(e.talkRecoverAt)},
        {"tvRecoverAt", text(e.tvRecoverAt)},
        {"lastAdDisplayedAt", text(e.lastAdDisplayedAt)},
        {"isDailyShared", text(e.isDailyShared)},
        {"dailyShareRecoverAt", text(e.dailyShareRecoverAt)},
        {"eventFeverVer", text(e.eventFeverVer)},
        {"isReview", text(e.isReview)},
        {"notReview", text(e.notReview)},
        {"mainSceneItems", MainSceneItemData::getInstance()->serializeMainSceneItemList()},
    };
}

// Serves both the dump and setColumn, as playerRow does, so a column left out here can neither be
// shown nor set.
sqliteDAO::Row settingRow(const PlayerSettingEntity& e) {
    return {
        {"id", text(e.id)},
        {"bgm", text(e.bgm)},
        {"se", text(e.se)},
        {"voice", text(e.voice)},
        {"noticeTalkCout", text(e.noticeTalkCout)},
        {"noticeTvCount", text(e.noticeTvCount)},
    };
}

// A row as the table declares it: text columns as strings, the others as numbers.
JsonValue rowJson(const sqliteDAO::Row& row, const sqliteDAO& table) {
    JsonObject o;
    const auto& names = table.getColumnNames();
    const auto& types = table.getColumnTypes();
    for (const auto& [column, value] : row) {
        // Names and types are parallel lists: the position of the name is the index of its type.
        // For an unknown column the position equals names.size(), which the checks below catch
        // before the type is read.
        auto at = std::find(names.begin(), names.end(), column);
        const size_t i = static_cast<size_t>(at - names.begin());
        // Searching backwards from position 0 makes this a test for the beginning of the type, so
        // a declaration such as "TEXT NOT NULL" counts as text too. A column the table does not
        // list is treated as a number.
        const bool isText = at != names.end() && i < types.size() && types[i].rfind("TEXT", 0) == 0;
        // In the number branch strtoll gives 0 for an empty value, so an empty numeric column
        // cannot be told from a stored zero.
        if (isText)
            o[column] = JsonValue(value);
        else
            o[column] = JsonValue(static_cast<int64_t>(std::strtoll(value.c_str(), nullptr, 10)));
    }
    return JsonValue(o);
}

// The key-value store as it stands: every key with its value.
JsonValue userDefaults() {
    JsonObject o;
    for (const auto& [key, value] : engine::UserDefault::getInstance()->getValues()) {
        // The stored type picks the JSON type, so a flag stays true or false and a string of
        // digits stays a string.
        switch (value.getType()) {
        case engine::Value::kType::kBool:
            o[key] = JsonValue(value.asBool());
            break;
        case engine::Value::kType::kInteger:
            o[key] = JsonValue(static_cast<int64_t>(value.asInt64()));
            break;
        case engine::Value::kType::kFloat:
            o[key] = engine::Json::number(value.asDouble());
            break;
        case engine::Value::kType::kString:
            o[key] = JsonValue(value.asString());
            break;
        // A value of a type without a case above still leaves its key in the dump, with null in
        // place of the value.
        default:
            o[key] = JsonValue();
            break;
        }
    }
    return JsonValue(o);
}

// Every row of a player table as the database holds it now.
JsonValue savedRows(sqliteDAO& table) {
    JsonArray rows;
    // The rows come from the database and not from GameData, so a change that has not been written
    // yet is missing here while the live part of the dump shows it.
    for (const auto& row : table.getAllData())
        rows.push_back(rowJson(row, table));
    return JsonValue(rows);
}

// The single-row tables as one object (null when the row is not there).
JsonValue savedRow(sqliteDAO& table) {
    // The array is kept in a local because the list below is a reference into it. The returned
    // element is copied out before that local is destroyed.
    JsonValue rows = savedRows(table);
    const JsonArray& list = rows.get<JsonArray>();
    return list.empty() ? JsonValue() : list.front();
}

JsonValue strings(const std::vector<std::string>& list) {
    JsonArray a;
    for (const auto& s : list)
        a.push_back(JsonValue(s));
    return JsonValue(a);
}

// The script a talk base plays: its route, the ends and still changes sent, the
// background, the lines in its window, the result card.
void scriptJson(TalkBase* talk, JsonObject& t) {
    // With no talk base the keys are left out altogether, so a lookup of "talk.route" then fails
    // instead of giving null.
    if (!talk)
        return;
    t["route"] = JsonValue(talk->getTalkRouteId());
    t["ends"] = JsonValue(static_cast<int64_t>(talk->getSentCount(TalkBase::kSeqEnd)));
    t["stillChanges"] =
        JsonValue(static_cast<int64_t>(talk->getSentCount(TalkBase::kSeqStillChange)));
    t["background"] = JsonValue(talk->getCurrTalkBG());
    // Missing and empty labels are skipped, so an index into "words" counts the lines with text
    // and can differ from the line's index in the window. With no window the list is empty.
    std::vector<std::string> lines;
    if (TalkWindow* window = talk->getTalkWindow())
        for (const auto& line : window->getLines())
            if (line && !line->getString().empty())
                lines.push_back(line->getString());
    t["words"] = strings(lines);
    // The card may not exist yet; the null check comes first, and a missing card reads as false.
    t["resultCard"] = JsonValue(talk->getPopupResult() && talk->getPopupResult()->isVisible());
}

// The talk scene: the routes drawn in this visit, the talk playing, its window and card.
JsonValue talkJson(const TalkScene& scene) {
    JsonObject t;
    t["playedRouteIds"] = strings(scene.getPlayedRouteIds());
    t["isTvTalk"] = JsonValue(scene.getIsTvTalk());
    t["paid"] = JsonValue(static_cast<int64_t>(scene.getPaidCount()));
    // The script's keys go into this same object, so "talk.route" stands beside "talk.paid" with
    // no level between them.
    scriptJson(scene.getTalkBase(), t);
    return JsonValue(t);
}

// The story scene: the story playing and its script.
JsonValue storyJson(const StoryScene& scene) {
    JsonObject t;
    // The id comes from the scene itself, so it is present even when there is no talk base and the
    // script keys are left out.
    t["storyId"] = JsonValue(static_cast<int64_t>(scene.getStory().storyId));
    scriptJson(scene.getTalkBase(), t);
    return JsonValue(t);
}

} // namespace

// The keys "albumTab", "talk", "story" and "saved" exist only when the matching scene is current
// or the saved tables were asked for. The parts taken from the messages, activity and server
// pointers keep their keys when a pointer is null, with an empty list or object as the value.
JsonValue StateDump::build(const Sources& sources) {
    GameData* game = GameData::getInstance();
    JsonObject o;
    o["scene"] = JsonValue(SceneQuery::currentSceneName());
    o["requestedScene"] =
        JsonValue(std::string(SceneFactory::nameOf(SceneFactory::lastRequested())));
    // The album's tab on screen, by its button's text: "chara", "talk", "listener".
    if (auto* album = dynamic_cast<AlbumScene*>(SceneQuery::currentScene())) {
        const AlbumScene::kSelectTab tab = album->getSelectTab();
        // A tab that is neither kTabChara nor kTabItem is reported as "listener", so a further tab
        // would need its own branch here.
        o["albumTab"] = JsonValue(std::string(tab == AlbumScene::kTabChara  ? "chara"
                                              : tab == AlbumScene::kTabItem ? "talk"
                                                                            : "listener"));
    }
    // The values are those in memory; the DAO is passed only for its column names and types. The
    // database's own copy goes under "saved".
    o["player"] = rowJson(playerRow(game->player), *PlayerDAO::getInstance());
    o["playerSetting"] = rowJson(settingRow(game->playerSetting), *PlayerSettingDAO::getInstance());
    // Through the game's own getters, which apply a recovery that is due as the screens
    // that show the counts do.
    const bool ready = game->getReady();
    // Until the game is ready the getters are not called and both counts read 0. The player row
    // above is taken before these calls, so if one of them applies a recovery, that row still
    // shows the state before it.
    o["talkRemain"] = JsonValue(static_cast<int64_t>(ready ? game->getTalkRemainCount() : 0));
    o["tvRemain"] = JsonValue(static_cast<int64_t>(ready ? game->getTvRemainCount() : 0));
    o["gaugePercent"] = engine::Json::number(game->getCarePointGuagePercent());
    o["isFever"] = JsonValue(game->isFever);
    o["feverRequest"] = JsonValue(static_cast<int64_t>(game->feverRequest));
    o["isReviewRequested"] = JsonValue(game->isReviewRequested);
    o["tutorialPhase"] = JsonValue(static_cast<int64_t>(game->getTutorialPhase()));

    JsonArray items;
    for (const auto& item : MainSceneItemData::getInstance()->getMainSceneItemList()) {
        JsonObject i;
        i["itemId"] = JsonValue(static_cast<int64_t>(item.itemId));
        i["tag"] = JsonValue(static_cast<int64_t>(item.tag));
        i["x"] = engine::Json::number(item.x);
        i["y"] = engine::Json::number(item.y);
        items.push_back(JsonValue(i));
    }
    o["roomItems"] = JsonValue(items);
    JsonArray queue;
    for (const auto& item : game->listenerQueue)
        queue.push_back(JsonValue(static_cast<int64_t>(item.itemId)));
    o["listenerQueue"] = JsonValue(queue);

    // Popups are looked for in the searched scene, while the casts that follow use the current
    // scene. These are separate queries, so do not swap one for the other.
    o["popups"] = strings(SceneQuery::popupNames(SceneQuery::searchedScene()));
    if (auto* talkScene = dynamic_cast<TalkScene*>(SceneQuery::currentScene()))
        o["talk"] = talkJson(*talkScene);
    if (auto* storyScene = dynamic_cast<StoryScene*>(SceneQuery::currentScene()))
        o["story"] = storyJson(*storyScene);
    o["messages"] =
        strings(sources.messages ? sources.messages->getMessages() : std::vector<std::string>());
    JsonArray notices;
    if (sources.activity) {
        // The clock is read once before the loop, so the remaining times within one dump are all
        // measured from the same moment.
        const int64_t now = engine::Clock::getInstance()->getEpochSeconds();
        for (const auto& n : sources.activity->getNotifications()) {
            JsonObject i;
            i["id"] = JsonValue(static_cast<int64_t>(n.id));
            // This is the time left and not the due time: due at 1000 with the clock at 940 gives
            // 60, and a due time already past gives a negative number.
            i["seconds"] = JsonValue(static_cast<int64_t>(n.due - now));
            i["text"] = JsonValue(n.text);
            notices.push_back(JsonValue(i));
        }
    }
    o["notifications"] = JsonValue(notices);
    JsonObject versions;
    // The loop index serves both as the position in kKindNames and as the kMasterType value, so
    // the names have to stay in the order of the enum, with one name for each type.
    for (int k = 0; k < kMasterTypeCount; ++k)
        versions[ScenarioScript::kKindNames[k]] =
            JsonValue(static_cast<int64_t>(game->getUserMasterVer(kMasterType(k))));
    o["masterVersions"] = JsonValue(versions);
    o["downloads"] =
        strings(sources.server ? sources.server->getDownloads() : std::vector<std::string>());
    o["userDefault"] = userDefaults();
    // Without an activity this stays an empty object: the path "activity" still resolves, but
    // "activity.banner" does not.
    JsonObject activity;
    if (sources.activity) {
        const DesktopActivity& a = *sources.activity;
        JsonObject field;
        field["visible"] = JsonValue(a.isTextFieldVisible());
        field["text"] = JsonValue(a.getTextFieldString());
        activity["textField"] = JsonValue(field);
        activity["ads"] = strings(a.getAdLog());
        activity["banner"] = JsonValue(a.getBannerSpot());
        activity["nativeAd"] = JsonValue(a.isNativeAdVisible());
        JsonArray shares;
        for (const auto& r : a.getShares()) {
            JsonObject i;
            i["service"] = JsonValue(r.kind);
            i["text"] = JsonValue(r.text);
            i["ok"] = JsonValue(r.ok);
            shares.push_back(JsonValue(i));
        }
        activity["shares"] = JsonValue(shares);
        JsonArray events;
        for (const auto& r : a.getAnalytics()) {
            JsonObject i;
            i["category"] = JsonValue(r.kind);
            i["action"] = JsonValue(r.text);
            i["label"] = JsonValue(r.detail);
            events.push_back(JsonValue(i));
        }
        activity["analytics"] = JsonValue(events);
    }
    o["activity"] = JsonValue(activity);
    // These calls read from the database, so they are made only when the caller asks for them. The
    // player and its settings come out as one object each or null, the other four tables as arrays
    // of rows.
    if (sources.withSaved) {
        JsonObject saved;
        saved["player"] = savedRow(*PlayerDAO::getInstance());
        saved["playerSetting"] = savedRow(*PlayerSettingDAO::getInstance());
        saved["playerChara"] = savedRows(*PlayerCharaDAO::getInstance());
        saved["playerItem"] = savedRows(*PlayerItemDAO::getInstance());
        saved["playerTalk"] = savedRows(*PlayerTalkDAO::getInstance());
        saved["playerStory"] = savedRows(*PlayerStoryDAO::getInstance());
        o["saved"] = JsonValue(saved);
    }
    return JsonValue(o);
}

// Walks the path from the root, moving a pointer one member or index at a time. For
// "roomItems[-1].x" it takes the member "roomItems", then the last element, skips the dot and
// takes "x". An empty path gives the root itself. On failure the result is false and out is left
// untouched.
bool StateDump::lookup(const JsonValue& root, const std::string& path, JsonValue& out) {
    const JsonValue* at = &root;
    // Holds a computed length. It is declared outside the loop because the walking pointer may
    // point at it until the final copy.
    JsonValue length;
    size_t i = 0;
    while (i < path.size()) {
        if (path[i] == '.') {
            // Dots are merely skipped, so a dot after a closing bracket needs no case of its own.
            ++i;
            continue;
        }
        if (path[i] == '[') {
            const size_t close = path.find(']', i);
            if (close == std::string::npos || !at->is<JsonArray>())
                return false;
            const JsonArray& a = at->get<JsonArray>();
            long long index = std::strtoll(path.substr(i + 1, close - i - 1).c_str(), nullptr, 10);
            // A negative index counts from the end. In an array of 3, -1 becomes 2 and is found,
            // while -4 becomes -1 and is refused by the range check below.
            if (index < 0)
                index += static_cast<long long>(a.size());
            if (index < 0 || index >= static_cast<long long>(a.size()))
                return false;
            at = &a[static_cast<size_t>(index)];
            i = close + 1;
            continue;
        }
        // A name runs up to the next dot or bracket, or to the end of the path. In
        // "roomItems[0].x" the first name ends at position 9, and the bracket is left for the next
        // round.
        size_t end = path.find_first_of(".[", i);
        const std::string name = path.substr(i, end == std::string::npos ? end : end - i);
        i = end == std::string::npos ? path.size() : end;
        // Objects are tested first, so "length" on an object means a member of that name and not
        // the number of its members.
        if (at->is<JsonObject>()) {
            const JsonValue* member = engine::Json::member(*at, name);
            if (!member)
                return false;
            at = member;
        } else if (name == "length" && (at->is<JsonArray>() || at->is<std::string>())) {
            // For a string this is the count of bytes, which for UTF-8 text can be higher than the
            // count of characters.
            const size_t n =
                at->is<JsonArray>() ? at->get<JsonArray>().size() : at->get<std::string>().size();
            length = JsonValue(static_cast<int64_t>(n));
            at = &length;
        } else {
            return false;
        }
    }
    out = *at;
    return true;
}

// The path is a table name, a dot and a column, such as "player.talkCount". The error text is
// filled in only when the result is false.
bool StateDump::setColumn(const std::string& path, const std::string& value, std::string& error) {
    GameData* game = GameData::getInstance();
    const size_t dot = path.find('.');
    const std::string table = path.substr(0, dot);
    // A path without a dot gives an empty column name, which the row checks and the flag
    // comparisons below refuse.
    const std::string column = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    if (table == "player") {
        sqliteDAO::Row row = playerRow(game->player);
        // Names missing from the row built by playerRow are refused, and so is "id", although the
        // row has it.
        if (!row.count(column) || column == "id") {
            error = "the player row has no column " + column + " that can be set";
            return false;
        }
        row[column] = value;
        // The item list lives in MainSceneItemData, and playerRow reads it from there. Without
        // this step the next dump would still show the old items.
        if (column == "mainSceneItems")
            MainSceneItemData::getInstance()->parseMainSceneItemList(value);
        // The whole row is converted, not just the changed column, so the other columns go back
        // with the values read a moment ago.
        game->setPlayerInfo(PlayerDAO::convertToEntity(row));
        game->updatePlayerInfo();
        if (column != "mainSceneItems")
            PlayerDAO::getInstance()->updateData(column, value);
        return true;
    }
    if (table == "playerSetting") {
        sqliteDAO::Row row = settingRow(game->playerSetting);
        if (!row.count(column) || column == "id") {
            error = "the playerSetting row has no column " + column + " that can be set";
            return false;
        }
        // The column is replaced in the text row first, and the entity is then rebuilt from the
        // complete row, which keeps the other settings as they were.
        row[column] = value;
        game->setPlayerSettingInfo(PlayerSettingDAO::convertToEntity(row));
        return true;
    }
    if (table == "game") {
        // The hand-over flags a scene leaves for the room (a fever asked for, a review due).
        const long long number = std::strtoll(value.c_str(), nullptr, 10);
        if (column == "feverRequest") {
            game->feverRequest = static_cast<int>(number);
            return true;
        }
        if (column == "isReviewRequested") {
            // The text is read as a number: "1" sets the flag, while "0" or a text that does not
            // begin with a number clears it.
            game->isReviewRequested = number != 0;
            return true;
        }
        // The message lists the accepted flags by hand, so a flag added above has to be added here
        // as well.
        error = "the game flag " + column + " cannot be set (feverRequest, isReviewRequested)";
        return false;
    }
    error = "only player and playerSetting columns and game flags can be set";
    return false;
}
