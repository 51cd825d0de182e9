#pragma once
// Chooses the next ordinary talk for the current chara, loads a talk's script, builds the
// album's talk list and names the honor titles of play counts. Holds no state: every call
// reads the talk tables and the player's talk records.
#include "Data/AlbumTalkDTO.h"
#include "Data/GameData.h"
#include "DataModel/DAO/ItemGradeEntity.h"
#include "DataModel/DAO/TalkDetailDTO.h"
#include "DataModel/DAO/TalkEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <string>
#include <vector>

class TalkData final {
public:
    static TalkData* getInstance();

    /// Route id of a talk drawn from the chara's candidates, "0" when none can be played.
    virtual std::string getRouteId(int charaId, int stageId);
    /// The same; the routes already played in this visit do not narrow the choice.
    virtual std::string getRouteId(int charaId, int stageId,
                                   const std::vector<std::string>& played);
    virtual ~TalkData() = default;

    /// Weighted draw over the unlocked candidates, event talks taking the chara's
    /// eventRatio percent; "0" for an empty list or a draw that falls through.
    std::string getRouteIdFromTalkEntityList(const std::vector<TalkEntity>& list);
    /// The talk whose route is routeId into out (out untouched when there is none).
    void getTalkInfo(const std::string& routeId, TalkEntity& out);
    /// Appends the script lines of the route and its sub-routes, in table order.
    void getTalkDetail(const std::string& routeId, std::vector<TalkDetailDTO>& out);
    /// True when the talk has a play record (the talk scene shows NEW when false).
    bool isFirstTimeToPlay(int talkId);
    /// The opposite sense over rows already read: false when a row's id is talkId.
    bool isFirstTimeToPlay(int talkId, const sqliteDAO::RowList& playerTalkRows);
    /// Title of the grade whose range holds count, the last grade's when none does, empty
    /// without grades.
    std::string getHonor(int count, GameData::kHonorType type,
                         const std::vector<ItemGradeEntity>& grades);
    std::string getHonor(int count, GameData::kHonorType type);
    /// The album's talks in albumOrder: every played talk, and the unplayed ones that are
    /// in their limited period now.
    std::vector<AlbumTalkDTO> getTalkInfoList();

private:
    TalkData() = default;
    static TalkData* _instance;
};
