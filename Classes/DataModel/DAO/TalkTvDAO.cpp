#include "DataModel/DAO/TalkTvDAO.h"

#include <new>

TalkTvDAO* TalkTvDAO::m_mySingleton = nullptr;

TalkTvDAO* TalkTvDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) TalkTvDAO(); });
}

TalkTvDAO::TalkTvDAO() : TalkBaseDAO("talkTv") {}
