/*
 * Reads event rows into records and keeps them in one cached list. A lookup by id scans that
 * cache, filling it first if needed, unless direct is set; then the row comes from the database
 * and the cache is neither used nor filled. Both paths turn a row into a record with
 * convertToEntity.
 */
#include "DataModel/DAO/EventInfoDAO.h"

#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

#include <new>

EventInfoDAO* EventInfoDAO::m_mySingleton = nullptr;
const __FieldName EventInfoDAO::_fieldNames =
    sqliteDAO::makeFieldNames("id, title, description, endDate, iOSVersion, androidVersion,");

EventInfoDAO* EventInfoDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) EventInfoDAO(); });
}

EventInfoDAO::EventInfoDAO() : sqliteDAO("eventInfo") {
    columnNames.push_back("id");
}

// f is indexed by position, so the numbers here must follow the order of names in _fieldNames:
// f[3] is endDate.
EventInfoEntity EventInfoDAO::convertToEntity(const Row& row) {
    RowReader reader(row);
    const __FieldName& f = _fieldNames;
    EventInfoEntity entity;
    entity.id = reader.toInt(f[0]);
    entity.title = reader.text(f[1]);
    entity.description = reader.text(f[2]);
    entity.endDate = reader.text(f[3]);
    entity.iOSVersion = reader.text(f[4]);
    entity.androidVersion = reader.text(f[5]);
    reader.logFaults("eventInfo");
    return entity;
}

std::vector<EventInfoEntity>& EventInfoDAO::getAllEntityDataList(bool reload) {
    // isLoaded decides, not an empty list, so a table without rows is not read again on each call.
    if (reload || !isLoaded) {
        readAllEntities(entityList, convertToEntity);
        isLoaded = true;
    }
    return entityList;
}

bool EventInfoDAO::getEntityDataById(int id, EventInfoEntity& out, bool direct) {
    if (direct)
        return readEntityById(id, out, convertToEntity, false);
    for (const auto& entity : getAllEntityDataList(false)) {
        if (entity.id == id) {
            out = entity;
            return true;
        }
    }
    return false;
}
