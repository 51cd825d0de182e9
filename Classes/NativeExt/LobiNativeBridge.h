#pragma once
// The Lobi ranking service hosted by the activity. Each request stores its completion
// first; the answer (a text) comes back through an exported callback, possibly on another
// thread, runs the completion there once and clears it.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace NativeExt {

class LobiNativeBridge final {
public:
    using Completion = std::function<void(const std::string& text)>;

    /// Opens the service's own board for the ranking id.
    static void presentRanking(const std::string& rankingId);
    /// Uploads the score. A pending completion from an earlier upload is replaced unrun.
    static void sendRanking(const std::string& rankingId, int64_t score,
                            const Completion& completion);
    /// Asks for the ranking list; the answer is the list's JSON text.
    static void getRankingList(const Completion& completion);
    /// Drops the pending completions unrun (tests: what they captured ends with the test).
    static void clearCallbacks();

    /// Answers from the activity (any thread); ignored when no completion is pending.
    static void cbSendRanking(const std::string& text);
    static void cbGetRankingList(const std::string& text);

private:
    static std::mutex _mutex; // guards the completions only; never held while one runs
    static Completion sendRankingCB;
    static Completion getRankingListCB;
};

} // namespace NativeExt

extern "C" {
/// Called by the activity with the answer to a score upload (UTF-8; null reads as empty).
void Java_jp_co_brisvane_quirma_AppActivity_cbSendRanking(const char* text);
/// Called by the activity with the ranking-list JSON (UTF-8; null reads as empty).
void Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList(const char* text);
}
