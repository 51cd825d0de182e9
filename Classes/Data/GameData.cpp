/*
 * Keeps the player's progress and the current master rows in memory and applies the rules for care
 * points, chara releases and play counts. getInstance only creates the object; init fills it from
 * the database, so the tables must be reachable by then. Progress changes are made on a copy of
 * the player record that setPlayerInfo installs in memory, and updatePlayerInfo writes the whole
 * record out. The gauge methods depend on unlockCountsInGrade, which has to be computed again when
 * the player's chara changes. Item, talk and chara histories go straight to tables of their own.
 */
#include "Data/GameData.h"

#include "Data/MainSceneItemData.h"
#include "DataModel/DAO/BannerRandomImageDAO.h"
#include "DataModel/DAO/CharaDAO.h"
#include "DataModel/DAO/EventInfoDAO.h"
#include "DataModel/DAO/ImobileIdDAO.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/ItemGradeDAO.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "DataModel/DAO/RankGradeDAO.h"
#include "DataModel/DAO/SettingDAO.h"
#include "DataModel/DAO/StageDAO.h"
#include "NativeExt/CommonNativeBridge.h"
#include "Utils/MasterUtil.h"
#include "Utils/StringUtil.h"
#include "Utils/TimeUtil.h"

#include <engine/Log.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <new>

GameData* GameData::_instance = nullptr;

GameData* GameData::getInstance() {
    // There is no lock, so the first call must not race with another one. The nothrow form gives
    // null when memory runs out, which is why callers test the result.
    if (!_instance)
        _instance = new (std::nothrow) GameData();
    return _instance;
}

void GameData::destroyInstance() {
    delete _instance;
    // The next getInstance builds a new, unfilled object; pointers kept from before are no longer
    // valid.
    _instance = nullptr;
}

GameData::GameData() = default;

bool GameData::init() {
    // The player record is read first because its stageId and charaId choose the rows loaded
    // further down.
    if (playerDAO)
        playerDAO->getEntityData(player);
    if (playerDAO)
        MainSceneItemData::getInstance()->parseMainSceneItemList(playerDAO->getMainViewItemsInfo());
    if (playerSettingDAO)
        playerSettingDAO->getEntityData(playerSetting);
    if (player.id != 1)
        ENGINE_ASSERT_LINE();

    SettingDAO::getInstance()->getEntityData(setting);
    StageDAO::getInstance()->getEntityDataById(player.stageId, stage);
    // After the last chara's release there is no row for the player's chara: the room goes
    // on showing the last chara (its gauge then never fills, see setUnlockCountsInGrade).
    if (!CharaDAO::getInstance()->getEntityDataById(player.charaId, chara) && player.charaId > 1)
        CharaDAO::getInstance()->getEntityDataById(player.charaId - 1, chara);
    ImobileIdDAO::getInstance()->getEntityDataById(2, adSpotIds);

    onResume(BVUtils::TimeUtil::getNow());

    // A new app version lets the review popup be offered again.
    if (getAppVer() != player.old_app_ver) {
        // The flags are cleared in memory and in their two columns directly, so the change does
        // not wait for a full save.
        player.isReview = false;
        player.notReview = false;
        if (playerDAO) {
            playerDAO->updateData("isReview", "0");
            playerDAO->updateData("notReview", "0");
        }
        // Storing the running version makes the reset happen once per version; at the next start
        // the two are equal.
        setOldAppVer(getAppVer());
    }
    // Needs both player and chara loaded, since it compares their ids.
    setUnlockCountsInGrade();
    return true;
}

void GameData::setPlayerInfo(const PlayerEntity& entity) {
    // The player is row 1. A record with another id is refused and the current one stays.
    if (entity.id != 1) {
        ENGINE_ASSERT_LINE();
        return;
    }
    player = entity;
}

