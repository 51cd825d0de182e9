#pragma once
// The "setting" master table: the single row of game tuning.
#include "DataModel/DAO/SettingEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <vector>

class SettingDAO final : public sqliteDAO {
public:
    static SettingDAO* getInstance();
    /// Columns read into SettingEntity, in the order of the record's fields.
    static const __FieldName _fieldNames;

    /// One row converted (a column missing from the row is logged and read as 0 or empty).
    static SettingEntity convertToEntity(const Row& row);
    /// The row with settingId 1 into out; false (assertion line, out untouched) when none.
    bool getEntityData(SettingEntity& out);

protected:
    SettingDAO();

private:
    static SettingDAO* m_mySingleton;
};
