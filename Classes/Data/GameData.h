#pragma once
// The game state: the player's progress while the game runs, the master rows that the
// progress selects, and the transient flags through which one scene hands work to the
// next. Every rule that turns removed items into care points, care points into chara
// releases, and play time into talks, TV views and new items reads and writes it.
//
// Main thread only. Every "now" is BVUtils::TimeUtil::getNow(); calendar steps use the
// device's local time zone.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Data/AlbumCharaDTO.h"
#include "Data/AlbumItemDTO.h"
#include "Data/SaveData.h"
#include "DataModel/DAO/BannerRandomImageEntity.h"
#include "DataModel/DAO/CharaEntity.h"
#include "DataModel/DAO/CommonUnlockEntity.h"
#include "DataModel/DAO/EventInfoEntity.h"
#include "DataModel/DAO/ImobileIdEntity.h"
#include "DataModel/DAO/ItemEntity.h"
#include "DataModel/DAO/ItemGradeEntity.h"
#include "DataModel/DAO/Player/PlayerEntity.h"
#include "DataModel/DAO/Player/PlayerSettingEntity.h"
#include "DataModel/DAO/RankGradeEntity.h"
#include "DataModel/DAO/SettingEntity.h"
#include "DataModel/DAO/StageEntity.h"
#include "DataModel/DAO/StoryEntity.h"

class GameData : public SaveData {
public:
    /// Tutorial progress; the tutorial counts as finished above 4.
    using kTutorialPhase = int;
    enum kReviewStatus { kReviewed = 0, kDeclined = 1 };
    enum kHonorType { kHonorItem = 0, kHonorTalk = 1 };

    /// What the room needs to know after a care point award.
    struct CareAward {
        int64_t points = 0;           ///< care points earned by this removal
        bool showCareWord = false;    ///< the speech balloon shows a care word now
        bool interstitialDue = false; ///< the scene base should try an interstitial
        bool firstTime = false;       ///< first removal ever of this item (queued for the popup)
    };

    /// Integer in [lo, hi] for the weighted draws; tests install a fixed source.
    using DrawSource = std::function<int(int lo, int hi)>;

    static GameData* getInstance();
    /// Deletes the instance; the next getInstance makes a fresh one (tests).
    static void destroyInstance();

    // --- loading and saving ---------------------------------------------------------
    bool init() override;
    virtual bool getReady() const { return ready; }
    virtual void setReady(bool isReady) { ready = isReady; }
    virtual long getLastInfeedDisplayedAt() const { return lastInfeedDisplayedAt; }
    virtual void setLastInfeedDisplayedAt(long t) { lastInfeedDisplayedAt = t; }
    virtual void updateAvailableItemEntityList();
    virtual void getAvailableItemEntityList(int stageId, int charaId, std::vector<ItemEntity>& out,
                                            bool filter);
    std::vector<ItemEntity>& getAvailableItemEntityList(bool refresh);

    void setPlayerInfo(const PlayerEntity& entity);
    const PlayerEntity& getPlayerInfo() const { return player; }
    /// Writes the player row and the room item list.
    void updatePlayerInfo();
    void backgroundSaveData() { updatePlayerInfo(); }
    void setLastPlayedAt(long t) { player.lastPlayedAt = t; }
    void setPlayerSettingInfo(const PlayerSettingEntity& entity);
    const PlayerSettingEntity& getPlayerSettingInfo() const { return playerSetting; }

    // --- progress ---------------------------------------------------------------------
    /// One removed item landed in the dust box: counts, points and what the room shows.
    CareAward awardCarePoint(const ItemEntity& item);
    /// Gauge fill 0..100 (computed in double precision, capped at 100).
    float getCarePointGuagePercent() const;
    /// The gauge is full (carePoint >= its size, or a size of 0) and the tutorial is done.
    bool canNextStage() const;
    /// Releases the next chara.
    void setNextStage(int unused, bool unusedFlag, long elapsed, int64_t fanCount,
                      int64_t talkCount);
    CharaEntity getNextCharaInfo();
    CharaEntity getTalkCharaEntity(int charaId);
    CharaEntity getStoryCharaEntity(const StoryEntity& story);
    void setUnlockCountsInGrade();
    int64_t getUnlockCountsInGrade() const { return unlockCountsInGrade; }
    RankGradeEntity getRankGradeEntity(int position);
    std::vector<ItemGradeEntity> getHonorNameListByType(kHonorType type);

    // --- master data and versions -----------------------------------------------------
    bool checkMaster(kMasterType kind);
    bool isFirstGame() const;
    bool isEnforceUpdate() const;
    bool getDbgMasterRead() const;
    static bool parceOnOffFlag(const std::string& text);
    std::string getAppVer() const { return appVersion; }
    std::string getOldAppVer() const { return player.old_app_ver; }
    void setOldAppVer(const std::string& version);

