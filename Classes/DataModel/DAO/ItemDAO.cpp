/*
 * Reads item rows into a shared cache on first use and answers queries from it. The normal and
 * album lists are copies filtered from that cache, and lookups by id scan it, except that a direct
 * lookup goes to the database and leaves the cache alone. Passing reload to a list method rereads
 * the cache that the others use too.
 */
#include "DataModel/DAO/ItemDAO.h"

#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

#include <new>

ItemDAO* ItemDAO::m_mySingleton = nullptr;
const __FieldName ItemDAO::_fieldNames = sqliteDAO::makeFieldNames(
    "itemId, type, isAlbum, baseCarePoint, rarity, baseRate, albumOrder, unlock_totalCarePoint, "
    "unlock_totalCareCount, unlock_STime, unlock_ETime, unlock_SDate, unlock_EDate, unlock_DOW, "
    "unlock_appId, image, thumbnail, ios_ver, android_ver");

ItemDAO* ItemDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) ItemDAO(); });
}

ItemDAO::ItemDAO() : sqliteDAO("item") {
    columnNames.push_back("itemId");
}

ItemEntity ItemDAO::convertToEntity(const Row& row) {
    RowReader reader(row);
    const __FieldName& f = _fieldNames;
    ItemEntity entity;
    // Fills the unlock fields inherited from CommonUnlockEntity, which is why f[7] to f[14], f[17]
    // and f[18] do not appear below and the index jumps from 6 to 15.
    reader.readUnlock(entity);
    entity.itemId = reader.toInt(f[0]);
    entity.type = reader.toInt(f[1]);
    entity.isAlbum = reader.toBool(f[2]);
    entity.baseCarePoint = reader.toInt64(f[3]);
    entity.rarity = reader.text(f[4]);
    entity.baseRate = reader.toDouble(f[5]);
    entity.albumOrder = reader.toIntStrict(f[6]);
    entity.image = reader.text(f[15]);
    entity.thumbnail = reader.text(f[16]);
    reader.logFaults("item");
    return entity;
}

// Returns the cache itself by reference: changes made by a caller show up in later queries, and a
// reload works on the same list behind references already handed out.
std::vector<ItemEntity>& ItemDAO::getAllEntityDataList(bool reload) {
    if (reload || !isLoaded) {
        readAllEntities(entityList, convertToEntity);
        isLoaded = true;
    }
    return entityList;
}

std::vector<ItemEntity> ItemDAO::getNormalEntityDataList(bool reload) {
    std::vector<ItemEntity> list;
    for (const auto& entity : getAllEntityDataList(reload)) {
        if (entity.type == 0)
            list.push_back(entity);
    }
    return list;
}

std::vector<ItemEntity> ItemDAO::getAlbumEntityDataList(bool reload) {
    std::vector<ItemEntity> list;
    for (const auto& entity : getAllEntityDataList(reload)) {
        if (entity.isAlbum)
            list.push_back(entity);
    }
    return list;
}

bool ItemDAO::getEntityDataById(int id, ItemEntity& out, bool direct) {
    if (direct)
        return readEntityById(id, out, convertToEntity, false);
    for (const auto& entity : getAllEntityDataList(false)) {
        if (entity.itemId == id) {
            out = entity;
            return true;
        }
    }
    return false;
}
