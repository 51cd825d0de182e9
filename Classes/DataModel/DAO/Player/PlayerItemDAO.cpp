#include "DataModel/DAO/Player/PlayerItemDAO.h"

#include <new>

PlayerItemDAO* PlayerItemDAO::m_mySingleton = nullptr;

PlayerItemDAO* PlayerItemDAO::getInstance() {
    if (!m_mySingleton)
        m_mySingleton = new (std::nothrow) PlayerItemDAO();
    return m_mySingleton;
}

const __FieldName PlayerItemDAO::_fieldNames = sqliteDAO::makeFieldNames("itemId, count");

PlayerItemDAO::PlayerItemDAO() {
    initParam();
}

void PlayerItemDAO::initParam() {
    declare("playerItem", "itemId");
}
