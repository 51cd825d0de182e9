/*
 * Reads chara rows, one by id or the whole table, and turns them into entities. Both reads pass
 * convertToEntity to the base class, so a column is mapped in one place only.
 */
#include "DataModel/DAO/CharaDAO.h"

#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

#include <new>

CharaDAO* CharaDAO::m_mySingleton = nullptr;
// The position in this list is the index used in convertToEntity: tap_se is 8 and eventRatio 11.
// Inserting a name in the middle shifts all later indexes, so a new column is simplest to add at
// the end.
const __FieldName CharaDAO::_fieldNames = sqliteDAO::makeFieldNames(
    "charaId, unlockCounts, folder_name, plist_name, image_sd, image_off, image_BG, image_talkBG, "
    "tap_se, landing_se, albumOrder, eventRatio, listenerEventRatio");

CharaDAO* CharaDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) CharaDAO(); });
}

CharaDAO::CharaDAO() : sqliteDAO("chara") {
    // Only the key column is declared here; the remaining names are listed in _fieldNames alone.
    columnNames.push_back("charaId");
}

CharaEntity CharaDAO::convertToEntity(const Row& row) {
    RowReader reader(row);
    const __FieldName& f = _fieldNames;
    CharaEntity entity;
    entity.charaId = reader.toInt(f[0]);
    entity.unlockCounts = reader.toInt(f[1]);
    entity.folder_name = reader.text(f[2]);
    entity.plist_name = reader.text(f[3]);
    entity.image_sd = reader.text(f[4]);
    entity.image_off = reader.text(f[5]);
    entity.image_BG = reader.text(f[6]);
    entity.image_talkBG = reader.text(f[7]);
    entity.tap_se = reader.text(f[8]);
    entity.landing_se = reader.text(f[9]);
    entity.albumOrder = reader.toInt(f[10]);
    entity.eventRatio = reader.toFloat(f[11]);
    entity.listenerEventRatio = reader.toFloat(f[12]);
    reader.logFaults("chara");
    return entity;
}

bool CharaDAO::getEntityDataById(int id, CharaEntity& out) {
    return readEntityById(id, out, convertToEntity);
}

std::vector<CharaEntity> CharaDAO::getAllEntityDataList() {
    std::vector<CharaEntity> list;
    readAllEntities(list, convertToEntity);
    return list;
}
