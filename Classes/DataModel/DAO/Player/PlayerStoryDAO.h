#pragma once
// The story routes the player has seen and the answers chosen on them ("playerStory"),
// with two in-memory sets: stories that have any row, and stories watched to the end.
#include <set>
#include <string>
#include <vector>

#include "DataModel/DAO/Player/PlayerStoryEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

class PlayerStoryDAO : public sqliteDAO {
public:
    static PlayerStoryDAO* getInstance();
    static const __FieldName _fieldNames;

    virtual void initParam();
    virtual ~PlayerStoryDAO() = default;

    /// Creates or upgrades the table and rebuilds the sets.
    int createTable();
    void initStoryIds();
    bool hasRecord(int storyId) const { return _storyIds.count(storyId) > 0; }
    bool hasWatchedRecord(int storyId) const { return _watchedStoryIds.count(storyId) > 0; }
    /// Records a route of a story (once) and the answers chosen on it.
    int add(int storyId, const std::string& routeId, bool selA, bool selB, bool selC);
    /// Marks every route of a story watched; ids of 0 or less do nothing.
    int updateToWatched(int storyId);
    std::vector<PlayerStoryEntity> getSelectedInfoList(int storyId);

private:
    PlayerStoryDAO();
    static PlayerStoryDAO* m_mySingleton;
    std::set<int> _storyIds;
    std::set<int> _watchedStoryIds;
};
