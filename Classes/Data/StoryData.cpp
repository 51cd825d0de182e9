/*
 * Passes story lookups to StoryDAO and the player's history to PlayerStoryDAO, and joins the two
 * when a script is loaded. Records written by saveSelectedStory and saveWatchedStory are what
 * getTalkDetail later reads back, so an answer shows as chosen only in scripts loaded after it was
 * saved.
 */
#include "Data/StoryData.h"

#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/StoryDAO.h"
#include "DataModel/DAO/StoryTalkDetailDAO.h"

#include <engine/Log.h>

#include <new>

StoryData* StoryData::_instance = nullptr;

StoryData* StoryData::getInstance() {
    if (!_instance)
        _instance = new (std::nothrow) StoryData();
    return _instance;
}

void StoryData::getStoryData(int charaId, int stageId, StoryEntity& out, bool) {
    StoryDAO::getInstance()->getEntityDataById(charaId, stageId, out);
}

void StoryData::getResetStoryData(StoryEntity& out) {
    StoryDAO::getInstance()->getResetStoryData(out);
}

void StoryData::getAllClearedStoryData(StoryEntity& out) {
    StoryDAO::getInstance()->getAllClearedStoryData(out);
}

std::vector<StoryEntity> StoryData::getEventStoryData(int charaId) {
    return StoryDAO::getInstance()->getEventStoryData(charaId);
}

std::vector<StoryEntity> StoryData::getAfterClearedStoryData(int charaId) {
    return StoryDAO::getInstance()->getAfterClearedStoryData(charaId);
}

// The choice becomes three flags of which at most one is true: 1 stores false, true, false, and 3
// stores three falses.
void StoryData::saveSelectedStory(int storyId, const std::string& routeId, int choice) {
    PlayerStoryDAO::getInstance()->add(storyId, routeId, choice == 0, choice == 1, choice == 2);
}

std::vector<PlayerStoryEntity> StoryData::getSelectedInfoList(int storyId) {
    return PlayerStoryDAO::getInstance()->getSelectedInfoList(storyId);
}

bool StoryData::hasWatchedRecord(int storyId, bool watchedOnly) {
    PlayerStoryDAO* dao = PlayerStoryDAO::getInstance();
    return watchedOnly ? dao->hasWatchedRecord(storyId) : dao->hasRecord(storyId);
}

void StoryData::saveWatchedStory(int storyId) {
    PlayerStoryDAO* dao = PlayerStoryDAO::getInstance();
    // A story that already has a record is updated instead of added again; a new one gets route
    // "0" and no chosen answer.
    if (dao->hasRecord(storyId))
        dao->updateToWatched(storyId);
    else
        dao->add(storyId, "0", false, false, false);
}

void StoryData::getTalkDetail(int storyId, const std::string& storyType, const std::string& routeId,
                              TalkDetailDTO::kTalkScene scene, std::vector<TalkDetailDTO>& out,
                              bool force) {
    StoryTalkDetailDAO::getInstance()->getTalkDetailDataList(routeId, scene, out);
    const std::vector<PlayerStoryEntity> selected = getSelectedInfoList(storyId);
    // Without any record there is nothing to mark, so the lines stay as the DAO delivered them.
    if (!force && selected.empty())
        return;
    const bool markAll = force || (scene == TalkDetailDTO::kTalkScene::kOther && storyType != "E" &&
                                   storyType != "C");
    // The loop covers all of out, including lines that were there before the call. A line takes
    // its flags from the first record with the same route, and one without such a record keeps its
    // own.
    for (auto& line : out) {
        if (markAll) {
            line.isSelect_a = line.isSelect_b = line.isSelect_c = true;
            continue;
        }
        for (const auto& record : selected) {
            if (record.routeId == line.routeId) {
                line.isSelect_a = record.isSelect_a;
                line.isSelect_b = record.isSelect_b;
                line.isSelect_c = record.isSelect_c;
                break;
            }
        }
    }
}
