#include "DataModel/DAO/StoryDAO.h"

#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

#include <new>

StoryDAO* StoryDAO::m_mySingleton = nullptr;
const __FieldName StoryDAO::_fieldNames = sqliteDAO::makeFieldNames(
    "storyId, storyType, parentStoryId, watchOrder, stageId, charaId, talkRouteId, albumOrder, "
    "title, description, unlockHint, unlock_totalCarePoint, unlock_totalCareCount, "
    "unlock_STime, unlock_ETime, unlock_SDate, unlock_EDate, unlock_DOW, unlock_appId, "
    "ios_ver, android_ver,");

StoryDAO* StoryDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) StoryDAO(); });
}

StoryDAO::StoryDAO() : sqliteDAO("story") {
    columnNames.push_back("storyId");
}

StoryEntity StoryDAO::convertToEntity(const Row& row) {
    RowReader reader(row);
    const __FieldName& f = _fieldNames;
    StoryEntity entity;
    reader.readUnlock(entity);
    entity.storyId = reader.toInt(f[0]);
    entity.storyType = reader.text(f[1]);
    entity.parentStoryId = reader.toInt(f[2]);
    entity.watchOrder = reader.toInt(f[3]);
    entity.stageId = reader.toInt(f[4]);
    entity.charaId = reader.toInt(f[5]);
    entity.talkRouteId = reader.text(f[6]);
    entity.albumOrder = reader.toFloat(f[7]);
    entity.title = reader.text(f[8]);
    entity.description = reader.text(f[9]);
    entity.unlockHint = reader.text(f[10]);
    reader.logFaults("story");
    return entity;
}

std::vector<StoryEntity> StoryDAO::getAllEntityDataList() {
    std::vector<StoryEntity> list;
    readAllEntities(list, convertToEntity);
    return list;
}

bool StoryDAO::firstByCondition(const std::map<std::string, std::string>& condition,
                                StoryEntity& out) {
    RowList rows = getDataByCondition(condition);
    if (rows.empty()) {
        ENGINE_ASSERT_LINE();
        return false;
    }
    out = convertToEntity(rows.front());
    return true;
}

std::vector<StoryEntity>
StoryDAO::listByCondition(const std::map<std::string, std::string>& condition) {
    std::vector<StoryEntity> list;
    for (const auto& row : getDataByCondition(condition))
        list.push_back(convertToEntity(row));
    return list;
}

bool StoryDAO::getEntityDataById(int charaId, int stageId, StoryEntity& out) {
    return firstByCondition(
        {{"charaId", std::to_string(charaId)}, {"stageId", std::to_string(stageId)}}, out);
}

bool StoryDAO::getResetStoryData(StoryEntity& out) {
    return firstByCondition({{"storyType", "Z"}}, out);
}

bool StoryDAO::getAllClearedStoryData(StoryEntity& out) {
    return firstByCondition({{"storyType", "A"}}, out);
}

std::vector<StoryEntity> StoryDAO::getEventStoryData(int charaId) {
    return listByCondition({{"charaId", std::to_string(charaId)}, {"storyType", "E"}});
}

std::vector<StoryEntity> StoryDAO::getAfterClearedStoryData(int charaId) {
    return listByCondition({{"charaId", std::to_string(charaId)}, {"storyType", "C"}});
}
