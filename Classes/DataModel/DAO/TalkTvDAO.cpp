#include "DataModel/DAO/TalkTvDAO.h"

#include <new>

TalkTvDAO* TalkTvDAO::m_mySingleton = nullptr;

TalkTvDAO* TalkTvDAO::getInstance() {
    if (!m_mySingleton)
        m_mySingleton = new (std::nothrow) TalkTvDAO();
    return m_mySingleton;
}

TalkTvDAO::TalkTvDAO() : TalkBaseDAO("talkTv") {}
