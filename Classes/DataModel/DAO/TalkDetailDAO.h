#pragma once
// The "talk_detail" master table: the script lines of the ordinary talks.
#include "DataModel/DAO/TalkDetailBaseDAO.h"

class TalkDetailDAO final : public TalkDetailBaseDAO {
public:
    static TalkDetailDAO* getInstance();

protected:
    TalkDetailDAO();

private:
    static TalkDetailDAO* m_mySingleton;
};
