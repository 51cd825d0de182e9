/*
 * Converts rank rows to records and holds them in a list that is filled on demand. The base class
 * reader gets convertToEntity as its callback, and the flag isLoaded decides whether the table is
 * read at all.
 */
#include "DataModel/DAO/RankGradeDAO.h"

#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

#include <new>

RankGradeDAO* RankGradeDAO::m_mySingleton = nullptr;
const __FieldName RankGradeDAO::_fieldNames =
    sqliteDAO::makeFieldNames("id, rank, title, image, light, description");

RankGradeDAO* RankGradeDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) RankGradeDAO(); });
}

RankGradeDAO::RankGradeDAO() : sqliteDAO("rankGrade") {
    columnNames.push_back("id");
}

RankGradeEntity RankGradeDAO::convertToEntity(const Row& row) {
    RowReader reader(row);
    // Fields are matched by position in _fieldNames, so a name moved there needs its index changed
    // here.
    const __FieldName& f = _fieldNames;
    RankGradeEntity entity;
    entity.id = reader.toIntStrict(f[0]);
    entity.rank = reader.toIntStrict(f[1]);
    entity.title = reader.text(f[2]);
    entity.image = reader.text(f[3]);
    entity.light = reader.text(f[4]);
    entity.description = reader.text(f[5]);
    reader.logFaults("rankGrade");
    return entity;
}

std::vector<RankGradeEntity>& RankGradeDAO::getAllEntityDataList(bool reload) {
    if (reload || !isLoaded) {
        readAllEntities(entityList, convertToEntity);
        isLoaded = true;
    }
    // Callers share the member itself, so a later reload changes the list they hold.
    return entityList;
}
