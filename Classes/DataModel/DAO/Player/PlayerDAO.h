#pragma once
// The player's state row ("player", one row with id 1). Created on the first launch,
// upgraded in place when a newer version declares more columns, never dropped.
#include <string>

#include "DataModel/DAO/Player/PlayerEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

class PlayerDAO : public sqliteDAO {
public:
    static PlayerDAO* getInstance();
    /// Column names of the table, in record order.
    static const __FieldName _fieldNames;

    /// Names the table and declares its columns.
    virtual void initParam();
    /// One column of row 1 (column names come from the code; the value is bound).
    virtual int updateData(const std::string& column, const std::string& value);
    /// The full state save of row 1; a record whose id is not 1 is refused.
    virtual int updateData(const PlayerEntity& entity);
    virtual ~PlayerDAO() = default;

    /// Creates or upgrades the table and inserts row 1 with its defaults when empty.
    int createTable();
    /// Row 1 into entity; no row writes the assertion line and leaves entity unchanged.
    bool getEntityData(PlayerEntity& entity);
    static PlayerEntity convertToEntity(const Row& row);
    /// The room item text of row 1.
    std::string getMainViewItemsInfo();
    int updateMainViewItemsInfo(const std::string& text);

private:
    PlayerDAO();
    static PlayerDAO* m_mySingleton;
};
