/*
 * Keeps score boards in a JSON file, each holding a list of rivals and the player's best score.
 * The calls submit, rankingListJson and describe take the mutex, load the file on first use and
 * then work on the boards in memory; of these, only submit writes the file back. The helpers load,
 * save and board take no lock themselves and rely on the caller holding it. Locking again inside
 * them would deadlock, as std::mutex is not recursive.
 */
#include "LocalLeaderboard.h"

#include <engine/FileUtils.h>
#include <engine/Json.h>
#include <engine/Log.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

// Uses the same two keys that load reads back for a rival.
engine::JsonValue entryJson(const std::string& name, int64_t score) {
    engine::JsonObject o;
    o["name"] = engine::JsonValue(name);
    o["score"] = engine::JsonValue(score);
    return engine::JsonValue(o);
}

} // namespace

// Only stores the settings; the file is not touched until the first call that needs the boards.
LocalLeaderboard::LocalLeaderboard(std::string path, std::string playerName,
                                   std::vector<std::string> initialBoards)
    : _path(std::move(path)), _playerName(std::move(playerName)),
      _initialBoards(std::move(initialBoards)) {}

// Given to boards created in memory. Boards read from the file keep the rivals saved there, so a
// change here does not reach them.
std::vector<LocalLeaderboard::Entry> LocalLeaderboard::defaultRivals() {
    return {{"みさき", 1200000},
            {"ゆうと", 350000},
            {"はるか", 48000},
            {"そうた", 9000},
            {"あおい", 1500}};
}

void LocalLeaderboard::load() {
    if (_loaded)
        return;
    // Set before reading, so the file is tried once per object whatever the outcome, and later
    // edits to it from outside are not noticed.
    _loaded = true;
    _boards.clear();
    std::string text;
    std::error_code ec;
    // Without a file the initial boards exist only in memory until a submit saves them.
    if (!std::filesystem::exists(_path, ec)) {
        for (const auto& id : _initialBoards)
            board(id);
        return;
    }
    engine::JsonValue doc;
    bool ok = engine::FileUtils::readFile(_path, text) &&
              engine::Json::parse(text, doc, nullptr, "leaderboard");
    // A failed read, a failed parse and a missing "boards" member all give null here and share the
    // branch below.
    const engine::JsonValue* boards = ok ? engine::Json::member(doc, "boards") : nullptr;
    if (!boards || !boards->is<engine::JsonArray>()) {
        // Keep the damaged file for a look and start again with fresh boards.
        std::string aside = _path + ".broken";
        std::filesystem::rename(_path, aside, ec);
        engine::logError("leaderboard: %s is damaged, moved to %s and started afresh",
                         _path.c_str(), aside.c_str());
        for (const auto& id : _initialBoards)
            board(id);
        return;
    }
    for (const auto& b : boards->get<engine::JsonArray>()) {
        Board board;
        board.id = engine::Json::stringOr(b, "id");
        // A board without an id could not be looked up, so it is dropped, and the next save leaves
        // it out of the file.
        if (board.id.empty())
            continue;
        // A board without a score is saved with a null here, so the flag depends on whether a
        // number could be read, not on the key being present.
        if (const auto* score = engine::Json::member(b, "playerScore"))
            board.hasPlayerScore = engine::Json::getInt64(*score, board.playerScore);
        // Without a rivals array the list stays empty; the default rivals are not filled in.
        if (const auto* rivals = engine::Json::member(b, "rivals");
            rivals && rivals->is<engine::JsonArray>()) {
            for (const auto& r : rivals->get<engine::JsonArray>())
                board.rivals.push_back(
                    {engine::Json::stringOr(r, "name"), engine::Json::intOr(r, "score")});
        }
        _boards.push_back(std::move(board));
    }
}

