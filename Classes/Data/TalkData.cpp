/*
 * Draws a talk by weight, loads scripts and builds the album list from the talk master joined with
 * the player's records. Both getRouteId overloads end in getRouteIdFromTalkEntityList, which
 * filters the candidates by GameData's unlock rules and the clock, then draws among the rest.
 * getTalkInfoList reads talks, play records and grades once and passes them to the overloads that
 * work on rows already read.
 */
#include "Data/TalkData.h"

#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "DataModel/DAO/TalkDAO.h"
#include "DataModel/DAO/TalkDetailDAO.h"
#include "Utils/MasterUtil.h"
#include "Utils/StringUtil.h"
#include "Utils/TimeUtil.h"

#include <algorithm>
#include <cmath>
#include <new>

TalkData* TalkData::_instance = nullptr;

namespace {
constexpr double kRoundingTolerance = 1e-9;

bool isEventTalk(const TalkEntity& talk) {
    return BVUtils::MasterUtil::isSpecialType(talk.type, "E");
}

// Uses find because the row is const; a missing column reads as an empty string.
std::string column(const sqliteDAO::Row& row, const char* name) {
    auto it = row.find(name);
    return it == row.end() ? std::string() : it->second;
}
} // namespace

TalkData* TalkData::getInstance() {
    if (!_instance)
        _instance = new (std::nothrow) TalkData();
    return _instance;
}

std::string TalkData::getRouteId(int charaId, int stageId) {
    return getRouteIdFromTalkEntityList(
        TalkDAO::getInstance()->getEntityDataById(charaId, stageId));
}

std::string TalkData::getRouteId(int charaId, int stageId, const std::vector<std::string>& played) {
    if (played.empty())
        return getRouteId(charaId, stageId);
    const std::vector<TalkEntity> candidates =
        TalkDAO::getInstance()->getEntityDataById(charaId, stageId);
    if (candidates.empty())
        return "0";
    return getRouteIdFromTalkEntityList(candidates);
}

// Filters first, then draws, so locked talks take no part in the weights. Each kind shares its
// percentage in proportion to rarity. With eventRatio 30, event rarities 1 and 2 weigh 10 and 20,
// and two normal talks of rarity 1 weigh 35 each. In that order a draw of 25 leaves 15 after the
// first talk and -5 after the second, which is chosen.
std::string TalkData::getRouteIdFromTalkEntityList(const std::vector<TalkEntity>& list) {
    if (list.empty())
        return "0";
    GameData* game = GameData::getInstance();
    const long now = BVUtils::TimeUtil::getNow();
    std::vector<TalkEntity> playable;
    for (const auto& talk : list) {
        if (!game->isUnlocked(now, talk, false))
            continue;
        // Without the server's clock the device clock may be set to reach an event.
        if (game->isServerTimeFailed && isEventTalk(talk))
            continue;
        playable.push_back(talk);
    }

    // The two sums are kept apart because each kind is scaled to its own share of 100.
    double sumEvent = 0, sumNormal = 0;
    for (const auto& talk : playable)
        (isEventTalk(talk) ? sumEvent : sumNormal) += talk.rarity;
    const double eventRatio = game->chara.eventRatio;

    double r = game->drawInt(0, 100);
    for (const auto& talk : playable) {
        double weight;
        // The percentage split applies only while an event talk with some rarity is playable;
        // otherwise the normal talks divide the whole 100 among themselves.
        if (sumEvent > 0)
            weight = isEventTalk(talk) ? talk.rarity * eventRatio / sumEvent
                                       : talk.rarity * (100.0 - eventRatio) / sumNormal;
        else
            weight = talk.rarity * 100.0 / sumNormal;
        // Dividing 0 by 0 gives NaN, and once subtracted it would stay in r and make each later
        // comparison false, so no talk could be found.
        if (!std::isfinite(weight))
            weight = 0; // a kind whose weights sum to 0 takes no share of the draw
        r -= weight;
        // The weights add up to 100 only up to rounding: without the tolerance a draw of
        // 100 could fall through every talk and find none.
        if (r <= kRoundingTolerance)
            return talk.routeId;
    }
    return "0";
}

