/*
 * Draws a TV talk by rarity and loads its script from the TV tables. Both getRouteId overloads end
 * in getRouteIdFromTalkEntityList; the one taking played routes first narrows the candidates to
 * those not yet played. Unlike TalkData, the draw does not split events from normal talks.
 */
#include "Data/TalkTvData.h"

#include "Data/GameData.h"
#include "DataModel/DAO/TalkTvDAO.h"
#include "DataModel/DAO/TalkTvDetailDAO.h"
#include "Utils/TimeUtil.h"

#include <algorithm>
#include <climits>
#include <new>

TalkTvData* TalkTvData::_instance = nullptr;

TalkTvData* TalkTvData::getInstance() {
    if (!_instance)
        _instance = new (std::nothrow) TalkTvData();
    return _instance;
}

std::string TalkTvData::getRouteId(int charaId, int stageId) {
    return getRouteIdFromTalkEntityList(
        TalkTvDAO::getInstance()->getEntityDataById(charaId, stageId));
}

std::string TalkTvData::getRouteId(int charaId, int stageId,
                                   const std::vector<std::string>& played) {
    if (played.empty())
        return getRouteId(charaId, stageId);
    const std::vector<TalkEntity> candidates =
        TalkTvDAO::getInstance()->getEntityDataById(charaId, stageId);
    if (candidates.empty())
        return "0";
    std::vector<TalkEntity> fresh;
    for (const auto& talk : candidates)
        if (std::find(played.begin(), played.end(), talk.routeId) == played.end())
            fresh.push_back(talk);
    // Once all candidates have been played the full list is used again, so the draw does not run
    // dry.
    return getRouteIdFromTalkEntityList(fresh.empty() ? candidates : fresh);
}

std::string TalkTvData::getRouteIdFromTalkEntityList(const std::vector<TalkEntity>& list) {
    if (list.empty())
        return "0";
    GameData* game = GameData::getInstance();
    const long now = BVUtils::TimeUtil::getNow();
    std::vector<TalkEntity> playable;
    for (const auto& talk : list)
        if (game->isUnlocked(now, talk, false))
            playable.push_back(talk);

    double sum = 0;
    for (const auto& talk : playable)
        sum += talk.rarity;
    // Converting a double beyond the int range is undefined, so the sum is capped at INT_MAX; a
    // sum of 0 or less skips the draw.
    const int top = sum >= INT_MAX ? INT_MAX : sum > 0 ? static_cast<int>(sum) : 0;
    double r = top > 0 ? game->drawInt(0, top) : 0;
    // With rarities 1, 2 and 3 the draw runs up to 6; a 4 falls to 3, then 1, then -2, which picks
    // the third talk. When all rarities are 0, r starts at 0 and the first playable talk is taken.
    for (const auto& talk : playable) {
        r -= talk.rarity;
        if (r <= 0)
            return talk.routeId;
    }
    return "0";
}

void TalkTvData::getTalkDetail(const std::string& routeId, std::vector<TalkDetailDTO>& out) {
    TalkTvDetailDAO::getInstance()->getTalkDetailDataList(routeId, TalkDetailDTO::kTalkScene::kTalk,
                                                          out);
}
