#pragma once
// The "bannerRandomImage" master table: banners picked at random by id.
#include "DataModel/DAO/BannerRandomImageEntity.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <vector>

class BannerRandomImageDAO final : public sqliteDAO {
public:
    static BannerRandomImageDAO* getInstance();
    /// Columns read into BannerRandomImageEntity, in the order of the record's fields.
    static const __FieldName _fieldNames;

    /// One row converted (a column missing from the row is logged and read as 0 or empty).
    static BannerRandomImageEntity convertToEntity(const Row& row);
    /// Declares the three columns of the table.
    virtual void initParam();
    using sqliteDAO::initParam;
    /// The row whose key is id into out; false (assertion line, out untouched) when none.
    bool getEntityDataById(int id, BannerRandomImageEntity& out);

protected:
    BannerRandomImageDAO();

private:
    static BannerRandomImageDAO* m_mySingleton;
};
