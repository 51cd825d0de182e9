#pragma once
// The "talkTv_detail" master table: the script lines of the TV talks.
#include "DataModel/DAO/TalkDetailBaseDAO.h"

class TalkTvDetailDAO final : public TalkDetailBaseDAO {
public:
    static TalkTvDetailDAO* getInstance();

protected:
    TalkTvDetailDAO();

private:
    static TalkTvDetailDAO* m_mySingleton;
};