void GameData::updatePlayerInfo() {
    if (!playerDAO)
        return;
    // The room's items are kept apart from the player record, so they are serialized and written
    // in a second step.
    playerDAO->updateData(player);
    playerDAO->updateMainViewItemsInfo(
        MainSceneItemData::getInstance()->serializeMainSceneItemList());
}

void GameData::setPlayerSettingInfo(const PlayerSettingEntity& entity) {
    // Unlike setPlayerInfo, this writes to the table at once.
    playerSetting = entity;
    if (playerSettingDAO)
        playerSettingDAO->updateData(playerSetting);
}

void GameData::writePlayerColumn(const char* column, long long value) {
    if (playerDAO)
        playerDAO->updateData(column, std::to_string(value));
}

// ---------------------------------------------------------------- progress

GameData::CareAward GameData::awardCarePoint(const ItemEntity& item) {
    CareAward award;
    // The removal is recorded before the first-time test, which looks for a count of exactly 1. In
    // the other order the first removal would read 0 and the second would pass as the first.
    saveRemovedItemHistory(item.itemId);
    if (isListenerAtTheFirstTime(item.itemId)) {
        listenerQueue.push_back(item);
        award.firstTime = true;
    }

    int64_t points = item.baseCarePoint;
    if (BVUtils::MasterUtil::isSpecialType(item.rarity, "E")) {
        // Event items pay a share of the fan count, computed in single precision: the
        // amounts players see follow from it.
        const float rate = static_cast<float>(item.baseCarePoint) / 100.0f;
        // With a baseCarePoint of 25 and 2000 points earned so far, the rate is 0.25 and the item
        // pays 500. The total is the one before this award.
        points = static_cast<int64_t>(static_cast<float>(player.totalCarePoint) * rate);
    }
    if (isFever)
        points = static_cast<int64_t>(static_cast<float>(points) * setting.fever_carePointRate);
    award.points = points;

    PlayerEntity next = player;
    next.carePoint += points;
    next.totalCarePoint += points;
    // careCount stands still during fever, while totalCareCount below goes on counting.
    if (!isFever)
        next.careCount += 1;
    next.totalCareCount += 1;
    // With an interval of 10, the tenth counted removal shows the word and starts again at 0. The
    // comparison also holds if the interval has dropped below the current count.
    if (next.careCount >= getCareWordInterval()) {
        next.careCount = 0;
        award.showCareWord = true;
    }
    // Must come before canNextStage below, which reads the new carePoint from player.
    setPlayerInfo(next);

    // The counter stands on the left so that it advances with each award. With the operands
    // swapped it would stop while the gauge is full.
    award.interstitialDue = increaseInterstitialItemCount() && !canNextStage();
    return award;
}

float GameData::getCarePointGuagePercent() const {
    if (unlockCountsInGrade == 0)
        return 100.0f;
    // With 30 points on a gauge of 120 this gives 25. The size of 0 has been dealt with above, so
    // the division is defined.
    const double percent =
        static_cast<double>(player.carePoint) * 100.0 / static_cast<double>(unlockCountsInGrade);
    if (std::isnan(percent) || percent >= 100.0)
        return 100.0f;
    return static_cast<float>(percent);
}

bool GameData::canNextStage() const {
    // Until the tutorial is finished no release is possible, however full the gauge is.
    if (!isTutorialFinish())
        return false;
    // Compared as integers: a float quotient can read just under 100 on large gauges. A
    // negative size (no chara row after the last one) never fills; a size of 0 is full.
    if (unlockCountsInGrade < 0)
        return false;
    return unlockCountsInGrade == 0 || player.carePoint >= unlockCountsInGrade;
}

