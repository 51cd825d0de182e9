#pragma once
// The "story" master table: the longer scripted scenes.
#include "DataModel/DAO/StoryEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <vector>

class StoryDAO final : public sqliteDAO {
public:
    static StoryDAO* getInstance();
    /// Columns read into StoryEntity.
    static const __FieldName _fieldNames;

    static StoryEntity convertToEntity(const Row& row);
    /// Every row in table order; an empty table writes an assertion line.
    std::vector<StoryEntity> getAllEntityDataList();
    /// The first story of that character and stage into out; false (assertion line, out
    /// untouched) when none.
    bool getEntityDataById(int charaId, int stageId, StoryEntity& out);
    /// The first story of type "Z" (shown on a reset).
    bool getResetStoryData(StoryEntity& out);
    /// The first story of type "A" (shown when everything is cleared).
    bool getAllClearedStoryData(StoryEntity& out);
    /// Every story of the character with type "E", in table order.
    std::vector<StoryEntity> getEventStoryData(int charaId);
    /// Every story of the character with type "C", in table order.
    std::vector<StoryEntity> getAfterClearedStoryData(int charaId);

protected:
    StoryDAO();

private:
    bool firstByCondition(const std::map<std::string, std::string>& condition, StoryEntity& out);
    std::vector<StoryEntity> listByCondition(const std::map<std::string, std::string>& condition);

    static StoryDAO* m_mySingleton;
};
