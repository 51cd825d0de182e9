#pragma once
// The "chara" master table: one row per character.
#include "DataModel/DAO/CharaEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <vector>

class CharaDAO final : public sqliteDAO {
public:
    static CharaDAO* getInstance();
    /// Columns read into CharaEntity, in the order of the record's fields.
    static const __FieldName _fieldNames;

    /// One row converted (a column missing from the row is logged and read as 0 or empty).
    static CharaEntity convertToEntity(const Row& row);
    /// The row whose key is id into out; false (assertion line, out untouched) when none.
    bool getEntityDataById(int id, CharaEntity& out);
    /// Every row in table order; an empty table writes an assertion line.
    std::vector<CharaEntity> getAllEntityDataList();

protected:
    CharaDAO();

private:
    static CharaDAO* m_mySingleton;
};