void GameData::setNextStage(int, bool, long elapsed, int64_t fanCount, int64_t talkCount) {
    PlayerEntity next = player;
    next.charaId += 1;
    // Recorded under the id of the chara being released, not the one just completed.
    if (playerCharaDAO)
        playerCharaDAO->add(next.charaId, elapsed, fanCount, talkCount);
    NativeExt::CommonNativeBridge::sendEvent("chara release",
                                             engine::stringFormat("id:%d", next.charaId), "", 0);
    canEvolutionFever = true;
    isReviewRequested = true;
    // The gauge starts again from 0, so points beyond the old size are not carried over.
    // totalCarePoint keeps them.
    next.carePoint = 0;
    next.talkCount = 0;
    next.talkRecoverAt = BVUtils::TimeUtil::getNow();
    // Installed before the lookup below, which uses the new player.charaId. The player table gets
    // the change only with a later save.
    setPlayerInfo(next);
    // Past the last chara there is no row: the room keeps showing the one just released.
    CharaEntity released;
    // Loaded into a separate record, so a failed lookup cannot disturb the chara on show.
    if (CharaDAO::getInstance()->getEntityDataById(player.charaId, released))
        chara = released;
    // Has to follow both updates, as it compares the ids of chara and player.
    setUnlockCountsInGrade();
}

CharaEntity GameData::getNextCharaInfo() {
    CharaEntity next;
    for (const auto& c : CharaDAO::getInstance()->getAllEntityDataList())
        if (c.charaId == player.charaId + 1)
            return c;
    // After the last chara nothing matches and the caller gets a default record.
    return next;
}

CharaEntity GameData::getTalkCharaEntity(int charaId) {
    CharaEntity c;
    CharaDAO::getInstance()->getEntityDataById(charaId, c);
    return c;
}

CharaEntity GameData::getStoryCharaEntity(const StoryEntity& story) {
    return getTalkCharaEntity(story.charaId);
}

void GameData::setUnlockCountsInGrade() {
    // A chara record kept from an earlier chara (its own row is missing) counts as 0, so a
    // later chara's gauge has a negative size and never fills.
    const int64_t current = chara.charaId == player.charaId ? chara.unlockCounts : 0;
    // The first chara has none before it, so its whole count is the size of the gauge.
    if (player.charaId < 2) {
        unlockCountsInGrade = current;
        return;
    }
    CharaEntity previous;
    // Set to 0 beforehand so that a missing previous row takes nothing off.
    previous.unlockCounts = 0;
    CharaDAO::getInstance()->getEntityDataById(player.charaId - 1, previous);
    // unlockCounts adds up from chara to chara, so the gauge is the difference: 500 after 300
    // gives 200. When the current row is missing, 0 - 500 gives -500, which canNextStage treats as
    // never full.
    unlockCountsInGrade = current - previous.unlockCounts;
}

// Relies on rows sorted from the largest rank down to the smallest. With ranks 100, 50, 10 and 1,
// position 30 passes 100 and 50, meets 10 and gets the row for 50; position 50 gets that row too.
// Position 200 has no rank above it and gets the first row, and position 1 gets the last.
RankGradeEntity GameData::getRankGradeEntity(int position) {
    const auto& rows = RankGradeDAO::getInstance()->getAllEntityDataList(false);
    if (rows.empty())
        return RankGradeEntity();
    if (position == 1)
        return rows.back();
    bool noneAbove = true;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int t = rows[i].rank;
        if (position < t) {
            noneAbove = false;
        } else if (t < position && !noneAbove) {
            // i is at least 1 here, because noneAbove is cleared only by an earlier row.
            return rows[i - 1];
        }
    }
    return rows.front();
}

std::vector<ItemGradeEntity> GameData::getHonorNameListByType(kHonorType type) {
    std::vector<ItemGradeEntity> list;
    for (const auto& g : ItemGradeDAO::getInstance()->getAllEntityDataList(false))
        if (g.type == static_cast<int>(type))
            list.push_back(g);
    return list;
}

// ---------------------------------------------------------------- master data

bool GameData::checkMaster(kMasterType kind) {
    // All kinds are checked, not just the one asked for: a single server version of -1 makes the
    // answer true for whichever kind was passed.
    for (int v : serverMasterVer) {
        if (v == -1) {
            ENGINE_ASSERT_LINE();
            return true;
        }
    }
    // User version 3 against server version 4 gives true; equal versions give false.
    return userMasterVer[index(kind)] < serverMasterVer[index(kind)];
}

