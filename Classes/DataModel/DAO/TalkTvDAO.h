#pragma once
// The "talkTv" master table: the talks offered after a rewarded video.
#include "DataModel/DAO/TalkBaseDAO.h"

class TalkTvDAO final : public TalkBaseDAO {
public:
    static TalkTvDAO* getInstance();

protected:
    TalkTvDAO();

private:
    static TalkTvDAO* m_mySingleton;
};
