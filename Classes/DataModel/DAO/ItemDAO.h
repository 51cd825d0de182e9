#pragma once
// The "item" master table: the listeners that appear in the room, cached after the first read.
#include "DataModel/DAO/ItemEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <vector>

class ItemDAO final : public sqliteDAO {
public:
    static ItemDAO* getInstance();
    /// Columns read into ItemEntity, in the order of the record's fields.
    static const __FieldName _fieldNames;

    /// One row converted (a column missing from the row is logged and read as 0 or empty).
    static ItemEntity convertToEntity(const Row& row);
    /// The cached records of every row, in table order. The table is read when reload is
    /// true or on the first call (an empty table writes an assertion line).
    std::vector<ItemEntity>& getAllEntityDataList(bool reload = false);
    /// Copies of the cached items whose type is 0, in cache order.
    std::vector<ItemEntity> getNormalEntityDataList(bool reload = false);
    /// Copies of the cached items shown in the album, in cache order.
    std::vector<ItemEntity> getAlbumEntityDataList(bool reload = false);
    /// direct: the row by key from the database; otherwise the first cached record with
    /// that id. False (out untouched) when none matches.
    bool getEntityDataById(int id, ItemEntity& out, bool direct = false);

protected:
    ItemDAO();

    std::vector<ItemEntity> entityList;
    bool isLoaded = false;

private:
    static ItemDAO* m_mySingleton;
};