void TalkData::getTalkInfo(const std::string& routeId, TalkEntity& out) {
    TalkDAO::getInstance()->getEntityDataById(routeId, out);
}

void TalkData::getTalkDetail(const std::string& routeId, std::vector<TalkDetailDTO>& out) {
    TalkDetailDAO::getInstance()->getTalkDetailDataList(routeId, TalkDetailDTO::kTalkScene::kTalk,
                                                        out);
}

bool TalkData::isFirstTimeToPlay(int talkId) {
    return PlayerTalkDAO::getInstance()->hasRecord(talkId);
}

// Scans the rows given by the caller, so a loop over many talks needs no query for each one.
bool TalkData::isFirstTimeToPlay(int talkId, const sqliteDAO::RowList& playerTalkRows) {
    for (const auto& row : playerTalkRows)
        if (BVUtils::StringUtil::toInt(column(row, "id")) == talkId)
            return false;
    return true;
}

std::string TalkData::getHonor(int count, GameData::kHonorType,
                               const std::vector<ItemGradeEntity>& grades) {
    // Each grade runs from its own count up to, but not including, the next one's, which relies on
    // grades sorted by rising count. With counts 0, 10 and 50, a count of 10 gets the second title
    // and 70 the last. Writing i + 1 < size() instead of i < size() - 1 keeps an empty list from
    // wrapping around.
    for (size_t i = 0; i + 1 < grades.size(); ++i)
        if (grades[i].count <= count && count < grades[i + 1].count)
            return grades[i].title;
    return grades.empty() ? std::string() : grades.back().title;
}

std::string TalkData::getHonor(int count, GameData::kHonorType type) {
    return getHonor(count, type, GameData::getInstance()->getHonorNameListByType(type));
}

std::vector<AlbumTalkDTO> TalkData::getTalkInfoList() {
    std::vector<TalkEntity> talks = TalkDAO::getInstance()->getAllEntityDataList();
    const sqliteDAO::RowList played = PlayerTalkDAO::getInstance()->getAllData();
    GameData* game = GameData::getInstance();
    const std::vector<ItemGradeEntity> grades = game->getHonorNameListByType(GameData::kHonorTalk);
    const long now = BVUtils::TimeUtil::getNow();

    // A stable sort keeps talks with equal albumOrder in the order the DAO returned them.
    std::stable_sort(talks.begin(), talks.end(), [](const TalkEntity& a, const TalkEntity& b) {
        return a.albumOrder < b.albumOrder;
    });
    std::vector<AlbumTalkDTO> list;
    list.reserve(talks.size());
    for (size_t i = 0; i < talks.size(); ++i) {
        const TalkEntity& talk = talks[i];
        AlbumTalkDTO dto;
        // The index is the position among all sorted talks, taken before the filter below, so the
        // indexes in the returned list can have gaps.
        dto.index = static_cast<int>(i);
        dto.talkId = talk.talkId;
        dto.type = talk.type;
        dto.albumOrder = static_cast<float>(talk.albumOrder);
        dto.title = talk.title;
        dto.description = talk.description;
        dto.earnedCount = talk.earnedCount;
        dto.thumbnail = talk.thumbnail;
        dto.isOpened = !isFirstTimeToPlay(talk.talkId, played);
        // Only an opened talk gets an honor, since the title comes from the count in its play
        // record.
        if (dto.isOpened) {
            const std::string id = std::to_string(talk.talkId);
            for (const auto& row : played) {
                if (column(row, "id") == id) {
                    dto.honor = getHonor(BVUtils::StringUtil::toInt(column(row, "count")),
                                         GameData::kHonorTalk, grades);
                    break;
                }
            }
        }
        // A talk never played stays out of the album once its period is over.
        if (dto.isOpened || game->isInLimitedPeriod(now, talk, false))
            list.push_back(dto);
    }
    return list;
}
