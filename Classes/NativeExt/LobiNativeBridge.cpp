/*
 * Sends ranking requests to the host activity and pairs each kind of answer with one pending
 * completion. A request stores its completion under the mutex and then calls the activity; the
 * exported callback takes it out and runs it with the text. There is one slot per kind, so an
 * answer is not matched to an individual request.
 */
#include "NativeExt/LobiNativeBridge.h"

#include "NativeExt/AppActivity.h"

#include <utility>

namespace NativeExt {
namespace {

// Takes the pending completion out of its slot, so that it runs at most once even when
// the completion itself stores a new one.
LobiNativeBridge::Completion take(std::mutex& mutex, LobiNativeBridge::Completion& slot) {
    std::lock_guard<std::mutex> lock(mutex);
    LobiNativeBridge::Completion taken = std::move(slot);
    // A moved-from std::function has an unspecified value, so the slot is emptied explicitly; a
    // second answer then finds nothing to run.
    slot = nullptr;
    return taken;
}

} // namespace

std::mutex LobiNativeBridge::_mutex;
LobiNativeBridge::Completion LobiNativeBridge::sendRankingCB;
LobiNativeBridge::Completion LobiNativeBridge::getRankingListCB;

void LobiNativeBridge::presentRanking(const std::string& rankingId) {
    AppActivity::callVoid(ActivityMethods::kPresentRanking, rankingId);
}

void LobiNativeBridge::sendRanking(const std::string& rankingId, int64_t score,
                                   const Completion& completion) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        sendRankingCB = completion;
    }
    // Called after the slot is filled and the mutex released, so an answer arriving before this
    // call returns finds its completion.
    AppActivity::callVoid(ActivityMethods::kSendRanking, rankingId, score);
}

void LobiNativeBridge::getRankingList(const Completion& completion) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        getRankingListCB = completion;
    }
    AppActivity::callVoid(ActivityMethods::kGetRankingList);
}

void LobiNativeBridge::clearCallbacks() {
    // The returned completion is a temporary, destroyed after take has released the mutex.
    take(_mutex, sendRankingCB);
    take(_mutex, getRankingListCB);
}

void LobiNativeBridge::cbSendRanking(const std::string& text) {
    Completion completion = take(_mutex, sendRankingCB);
    if (completion)
        completion(text);
}

void LobiNativeBridge::cbGetRankingList(const std::string& text) {
    Completion completion = take(_mutex, getRankingListCB);
    if (completion)
        completion(text);
}

} // namespace NativeExt

extern "C" void Java_jp_co_brisvane_quirma_AppActivity_cbSendRanking(const char* text) {
    // Building a std::string from a null pointer is undefined, hence the test.
    NativeExt::LobiNativeBridge::cbSendRanking(text ? std::string(text) : std::string());
}

extern "C" void Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList(const char* text) {
    NativeExt::LobiNativeBridge::cbGetRankingList(text ? std::string(text) : std::string());
}