    // --- records of play ----------------------------------------------------------------
    void getItemEntityById(int itemId, ItemEntity& out);
    void saveRemovedItemHistory(int itemId);
    bool isListenerAtTheFirstTime(int itemId);
    int getListenerAppearanceCount(int itemId);
    void saveTalkHistory(int talkId);
    int getPlayerTalkCount(int talkId);
    int getPlayerTotalTalkCount();
    int getCareWordInterval() const { return stage.careWordInterval_normal; }
    EventInfoEntity getEventInfo();
    /// Every chara in albumOrder, released or not, with its release record.
    std::vector<AlbumCharaDTO> getAlbumCharaData();
    /// The album's items in albumOrder; uncollected ones outside their limited period are
    /// left out (their index numbers stay used).
    std::vector<AlbumItemDTO> getAlbumItemData();
    void getEventBannerData(BannerRandomImageEntity& out);

    // --- talks and TV -------------------------------------------------------------------
    int getTalkRemainCount();
    void decreaseTalkCount();
    void addTalkCountRecoverTime();
    int getTalkCountRecoverTimeLeft(long now) const;
    void setTalkRecoverDate(long t) { player.talkRecoverAt = t; }
    long getTalkRecoverDate() const { return player.talkRecoverAt; }
    void resetTalkCount();
    int getTvRemainCount();
    void decreaseTvCount();
    void setTvRecoverTime();
    int getTvCountRecoverTimeLeft(long now) const;
    void setTvRecoverDate(long t) { player.tvRecoverAt = t; }
    long getTvRecoverDate() const { return player.tvRecoverAt; }
    void resetTvCount();

    // --- room items ---------------------------------------------------------------------
    void setAddNextItemTime(long t);
    void pauseAddNextItem() { player.nextAddItemTime = 0; }
    void resumeAddNextItem();
    /// Adds the items due by now (several after time away, up to the room's capacity).
    bool addNextItem(long now, bool background);
    /// Catch-up after a pause or time away.
    void onResume(long now);
    int getItemInterval(bool background) const;
    bool canAddMainSceneItem() const;
    /// Weighted draw of the next item from the candidates; out is unchanged on no draw.
    void getNextItemEntity(const std::vector<ItemEntity>& list, ItemEntity& out);
    void setDrawSource(DrawSource source) { drawSource = std::move(source); }
    /// Integer in [lo, hi] from the installed draw source, else from a Mersenne Twister
    /// seeded from "/dev/urandom" for this draw only.
    int drawInt(int lo, int hi);

    // --- fevers, ads, review, share, notifications, tutorial --------------------------------
    bool canStartEventFever() const;
    bool canShowInterstitialAd();
    bool increaseInterstitialItemCount();
    void setLastAdDisplayedAt(long t);
    void setReviewStatus(kReviewStatus status);
    bool canReview() const;
    void setDailyShareFlg(bool flag);
    bool getDailyShareFlg();
    bool canPush() const { return ready && isTutorialFinish(); }
    int getTutorialPhase() const { return player.tutorialPhase; }
    void setTutorialPhase(kTutorialPhase phase);
    bool isTutorialFinish() const { return player.tutorialPhase > 4; }

    // --- unlock conditions ----------------------------------------------------------------
    bool isUnlocked(long now, const CommonUnlockEntity& record, bool skipCarePoint);
    bool isInLimitedPeriod(long now, const CommonUnlockEntity& record, bool unused);
    static bool isUnlockSDateTime(long now, const std::string& date, const std::string& time);
    static bool isUnlockEDateTime(long now, const std::string& date, const std::string& time);
    static bool isUnlockDOW(long now, const std::string& days);
    bool isUnlockAppId(const std::string& ids);
    bool isUnlockTargetAppVer(const std::string& target) const;

    /// Local midnight following t.
    static long nextLocalMidnight(long t);

    // --- members (read and written by the scenes) -------------------------------------------
    bool ready = false;
    long lastInfeedDisplayedAt = 0;
    int64_t unlockCountsInGrade = 0;
    SettingEntity setting;
    StageEntity stage;
    CharaEntity chara;
    ImobileIdEntity adSpotIds;
    PlayerEntity player;
    PlayerSettingEntity playerSetting;
    std::deque<ItemEntity> listenerQueue;
    int feverRequest = 0;
    bool isFever = false;
    bool canEvolutionFever = false;
    bool canNewListenerFever = false;
    bool canNewTalkFever = false;
    bool isReviewRequested = false;
    bool isFirstRoomEntry = true;
    bool isFirstInterstitial = true;
    int interstitialItemCount = 0;
    bool isAdRegistered = false;
    // Written by the ad results, which arrive on the ad SDK's thread.
    std::atomic<bool> isTvRewardInRoom{false};
    std::atomic<bool> isTvRewardInTalk{false};
    std::atomic<bool> isAdstirVideoUnavailable{false};
    std::atomic<bool> isAdstirVideoIdle{false};
    std::atomic<bool> isTvVideoUnrewarded{false};
    std::string currentBgm;
    std::vector<ItemEntity> availableItems;
    bool needsRoomCurtain = false;
    bool isAlbumAfterStory = false;
    bool isServerTimeFailed = false;

private:
    GameData();
    /// Writes one column of the player row as decimal text.
    void writePlayerColumn(const char* column, long long value);

    DrawSource drawSource;
    bool loggedZeroTalkInterval = false;
    static GameData* _instance;
};
