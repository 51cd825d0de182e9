/*
 * Reads the grade rows into records on first use and hands out the same cached list afterwards,
 * until a caller asks for a reload.
 */
#include "DataModel/DAO/ItemGradeDAO.h"

#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

#include <new>

ItemGradeDAO* ItemGradeDAO::m_mySingleton = nullptr;
const __FieldName ItemGradeDAO::_fieldNames = sqliteDAO::makeFieldNames("id, type, count, title");

ItemGradeDAO* ItemGradeDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) ItemGradeDAO(); });
}

ItemGradeDAO::ItemGradeDAO() : sqliteDAO("itemGrade") {
    columnNames.push_back("id");
}

ItemGradeEntity ItemGradeDAO::convertToEntity(const Row& row) {
    RowReader reader(row);
    // Positions follow the names in _fieldNames, so inserting a name there shifts each later
    // index: f[2] is count and f[3] is title.
    const __FieldName& f = _fieldNames;
    ItemGradeEntity entity;
    entity.id = reader.toInt(f[0]);
    entity.type = reader.toIntStrict(f[1]);
    entity.count = reader.toInt(f[2]);
    entity.title = reader.text(f[3]);
    reader.logFaults("itemGrade");
    return entity;
}

std::vector<ItemGradeEntity>& ItemGradeDAO::getAllEntityDataList(bool reload) {
    if (reload || !isLoaded) {
        readAllEntities(entityList, convertToEntity);
        isLoaded = true;
    }
    return entityList;
}
