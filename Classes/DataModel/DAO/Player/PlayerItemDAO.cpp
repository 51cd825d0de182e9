/*
 * Binds the per-key counter of PlayerCountDAO to the playerItem table, keyed by itemId; the
 * counting itself is inherited.
 */
#include "DataModel/DAO/Player/PlayerItemDAO.h"

#include <new>

PlayerItemDAO* PlayerItemDAO::m_mySingleton = nullptr;

PlayerItemDAO* PlayerItemDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) PlayerItemDAO(); });
}

const __FieldName PlayerItemDAO::_fieldNames = sqliteDAO::makeFieldNames("itemId, count");

PlayerItemDAO::PlayerItemDAO() {
    initParam();
}

void PlayerItemDAO::initParam() {
    declare("playerItem", "itemId");
}
