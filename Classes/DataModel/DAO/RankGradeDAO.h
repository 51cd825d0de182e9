#pragma once
// The "rankGrade" master table: rank titles and trophies, cached after the first read.
#include "DataModel/DAO/RankGradeEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <vector>

class RankGradeDAO final : public sqliteDAO {
public:
    static RankGradeDAO* getInstance();
    /// Columns read into RankGradeEntity, in the order of the record's fields.
    static const __FieldName _fieldNames;

    /// One row converted (a column missing from the row is logged and read as 0 or empty).
    static RankGradeEntity convertToEntity(const Row& row);
    /// The cached records of every row, in table order. The table is read when reload is
    /// true or on the first call (an empty table writes an assertion line).
    std::vector<RankGradeEntity>& getAllEntityDataList(bool reload = false);

protected:
    RankGradeDAO();

    std::vector<RankGradeEntity> entityList;
    bool isLoaded = false;

private:
    static RankGradeDAO* m_mySingleton;
};
