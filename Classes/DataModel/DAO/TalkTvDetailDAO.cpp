#include "DataModel/DAO/TalkTvDetailDAO.h"

#include <new>

TalkTvDetailDAO* TalkTvDetailDAO::m_mySingleton = nullptr;

TalkTvDetailDAO* TalkTvDetailDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) TalkTvDetailDAO(); });
}

TalkTvDetailDAO::TalkTvDetailDAO() : TalkDetailBaseDAO("talkTv_detail", "talkDetailId") {}
