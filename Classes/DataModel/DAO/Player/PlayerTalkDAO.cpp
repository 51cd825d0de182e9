/*
 * Reads play counts per talk through the shared count table class and adds them up on request.
 */
#include "DataModel/DAO/Player/PlayerTalkDAO.h"

#include "Utils/StringUtil.h"

#include <new>

PlayerTalkDAO* PlayerTalkDAO::m_mySingleton = nullptr;

PlayerTalkDAO* PlayerTalkDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) PlayerTalkDAO(); });
}

const __FieldName PlayerTalkDAO::_fieldNames = sqliteDAO::makeFieldNames("id, count");

PlayerTalkDAO::PlayerTalkDAO() {
    initParam();
}

void PlayerTalkDAO::initParam() {
    declare("playerTalk", "id");
}

int PlayerTalkDAO::getTotalTalkCount() {
    int total = 0;
    // Each call reads the whole table again; counts 2, 0 and 5 give 7.
    for (auto& row : getAllData())
        total += BVUtils::StringUtil::toInt(row["count"]);
    return total;
}
