#include "DataModel/DAO/TalkDetailDAO.h"

#include <new>

TalkDetailDAO* TalkDetailDAO::m_mySingleton = nullptr;

TalkDetailDAO* TalkDetailDAO::getInstance() {
    if (!m_mySingleton)
        m_mySingleton = new (std::nothrow) TalkDetailDAO();
    return m_mySingleton;
}

TalkDetailDAO::TalkDetailDAO() : TalkDetailBaseDAO("talk_detail", "talkDetailId") {}
