#pragma once
// The player's sound and notification switches ("playerSetting", one row with id 1).
#include "DataModel/DAO/Player/PlayerSettingEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

class PlayerSettingDAO : public sqliteDAO {
public:
    static PlayerSettingDAO* getInstance();
    static const __FieldName _fieldNames;

    virtual void initParam();
    /// Rewrites the five switches of row 1.
    virtual int updateData(const PlayerSettingEntity& entity);
    virtual ~PlayerSettingDAO() = default;

    /// Creates or upgrades the table and inserts row 1 (everything on) when empty.
    int createTable();
    /// Row 1 into entity (id set to 1); no row writes the assertion line.
    bool getEntityData(PlayerSettingEntity& entity);
    static PlayerSettingEntity convertToEntity(const Row& row);

private:
    PlayerSettingDAO();
    static PlayerSettingDAO* m_mySingleton;
};
