#include "DataModel/DAO/TalkDetailDAO.h"

#include <new>

TalkDetailDAO* TalkDetailDAO::m_mySingleton = nullptr;

TalkDetailDAO* TalkDetailDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) TalkDetailDAO(); });
}

TalkDetailDAO::TalkDetailDAO() : TalkDetailBaseDAO("talk_detail", "talkDetailId") {}
