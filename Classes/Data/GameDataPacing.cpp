// Counters, timers and pacing of the game state: talk and TV counts, room item timing
// with catch-up after time away, the weighted item draw, event fever, interstitial
// pacing, review, daily share and the tutorial phase.
#include "Data/GameData.h"

#include "Data/MainSceneItemData.h"
#include "DataModel/DAO/ItemDAO.h"
#include "NativeExt/CommonNativeBridge.h"
#include "Utils/MasterUtil.h"
#include "Utils/TimeUtil.h"

#include <engine/Log.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>

namespace {

// The candidate filter and the weighted draw share this test, so both split event items from
// normal ones in the same way.
bool isEventItem(const ItemEntity& item) {
    return BVUtils::MasterUtil::isSpecialType(item.rarity, "E");
}

} // namespace

long GameData::nextLocalMidnight(long t) {
    time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    localtime_r(&tt, &tm);
    // The day may run past the end of the month; mktime normalises it, so January 32 becomes
    // February 1.
    tm.tm_mday += 1;
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    // Lets mktime work out daylight saving for the new day. Adding 86400 seconds instead would
    // miss midnight on days of 23 or 25 hours.
    tm.tm_isdst = -1;
    return static_cast<long>(mktime(&tm));
}

// ---------------------------------------------------------------- talks

void GameData::decreaseTalkCount() {
    PlayerEntity next = player;
    // talkCount holds used talks, so taking one away from the player raises it, up to the stage's
    // maximum.
    next.talkCount = std::min(next.talkCount + 1, stage.talk_max);
    setPlayerInfo(next);
    writePlayerColumn("talkCount", player.talkCount);
    addTalkCountRecoverTime();
}

void GameData::addTalkCountRecoverTime() {
    const long now = BVUtils::TimeUtil::getNow();
    // Recovery times queue up behind each other. With an interval of 600, a talk at 1000 after
    // full recovery sets 1600, and another at 1100 moves it to 2200.
    player.talkRecoverAt = std::max(player.talkRecoverAt, now) + stage.talk_interval;
    writePlayerColumn("talkRecoverAt", player.talkRecoverAt);
}

int GameData::getTalkCountRecoverTimeLeft(long now) const {
    return static_cast<int>(std::max(0L, player.talkRecoverAt - now));
}

// While recovery runs, the used count is derived from the time left rather than trusted as stored,
// so talks come back without any timer. This getter therefore changes the player state.
int GameData::getTalkRemainCount() {
    const long now = BVUtils::TimeUtil::getNow();
    const long left = getTalkCountRecoverTimeLeft(now);
    if (left > 0) {
        engine::log("完全回復まであと%ld秒", left);
        if (stage.talk_interval <= 0) {
            // A bad master row: treat every talk as back at once rather than divide by 0.
            if (!loggedZeroTalkInterval) {
                engine::logError(
                    "stage %d: talk_interval %d is not positive; every talk is back at once",
                    stage.stageId, stage.talk_interval);
                // Keeps the error to one log line per instance, since this branch can be reached
                // on every query.
                loggedZeroTalkInterval = true;
            }
            resetTalkCount();
        } else {
            // A device clock set back makes the time left longer than a full recovery
            // takes: the count of used talks still stays within the maximum.
            PlayerEntity next = player;
            // A started interval still counts as a used talk: 1500 seconds left at 600 each gives
            // 2 + 1 = 3 used, so 2 of 5 remain. With 10000 seconds left the quotient gives 17,
            // which is capped to 5.
            next.talkCount = static_cast<int>(
                std::min<long>(left / stage.talk_interval + 1, std::max(0, stage.talk_max)));
            setPlayerInfo(next);
        }
    } else if (player.talkCount > 0) {
        resetTalkCount();
    }
    return std::max(0, stage.talk_max - player.talkCount);
}

void GameData::resetTalkCount() {
    PlayerEntity next = player;
    next.talkCount = 0;
    setPlayerInfo(next);
    // Moving the recovery time to now makes the time left 0, so the next query does not derive
    // used talks from an old date.
    player.talkRecoverAt = BVUtils::TimeUtil::getNow();
}

// ---------------------------------------------------------------- TV

void GameData::decreaseTvCount() {
    PlayerEntity next = player;
    next.tvCount = std::min(next.tvCount + 1, stage.tv_max);
    setPlayerInfo(next);
    // Must follow the count update, because the recovery time depends on the stored tvCount.
    setTvRecoverTime();
}

void GameData::setTvRecoverTime() {
    const long now = BVUtils::TimeUtil::getNow();
    // Unlike talks, TV views all come back together at the next local midnight. With none used
    // there is nothing to wait for, and the time is now.
    player.tvRecoverAt = player.tvCount > 0 ? nextLocalMidnight(now) : now;
}

int GameData::getTvCountRecoverTimeLeft(long now) const {
    return static_cast<int>(std::max(0L, player.tvRecoverAt - now));
}

