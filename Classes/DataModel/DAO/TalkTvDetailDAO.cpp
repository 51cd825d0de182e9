#include "DataModel/DAO/TalkTvDetailDAO.h"

#include <new>

TalkTvDetailDAO* TalkTvDetailDAO::m_mySingleton = nullptr;

TalkTvDetailDAO* TalkTvDetailDAO::getInstance() {
    if (!m_mySingleton)
        m_mySingleton = new (std::nothrow) TalkTvDetailDAO();
    return m_mySingleton;
}

TalkTvDetailDAO::TalkTvDetailDAO() : TalkDetailBaseDAO("talkTv_detail", "talkDetailId") {}
