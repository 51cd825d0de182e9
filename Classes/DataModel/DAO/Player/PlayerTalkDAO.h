#pragma once
// How often each talk has been played ("playerTalk").
#include "DataModel/DAO/Player/PlayerCountDAO.h"

class PlayerTalkDAO : public PlayerCountDAO {
public:
    static PlayerTalkDAO* getInstance();
    static const __FieldName _fieldNames;

    virtual void initParam();
    virtual ~PlayerTalkDAO() = default;

    int getTalkCount(int talkId) { return getCount(talkId); }
    /// Sum of every talk's count (0 for an empty table).
    int getTotalTalkCount();

private:
    PlayerTalkDAO();
    static PlayerTalkDAO* m_mySingleton;
};
