/*
 * Passes ranking requests to the native bridge and turns its answers into calls of the stored
 * completions. sendRanking and getRank store their completion first and then call the bridge,
 * whose answer comes back through onSendAnswer or onRankingList. There is one slot per kind of
 * request, so a newer request replaces the completion an earlier answer would have run. The slots
 * are read and written through the locked getters and setters.
 */
#include "Manager/RankingManager.h"

#include "NativeExt/LobiNativeBridge.h"
#include "Utils/StringUtil.h"

#include <engine/Json.h>

#include <cstdlib>
#include <new>

RankingManager* RankingManager::m_mySingleton = nullptr;

RankingManager* RankingManager::getInstance() {
    if (!m_mySingleton)
        m_mySingleton = new (std::nothrow) RankingManager();
    return m_mySingleton;
}

void RankingManager::destroyInstance() {
    delete m_mySingleton;
    m_mySingleton = nullptr;
}

RankingManager::SendCallback RankingManager::getRankSendCB() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return rankSendCB;
}

void RankingManager::setRankSendCB(SendCallback callback) {
    std::lock_guard<std::mutex> lock(_mutex);
    rankSendCB = std::move(callback);
}

RankingManager::GetCallback RankingManager::getRankGetCB() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return rankGetCB;
}

void RankingManager::setRankGetCB(GetCallback callback) {
    std::lock_guard<std::mutex> lock(_mutex);
    rankGetCB = std::move(callback);
}

void RankingManager::presentRanking() {
    NativeExt::LobiNativeBridge::presentRanking(kRankingId);
}

void RankingManager::sendRanking(int64_t score, SendCallback completion) {
    // Stored before the bridge call, because the answer may arrive on another thread before that
    // call returns.
    setRankSendCB(std::move(completion));
    NativeExt::LobiNativeBridge::sendRanking(kRankingId, score,
                                             [this](const std::string&) { onSendAnswer(); });
}

void RankingManager::onSendAnswer() {
    // Works on a copy taken under the lock and calls it with the lock released; the mutex is not
    // recursive, so a completion that sets a new callback would otherwise block on it.
    SendCallback cb = getRankSendCB();
    if (cb)
        cb();
}

void RankingManager::getRank(GetCallback completion) {
    setRankGetCB(std::move(completion));
    NativeExt::LobiNativeBridge::getRankingList(
        [this](const std::string& text) { onRankingList(text); });
}

void RankingManager::onRankingList(const std::string& text) {
    engine::JsonValue root;
    if (!engine::Json::parse(text, root, nullptr, "ranking list"))
        return;
    const engine::JsonValue* rankings = engine::Json::member(root, "rankings");
    if (!rankings || !rankings->is<engine::JsonArray>())
        return;
    for (const auto& entry : rankings->get<engine::JsonArray>()) {
        const engine::JsonValue* ranking = engine::Json::member(entry, "ranking");
        std::string id;
        if (!ranking || !engine::Json::member(*ranking, "id") ||
            !engine::Json::getString(*engine::Json::member(*ranking, "id"), id) || id != kRankingId)
            continue;
        const engine::JsonValue* order = engine::Json::member(entry, "order");
        if (!order || !order->is<engine::JsonObject>() || order->get<engine::JsonObject>().empty())
            continue;
        std::string rankText, name;
        const engine::JsonValue* rank = engine::Json::member(*order, "rank");
        const engine::JsonValue* who = engine::Json::member(*order, "name");
        if (!rank || !who || !engine::Json::getString(*rank, rankText) ||
            !engine::Json::getString(*who, name))
            continue;
        GetCallback cb = getRankGetCB();
        // An entry with id "total-fan-count" and an order of rank "12" and name "P1" arrives as
        // cb(12, "P1"). The loop goes on afterwards, so a second such entry calls again.
        if (cb)
            cb(BVUtils::StringUtil::toInt(rankText), name);
    }
}
