#pragma once
// Looks up stories, loads their scripts with the answers the player chose before, and
// records which stories were watched and which answers were chosen. Holds no state: every
// call reads or writes the story tables and "playerStory".
#include "DataModel/DAO/Player/PlayerStoryEntity.h"
#include "DataModel/DAO/StoryEntity.h"
#include "DataModel/DAO/TalkDetailDTO.h"

#include <string>
#include <vector>

class StoryData final {
public:
    static StoryData* getInstance();

    /// The first story of the chara and stage into out (out untouched when none); the
    /// flag is accepted and ignored.
    void getStoryData(int charaId, int stageId, StoryEntity& out, bool unused);
    /// The first story of type "Z" (reset) into out.
    void getResetStoryData(StoryEntity& out);
    /// The first story of type "A" (everything cleared) into out.
    void getAllClearedStoryData(StoryEntity& out);
    /// Every story of the chara of type "E", in table order.
    std::vector<StoryEntity> getEventStoryData(int charaId);
    /// Every story of the chara of type "C", in table order.
    std::vector<StoryEntity> getAfterClearedStoryData(int charaId);

    /// Records the answer chosen on a route of a story: 0 a, 1 b, 2 c (others none).
    void saveSelectedStory(int storyId, const std::string& routeId, int choice);
    /// The player's records of the story's routes.
    std::vector<PlayerStoryEntity> getSelectedInfoList(int storyId);
    /// Watched to the end (watchedOnly), or seen at all.
    bool hasWatchedRecord(int storyId, bool watchedOnly);
    /// Marks the story watched, adding a record without a route when it has none.
    void saveWatchedStory(int storyId);

    /// Appends the script lines of the route to out with scene set, then marks the
    /// answers chosen before (every answer when force is set, or in scene 2 for stories
    /// of types other than "E" and "C").
    void getTalkDetail(int storyId, const std::string& storyType, const std::string& routeId,
                       TalkDetailDTO::kTalkScene scene, std::vector<TalkDetailDTO>& out,
                       bool force);

private:
    StoryData() = default;
    static StoryData* _instance;
};
