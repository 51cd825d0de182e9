#include "DataModel/DAO/StageDAO.h"

#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

#include <new>

StageDAO* StageDAO::m_mySingleton = nullptr;
const __FieldName StageDAO::_fieldNames = sqliteDAO::makeFieldNames(
    "stageId, unlockTotalCarePoint, talk_max, talk_interval, tv_max, item_max, "
    "item_Interval_normal, item_Interval_BG, careWordInterval_normal,");

StageDAO* StageDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) StageDAO(); });
}

StageDAO::StageDAO() : sqliteDAO("stage") {
    columnNames.push_back("stageId");
}

StageEntity StageDAO::convertToEntity(const Row& row) {
    RowReader reader(row);
    const __FieldName& f = _fieldNames;
    StageEntity entity;
    entity.stageId = reader.toInt(f[0]);
    entity.unlockTotalCarePoint = reader.toInt64(f[1]);
    entity.talk_max = reader.toInt(f[2]);
    entity.talk_interval = reader.toInt(f[3]);
    entity.tv_max = reader.toInt(f[4]);
    entity.item_max = reader.toInt(f[5]);
    entity.item_Interval_normal = reader.toFloat(f[6]);
    entity.item_Interval_BG = reader.toFloat(f[7]);
    entity.careWordInterval_normal = reader.toInt(f[8]);
    reader.logFaults("stage");
    return entity;
}

bool StageDAO::getEntityDataById(int id, StageEntity& out) {
    return readEntityById(id, out, convertToEntity);
}
