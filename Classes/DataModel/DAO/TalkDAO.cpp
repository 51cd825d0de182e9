#include "DataModel/DAO/TalkDAO.h"

#include <engine/Log.h>

#include <new>

TalkDAO* TalkDAO::m_mySingleton = nullptr;

TalkDAO* TalkDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) TalkDAO(); });
}

TalkDAO::TalkDAO() : TalkBaseDAO("talk") {}

bool TalkDAO::getEntityDataById(const std::string& routeId, TalkEntity& out) {
    RowList rows = getDataByCondition({{"routeId", routeId}});
    if (rows.empty()) {
        ENGINE_ASSERT_LINE();
        return false;
    }
    out = convertToEntity(rows.front(), tableName);
    return true;
}
