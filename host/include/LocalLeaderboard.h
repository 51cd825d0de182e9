#pragma once
// The desktop's ranking service: leaderboards kept in one JSON file of the data directory,
// each with the player's best score and a few rivals. It answers the ranking list in the
// layout the game reads ("rankings"[i]."ranking"."id", "rankings"[i]."order"."rank" and
// "name"). Safe to use from any thread.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class LocalLeaderboard final {
public:
    struct Entry {
        std::string name;
        int64_t score = 0;
    };

    /// `path` is the leaderboard file; `playerName` the player's display name; a file that
    /// does not exist yet starts with the boards named in `initialBoards`.
    LocalLeaderboard(std::string path, std::string playerName,
                     std::vector<std::string> initialBoards);

    /// Stores the player's score on a board (created with its rivals when new); a board
    /// keeps the player's best score. Returns false when the file cannot be written.
    bool submit(const std::string& rankingId, int64_t score);
    /// The ranking-list JSON: every board, with the player's rank and name in "order", or
    /// an empty "order" when the player has no score there yet.
    std::string rankingListJson();
    /// One board as readable lines (rank, name, score), best first.
    std::vector<std::string> describe(const std::string& rankingId);

    /// Rivals that a new board starts with.
    static std::vector<Entry> defaultRivals();

private:
    struct Board {
        std::string id;
        bool hasPlayerScore = false;
        int64_t playerScore = 0;
        std::vector<Entry> rivals;
    };
    void load();
    bool save() const;
    Board& board(const std::string& rankingId);
    static int rank(const Board& board);

    std::mutex _mutex;
    std::string _path;
    std::string _playerName;
    std::vector<std::string> _initialBoards;
    bool _loaded = false;
    std::vector<Board> _boards;
};
