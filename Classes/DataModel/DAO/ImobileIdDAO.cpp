/*
 * Looks up one row of ad identifiers by key and converts it to a record; nothing is cached, so
 * each lookup goes through readEntityById again.
 */
#include "DataModel/DAO/ImobileIdDAO.h"

#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

#include <new>

ImobileIdDAO* ImobileIdDAO::m_mySingleton = nullptr;
const __FieldName ImobileIdDAO::_fieldNames = sqliteDAO::makeFieldNames(
    "id, mediaId, interstitialSpotId, feverInterstitialSpotId, bannerSpotId, nativeSpotId");

// The lambda is written here because the constructor is protected and the base class could not
// call it. With std::nothrow a failed allocation gives null instead of an exception.
ImobileIdDAO* ImobileIdDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) ImobileIdDAO(); });
}

ImobileIdDAO::ImobileIdDAO() : sqliteDAO("imobileId") {
    columnNames.push_back("id");
}

ImobileIdEntity ImobileIdDAO::convertToEntity(const Row& row) {
    RowReader reader(row);
    const __FieldName& f = _fieldNames;
    ImobileIdEntity entity;
    entity.id = reader.toInt(f[0]);
    entity.mediaId = reader.text(f[1]);
    entity.interstitialSpotId = reader.text(f[2]);
    entity.feverInterstitialSpotId = reader.text(f[3]);
    entity.bannerSpotId = reader.text(f[4]);
    entity.nativeSpotId = reader.text(f[5]);
    reader.logFaults("imobileId");
    return entity;
}

bool ImobileIdDAO::getEntityDataById(int id, ImobileIdEntity& out) {
    return readEntityById(id, out, convertToEntity);
}
