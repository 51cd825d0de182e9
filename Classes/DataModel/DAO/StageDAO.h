#pragma once
// The "stage" master table: the pacing of each stage.
#include "DataModel/DAO/StageEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <vector>

class StageDAO final : public sqliteDAO {
public:
    static StageDAO* getInstance();
    /// Columns read into StageEntity, in the order of the record's fields.
    static const __FieldName _fieldNames;

    /// One row converted (a column missing from the row is logged and read as 0 or empty).
    static StageEntity convertToEntity(const Row& row);
    /// The row whose key is id into out; false (assertion line, out untouched) when none.
    bool getEntityDataById(int id, StageEntity& out);

protected:
    StageDAO();

private:
    static StageDAO* m_mySingleton;
};