bool GameData::isFirstGame() const {
    // The loop starts at 1, so a version of 0 for kind 0 alone does not make this a first game.
    for (int k = 1; k < kMasterTypeCount; ++k)
        if (userMasterVer[k] == 0)
            return true;
    return false;
}

bool GameData::parceOnOffFlag(const std::string& text) {
    std::string upper = text;
    // toupper is defined only for unsigned char values and EOF, so a plain char that is negative
    // must not be passed to it.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "ON")
        return true;
    // Text other than "on" counts by its leading number: "1" is true, while "0", "off" and empty
    // text are false.
    return std::atoi(text.c_str()) != 0;
}

namespace {
std::string baseFlag(const sqliteDAO::Row& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end()) {
        ENGINE_ASSERT_LINE(); // the base row always carries its flags
        // parceOnOffFlag reads this empty text as off, so a missing column leaves the flag off.
        return std::string();
    }
    return it->second;
}
} // namespace

bool GameData::isEnforceUpdate() const {
    return parceOnOffFlag(baseFlag(baseInfo, "enforceUpdate"));
}

bool GameData::getDbgMasterRead() const {
    return parceOnOffFlag(baseFlag(baseInfo, "d_masterRead"));
}

void GameData::setOldAppVer(const std::string& version) {
    player.old_app_ver = version;
    if (playerDAO)
        playerDAO->updateData("old_app_ver", version);
}

// ---------------------------------------------------------------- records of play

void GameData::getItemEntityById(int itemId, ItemEntity& out) {
    ItemDAO::getInstance()->getEntityDataById(itemId, out, false);
}

void GameData::saveRemovedItemHistory(int itemId) {
    if (playerItemDAO)
        playerItemDAO->add(itemId);
}

bool GameData::isListenerAtTheFirstTime(int itemId) {
    // True only while the table holds one removal of the item, so it has to be asked after that
    // removal is saved and before the next.
    return playerItemDAO && playerItemDAO->getCount(itemId) == 1;
}

int GameData::getListenerAppearanceCount(int itemId) {
    return playerItemDAO ? playerItemDAO->getCount(itemId) : 0;
}

void GameData::saveTalkHistory(int talkId) {
    if (playerTalkDAO)
        playerTalkDAO->add(talkId);
}

int GameData::getPlayerTalkCount(int talkId) {
    // Without a table object the count reads as 0, the same as for a talk that was never played.
    return playerTalkDAO ? playerTalkDAO->getTalkCount(talkId) : 0;
}

int GameData::getPlayerTotalTalkCount() {
    return playerTalkDAO ? playerTalkDAO->getTotalTalkCount() : 0;
}

EventInfoEntity GameData::getEventInfo() {
    EventInfoEntity info;
    EventInfoDAO::getInstance()->getEntityDataById(1, info, false);
    return info;
}

void GameData::getEventBannerData(BannerRandomImageEntity& out) {
    const int n = BannerRandomImageDAO::getInstance()->countAlldata();
    // With no banners, out keeps what the caller put in it.
    if (n <= 0)
        return;
    // lrand48 returns 0 to 2147483647, so u lies from 0 up to but not including 1, and the id
    // below cannot exceed n.
    const double u = static_cast<double>(lrand48()) / 2147483648.0;
    // With 4 banners and u at 0.6, floor(2.4) + 1 picks id 3. This expects ids to run from 1 to n
    // without gaps; an id with no row leaves out unchanged.
    const int id = static_cast<int>(std::floor(u * n)) + 1;
    BannerRandomImageEntity row;
    if (BannerRandomImageDAO::getInstance()->getEntityDataById(id, row)) {
        out.image = row.image;
        out.url = row.url;
    }
}
