#include "DataModel/DAO/TalkBaseDAO.h"

#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

const __FieldName TalkBaseDAO::_fieldNames = sqliteDAO::makeFieldNames(
    "talkId, stageId, charaId, routeId, albumOrder, title, description, thumbnail, rarity, "
    "earnedCount, type, stage, unlock_totalCarePoint, unlock_totalCareCount, unlock_STime, "
    "unlock_ETime, unlock_SDate, unlock_EDate, unlock_DOW, unlock_appId, ios_ver, android_ver");

TalkBaseDAO::TalkBaseDAO(const std::string& table) : sqliteDAO(table) {
    columnNames.push_back("talkId");
}

TalkEntity TalkBaseDAO::convertToEntity(const Row& row, const std::string& table) {
    RowReader reader(row);
    const __FieldName& f = _fieldNames;
    TalkEntity entity;
    reader.readUnlock(entity);
    entity.talkId = reader.toInt(f[0]);
    entity.stageId = reader.toInt(f[1]);
    entity.charaId = reader.toInt(f[2]);
    entity.routeId = reader.text(f[3]);
    entity.albumOrder = reader.toIntStrict(f[4]);
    entity.title = reader.text(f[5]);
    entity.description = reader.text(f[6]);
    entity.thumbnail = reader.text(f[7]);
    entity.rarity = reader.toFloat(f[8]);
    entity.earnedCount = reader.toInt64(f[9]);
    entity.type = reader.text(f[10]);
    reader.logFaults(table);
    return entity;
}

std::vector<TalkEntity> TalkBaseDAO::getEntityDataById(int first, int second) {
    std::vector<TalkEntity> list;
    RowList rows = getDataBySentence("(stageId = 3 AND charaId <= ?)", {SqlParam(first)}, 0);
    if (rows.empty())
        ENGINE_ASSERT_LINE();
    for (const auto& row : rows)
        list.push_back(convertToEntity(row, tableName));
    return list;
}

std::vector<TalkEntity> TalkBaseDAO::getAllEntityDataList() {
    std::vector<TalkEntity> list;
    readAllEntities(list, [this](const Row& row) { return convertToEntity(row, tableName); });
    return list;
}
