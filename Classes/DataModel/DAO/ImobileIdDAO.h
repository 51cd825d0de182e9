#pragma once
// The "imobileId" master table: ad spot identifiers.
#include "DataModel/DAO/ImobileIdEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <vector>

class ImobileIdDAO final : public sqliteDAO {
public:
    static ImobileIdDAO* getInstance();
    /// Columns read into ImobileIdEntity, in the order of the record's fields.
    static const __FieldName _fieldNames;

    /// One row converted (a column missing from the row is logged and read as 0 or empty).
    static ImobileIdEntity convertToEntity(const Row& row);
    /// The row whose key is id into out; false (assertion line, out untouched) when none.
    bool getEntityDataById(int id, ImobileIdEntity& out);

protected:
    ImobileIdDAO();

private:
    static ImobileIdDAO* m_mySingleton;
};
