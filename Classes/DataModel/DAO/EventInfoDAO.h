#pragma once
// The "eventInfo" master table: running events, cached after the first read.
#include "DataModel/DAO/EventInfoEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <vector>

class EventInfoDAO final : public sqliteDAO {
public:
    static EventInfoDAO* getInstance();
    /// Columns read into EventInfoEntity, in the order of the record's fields.
    static const __FieldName _fieldNames;

    /// One row converted (a column missing from the row is logged and read as 0 or empty).
    static EventInfoEntity convertToEntity(const Row& row);
    /// The cached records of every row, in table order. The table is read when reload is
    /// true or on the first call (an empty table writes an assertion line).
    std::vector<EventInfoEntity>& getAllEntityDataList(bool reload = false);
    /// direct: the row by key from the database; otherwise the first cached record with
    /// that id. False (out untouched) when none matches.
    bool getEntityDataById(int id, EventInfoEntity& out, bool direct = false);

protected:
    EventInfoDAO();

    std::vector<EventInfoEntity> entityList;
    bool isLoaded = false;

private:
    static EventInfoDAO* m_mySingleton;
};
