/*
 * Seeds a table that lives from a single row, and builds a column default from the clock.
 */
#include "DataModel/DAO/Player/PlayerTableSchema.h"

#include "Utils/TimeUtil.h"

namespace PlayerTableSchema {

int createWithFirstRow(sqliteDAO& dao) {
    int rc = dao.createTable();
    if (rc != 0)
        return rc;
    // Counting first keeps later calls from inserting id 1 again.
    if (dao.countAlldata() == 0)
        rc = dao.insertDataBySentence("id", "1");
    return rc;
}

std::string timeDefault() {
    return "INTEGER DEFAULT " + std::to_string(BVUtils::TimeUtil::getNow());
}

} // namespace PlayerTableSchema
