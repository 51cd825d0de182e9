#include "DataModel/DAO/StoryTalkDetailDAO.h"

#include <new>

StoryTalkDetailDAO* StoryTalkDetailDAO::m_mySingleton = nullptr;

StoryTalkDetailDAO* StoryTalkDetailDAO::getInstance() {
    if (!m_mySingleton)
        m_mySingleton = new (std::nothrow) StoryTalkDetailDAO();
    return m_mySingleton;
}

StoryTalkDetailDAO::StoryTalkDetailDAO()
    : TalkDetailBaseDAO("story_talkDetail", "storyTalkDetailId") {}
