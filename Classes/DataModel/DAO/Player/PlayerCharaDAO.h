#pragma once
// The charas the player has reached ("playerChara", one row per chara).
#include <cstdint>
#include <vector>

#include "DataModel/DAO/Player/PlayerCharaEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

class PlayerCharaDAO : public sqliteDAO {
public:
    static PlayerCharaDAO* getInstance();
    static const __FieldName _fieldNames;

    virtual void initParam();
    virtual ~PlayerCharaDAO() = default;

    /// Creates or upgrades the table; chara 1 is reached from the start.
    int createTable();
    /// Inserts the row when the chara has none; an existing row stays as it is.
    int add(int charaId, long elapsedTime, int64_t fanCount, int64_t talkCount);
    bool hasRecord(int charaId);
    std::vector<PlayerCharaEntity> getAllEntityDataList();
    static PlayerCharaEntity convertToEntity(const Row& row);

private:
    PlayerCharaDAO();
    static PlayerCharaDAO* m_mySingleton;
};
