/*
 * Reads banner rows by id and turns them into entities. The constructor declares the table's
 * columns through initParam, and getEntityDataById hands convertToEntity to the base class, which
 * applies it to the row found.
 */
#include "DataModel/DAO/BannerRandomImageDAO.h"

#include "DataModel/DAO/RowReader.h"

#include <engine/Log.h>

#include <new>

BannerRandomImageDAO* BannerRandomImageDAO::m_mySingleton = nullptr;
// convertToEntity addresses these names by position, so a change of order here must be repeated
// there.
const __FieldName BannerRandomImageDAO::_fieldNames = sqliteDAO::makeFieldNames("id, image, url");

BannerRandomImageDAO* BannerRandomImageDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) BannerRandomImageDAO(); });
}

BannerRandomImageDAO::BannerRandomImageDAO() : sqliteDAO("bannerRandomImage") {
    initParam();
}

void BannerRandomImageDAO::initParam() {
    // The two lists are parallel: the type at a position belongs to the name at the same position.
    columnNames = {"id", "image", "url"};
    columnTypes = {"INTEGER PRIMARY KEY NOT NULL", "TEXT NOT NULL DEFAULT 0",
                   "TEXT NOT NULL DEFAULT 0"};
}

BannerRandomImageEntity BannerRandomImageDAO::convertToEntity(const Row& row) {
    RowReader reader(row);
    const __FieldName& f = _fieldNames;
    BannerRandomImageEntity entity;
    entity.id = reader.toInt(f[0]);
    entity.image = reader.text(f[1]);
    entity.url = reader.text(f[2]);
    reader.logFaults("bannerRandomImage");
    return entity;
}

bool BannerRandomImageDAO::getEntityDataById(int id, BannerRandomImageEntity& out) {
    return readEntityById(id, out, convertToEntity);
}