// Writes all boards each time. After a failure the scores stay in memory, so the next submit tries
// to write them again.
bool LocalLeaderboard::save() const {
    engine::JsonArray boards;
    for (const auto& b : _boards) {
        engine::JsonObject o;
        o["id"] = engine::JsonValue(b.id);
        o["playerScore"] =
            b.hasPlayerScore ? engine::JsonValue(b.playerScore) : engine::JsonValue();
        engine::JsonArray rivals;
        for (const auto& r : b.rivals)
            rivals.push_back(entryJson(r.name, r.score));
        o["rivals"] = engine::JsonValue(rivals);
        boards.push_back(engine::JsonValue(o));
    }
    engine::JsonObject doc;
    doc["boards"] = engine::JsonValue(boards);
    if (!engine::FileUtils::writeFileAtomically(
            _path, engine::Json::serialize(engine::JsonValue(doc), true))) {
        engine::logError("leaderboard: could not write %s", _path.c_str());
        return false;
    }
    return true;
}

// Finds the board or appends a new one with the default rivals. The reference points into the
// vector, so it must not be used after another board is added, which may move the elements.
LocalLeaderboard::Board& LocalLeaderboard::board(const std::string& rankingId) {
    for (auto& b : _boards)
        if (b.id == rankingId)
            return b;
    Board b;
    b.id = rankingId;
    b.rivals = defaultRivals();
    _boards.push_back(std::move(b));
    return _boards.back();
}

// Returns 0 for a player without a score, otherwise a place from 1 up. Against the default rivals,
// 48000 has two higher scores above it and gives 3, shared with the rival on 48000.
int LocalLeaderboard::rank(const Board& board) {
    if (!board.hasPlayerScore)
        return 0;
    // Players with equal scores share a place; the player is behind everyone above.
    int above = 0;
    for (const auto& r : board.rivals)
        if (r.score > board.playerScore)
            ++above;
    return above + 1;
}

// The result tells whether the file was written, not whether the score was a new best. Saving
// happens even when the score is not better, so a board created by this call is kept too.
bool LocalLeaderboard::submit(const std::string& rankingId, int64_t score) {
    std::lock_guard<std::mutex> lock(_mutex);
    load();
    Board& b = board(rankingId);
    // The flag is tested first so that a first score counts even if it is zero.
    if (!b.hasPlayerScore || score > b.playerScore) {
        b.hasPlayerScore = true;
        b.playerScore = score;
    }
    return save();
}

std::string LocalLeaderboard::rankingListJson() {
    std::lock_guard<std::mutex> lock(_mutex);
    load();
    engine::JsonArray rankings;
    for (const auto& b : _boards) {
        engine::JsonObject ranking;
        ranking["id"] = engine::JsonValue(b.id);
        // Stays an empty object for a board without a player score, so each board still has an
        // "order" member.
        engine::JsonObject order;
        if (b.hasPlayerScore) {
            // Rank and score go out as strings here, while the saved file holds scores as numbers.
            order["rank"] = engine::JsonValue(std::to_string(rank(b)));
            order["name"] = engine::JsonValue(_playerName);
            order["score"] = engine::JsonValue(std::to_string(b.playerScore));
        }
        engine::JsonObject entry;
        entry["ranking"] = engine::JsonValue(ranking);
        entry["order"] = engine::JsonValue(order);
        rankings.push_back(engine::JsonValue(entry));
    }
    engine::JsonObject doc;
    doc["rankings"] = engine::JsonValue(rankings);
    return engine::Json::serialize(engine::JsonValue(doc));
}

// Looks through the boards directly instead of calling board, so an unknown id gives an empty list
// and creates nothing.
std::vector<std::string> LocalLeaderboard::describe(const std::string& rankingId) {
    std::lock_guard<std::mutex> lock(_mutex);
    load();
    std::vector<Entry> all;
    for (const auto& b : _boards) {
        if (b.id != rankingId)
            continue;
        all = b.rivals;
        if (b.hasPlayerScore)
            all.push_back({_playerName, b.playerScore});
    }
    // The player was appended last and the sort is stable, so the player comes after rivals with
    // the same score. The line numbers simply count up: 48000 against the default rivals is listed
    // fourth, although rank gives 3.
    std::stable_sort(all.begin(), all.end(),
                     [](const Entry& a, const Entry& b) { return a.score > b.score; });
    std::vector<std::string> lines;
    for (size_t i = 0; i < all.size(); ++i)
        lines.push_back(engine::stringFormat("%2zu. %s %lld", i + 1, all[i].name.c_str(),
                                             static_cast<long long>(all[i].score)));
    return lines;
}
