#pragma once
// The "itemGrade" master table: honour names by item count, cached after the first read.
#include "DataModel/DAO/ItemGradeEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <vector>

class ItemGradeDAO final : public sqliteDAO {
public:
    static ItemGradeDAO* getInstance();
    /// Columns read into ItemGradeEntity, in the order of the record's fields.
    static const __FieldName _fieldNames;

    /// One row converted (a column missing from the row is logged and read as 0 or empty).
    static ItemGradeEntity convertToEntity(const Row& row);
    /// The cached records of every row, in table order. The table is read when reload is
    /// true or on the first call (an empty table writes an assertion line).
    std::vector<ItemGradeEntity>& getAllEntityDataList(bool reload = false);

protected:
    ItemGradeDAO();

    std::vector<ItemGradeEntity> entityList;
    bool isLoaded = false;

private:
    static ItemGradeDAO* m_mySingleton;
};