int GameData::getTvRemainCount() {
    // The reset happens lazily, on the first query after the recovery time has passed.
    if (getTvCountRecoverTimeLeft(BVUtils::TimeUtil::getNow()) == 0 && player.tvCount > 0)
        resetTvCount();
    return std::max(0, stage.tv_max - player.tvCount);
}

void GameData::resetTvCount() {
    PlayerEntity next = player;
    next.tvCount = 0;
    setPlayerInfo(next);
    setTvRecoverTime();
}

// ---------------------------------------------------------------- room items

int GameData::getItemInterval(bool background) const {
    return static_cast<int>(background ? stage.item_Interval_BG : stage.item_Interval_normal);
}

void GameData::setAddNextItemTime(long t) {
    time_t tt = static_cast<time_t>(t);
    struct tm tm {};
    localtime_r(&tt, &tm);
    // The foreground interval is used here even when the call follows a background catch-up.
    tm.tm_sec += getItemInterval(false);
    tm.tm_isdst = -1;
    player.nextAddItemTime = static_cast<long>(mktime(&tm));
}

void GameData::resumeAddNextItem() {
    // 0 marks a paused timer. A time already pending is left alone, so repeated resumes do not
    // push the next item back.
    if (player.nextAddItemTime == 0)
        setAddNextItemTime(BVUtils::TimeUtil::getNow());
}

bool GameData::canAddMainSceneItem() const {
    return MainSceneItemData::getInstance()->getMainSceneItemNum() < stage.item_max;
}

bool GameData::addNextItem(long now, bool background) {
    if (!isTutorialFinish() || player.nextAddItemTime == 0)
        return false;
    double d = static_cast<double>(now - player.nextAddItemTime);
    if (d < 0)
        return false;
    if (!canAddMainSceneItem()) {
        // A full room restarts the wait, so no backlog builds up while there is no space.
        setAddNextItemTime(now);
        return false;
    }
    // In the background the candidates are worked out afresh, since unlock conditions may have
    // changed during the time away; in the foreground the cached list is reused.
    const std::vector<ItemEntity> candidates = getAvailableItemEntityList(background);
    const int interval = getItemInterval(background);
    MainSceneItemData* room = MainSceneItemData::getInstance();
    // d is how late the room is, in seconds. At 150 seconds late with an interval of 60 it runs
    // 150, 90, 30, -30 and adds three items; exactly on time adds one.
    while (d >= 0) {
        ItemEntity drawn;
        getNextItemEntity(candidates, drawn);
        MainSceneItemDTO entry;
        entry.tag = -1;
        entry.type = 0;
        entry.rId = 0;
        entry.itemId = drawn.itemId;
        room->addMainSceneItem(entry);
        if (!canAddMainSceneItem())
            break;
        d -= interval;
    }
    // Counts from now, which drops any lateness left over when the room filled up or a part
    // interval remained.
    setAddNextItemTime(now);
    return true;
}

void GameData::onResume(long now) {
    if (!isTutorialFinish())
        return;
    // The catch-up needs the old due time, so it must come before the timer is restarted below. A
    // paused timer gets no catch-up but does start running again.
    if (player.nextAddItemTime > 0)
        addNextItem(now, true);
    setAddNextItemTime(now);
}

// The stage and chara ids have no influence on the result. With filter off, locked items are kept,
// but event items are still dropped when the server time failed.
void GameData::getAvailableItemEntityList(int, int, std::vector<ItemEntity>& out, bool filter) {
    std::vector<ItemEntity> rows = ItemDAO::getInstance()->getNormalEntityDataList(false);
    if (rows.empty())
        ENGINE_ASSERT_LINE();
    const long now = BVUtils::TimeUtil::getNow();
    std::vector<ItemEntity> kept;
    kept.reserve(rows.size());
    for (const auto& row : rows) {
        if (filter && !isUnlocked(now, row, false))
            continue;
        if (isServerTimeFailed && isEventItem(row))
            continue; // the clock cannot be trusted for dated items
        kept.push_back(row);
    }
    out = std::move(kept);
}

void GameData::updateAvailableItemEntityList() {
    getAvailableItemEntityList(player.stageId, player.charaId, availableItems, true);
}

// Returns the member itself, so a later refresh changes what the caller holds; addNextItem takes a
// copy.
std::vector<ItemEntity>& GameData::getAvailableItemEntityList(bool refresh) {
    if (refresh)
        updateAvailableItemEntityList();
    return availableItems;
}

int GameData::drawInt(int lo, int hi) {
    if (drawSource)
        return drawSource(lo, hi);
    std::random_device device("/dev/urandom");
    std::mt19937 engine(device());
    return std::uniform_int_distribution<int>(lo, hi)(engine);
}

