#pragma once
// The one place the game talks to the ranking service: sends the fan count, opens the
// service's board, and reads the player's rank from the ranking list.
//
// Answers arrive on whatever thread the service uses and run the completions there; the
// completions are kept behind a lock so a scene can replace them meanwhile.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

class RankingManager {
public:
    using SendCallback = std::function<void()>;
    using GetCallback = std::function<void(int rank, const std::string& name)>;

    static constexpr const char* kRankingId = "total-fan-count";

    static RankingManager* getInstance();
    /// Deletes the instance; the next getInstance makes a fresh one (tests).
    static void destroyInstance();
    virtual ~RankingManager() = default;

    virtual SendCallback getRankSendCB() const;
    virtual void setRankSendCB(SendCallback callback);
    virtual GetCallback getRankGetCB() const;
    virtual void setRankGetCB(GetCallback callback);

    void presentRanking();
    void sendRanking(int64_t score, SendCallback completion);
    void getRank(GetCallback completion);

    /// Reads a ranking-list answer and reports every entry of the game's ranking that has
    /// the player's standing. Text that does not parse reports nothing.
    void onRankingList(const std::string& text);
    void onSendAnswer();

private:
    RankingManager() = default;
    mutable std::mutex _mutex;
    SendCallback rankSendCB;
    GetCallback rankGetCB;
    static RankingManager* m_mySingleton;
};
