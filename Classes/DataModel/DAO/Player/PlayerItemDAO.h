#pragma once
// How often each item has been removed from the room ("playerItem").
#include "DataModel/DAO/Player/PlayerCountDAO.h"

class PlayerItemDAO : public PlayerCountDAO {
public:
    static PlayerItemDAO* getInstance();
    static const __FieldName _fieldNames;

    virtual void initParam();
    virtual ~PlayerItemDAO() = default;

private:
    PlayerItemDAO();
    static PlayerItemDAO* m_mySingleton;
};