void GameData::getNextItemEntity(const std::vector<ItemEntity>& list, ItemEntity& out) {
    if (list.empty()) {
        ENGINE_ASSERT_LINE();
        return;
    }
    // Event items together get listenerEventRatio of 100 and normal items the rest, each kind
    // split by baseRate. With a ratio of 20, event rates 1 and 3 get shares 5 and 15; if the
    // normal rates sum to 8, a normal item of rate 2 gets 20. Without event rates, normal items
    // share the full 100.
    double sumE = 0, sumN = 0;
    for (const auto& item : list)
        (isEventItem(item) ? sumE : sumN) += item.baseRate;
    const double ratio = chara.listenerEventRatio;
    double weightE = 0, weightN = 0;
    if (sumE > 0) {
        weightE = ratio / sumE;
        weightN = (100.0 - ratio) / sumN;
    } else {
        weightN = 100.0 / sumN;
    }
    // The draw walks down the list, subtracting shares until c reaches 0 or below: 30 against
    // shares 5, 15 and 20 goes 25, 10, -10 and picks the third item.
    double c = drawInt(0, 100);
    for (const auto& item : list) {
        double share = (isEventItem(item) ? weightE : weightN) * item.baseRate;
        // Dividing by a zero sum gives infinity, and infinity times a zero rate is NaN. Once in c,
        // NaN would make each later comparison false and no item would be picked.
        if (!std::isfinite(share))
            share = 0; // a kind whose rates sum to 0 takes no share of the draw
        c -= share;
        if (c <= 0) {
            if (item.itemId > 0)
                ItemDAO::getInstance()->getEntityDataById(item.itemId, out, false);
            return;
        }
    }
}

// ---------------------------------------------------------------- fevers and ads

bool GameData::canStartEventFever() const {
    // A value of 0 in the master switches the fever off; otherwise it can start only while the
    // value differs from the one in the player's row.
    return setting.event_fever != 0 && setting.event_fever != player.eventFeverVer &&
           isTutorialFinish();
}

void GameData::setLastAdDisplayedAt(long t) {
    player.lastAdDisplayedAt = t;
    isFirstInterstitial = false;
}

bool GameData::increaseInterstitialItemCount() {
    if (feverRequest != 0 || isFever) {
        // A fever discards the progress made so far, so counting starts again from zero
        // afterwards.
        interstitialItemCount = 0;
        return false;
    }
    if (++interstitialItemCount >= setting.interstitial_ad_inerval_num) {
        interstitialItemCount = 0;
        return true;
    }
    return false;
}

bool GameData::canShowInterstitialAd() {
    if (!isTutorialFinish() || feverRequest != 0 || isFever)
        return false;
    const long now = BVUtils::TimeUtil::getNow();
    // The first check is decided by chance alone, without the time, review or queue tests. Even a
    // losing draw uses it up and starts the waiting time.
    if (isFirstInterstitial) {
        isFirstInterstitial = false;
        setLastAdDisplayedAt(now);
        const double u = static_cast<double>(lrand48()) / 2147483648.0;
        // lrand48 stays below 2^31, so the draw is 0 to 99. A rate of 0.5 passes for 0 to 49.
        return static_cast<int>(std::floor(u * 100)) % 100 <
               static_cast<int>(setting.interstitial_ad_rate * 100);
    }
    // The full interval must have passed: with the last ad at 1000 and 180 seconds to wait, 1180
    // is still refused and 1181 is the first second allowed.
    if (player.lastAdDisplayedAt + setting.interstitial_ad_inerval_sec >= now)
        return false;
    if (isReviewRequested)
        return false;
    return listenerQueue.empty();
}

// ---------------------------------------------------------------- review, share, tutorial

void GameData::setReviewStatus(kReviewStatus status) {
    // Either answer is stored in its own column, and either one alone makes canReview false from
    // then on.
    if (status == kReviewed) {
        player.isReview = true;
        writePlayerColumn("isReview", 1);
    } else if (status == kDeclined) {
        player.notReview = true;
        writePlayerColumn("notReview", 1);
    }
}

bool GameData::canReview() const {
    return isTutorialFinish() && !player.isReview && !player.notReview &&
           setting.reviewGrade != 0 && !isFever && isReviewRequested;
}

void GameData::setDailyShareFlg(bool flag) {
    player.isDailyShared = flag;
    // Clearing the flag also fixes when it comes back: getDailyShareFlg sets it to true again on
    // the first query at or after this midnight.
    if (!flag)
        player.dailyShareRecoverAt = nextLocalMidnight(BVUtils::TimeUtil::getNow());
}

bool GameData::getDailyShareFlg() {
    if (!player.isDailyShared && player.dailyShareRecoverAt - BVUtils::TimeUtil::getNow() <= 0)
        player.isDailyShared = true;
    return player.isDailyShared;
}

void GameData::setTutorialPhase(kTutorialPhase phase) {
    NativeExt::CommonNativeBridge::sendEvent("tutorial", engine::stringFormat("Phase:%d", phase),
                                             "", 0);
    // Going above 4 opens the features gated by isTutorialFinish, such as room items, event fever,
    // interstitials and review.
    player.tutorialPhase = phase;
    writePlayerColumn("tutorialPhase", phase);
}
