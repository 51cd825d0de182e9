#include "DataModel/DAO/StoryTalkDetailDAO.h"

#include <new>

StoryTalkDetailDAO* StoryTalkDetailDAO::m_mySingleton = nullptr;

StoryTalkDetailDAO* StoryTalkDetailDAO::getInstance() {
    return instanceOf(m_mySingleton, [] { return new (std::nothrow) StoryTalkDetailDAO(); });
}

StoryTalkDetailDAO::StoryTalkDetailDAO()
    : TalkDetailBaseDAO("story_talkDetail", "storyTalkDetailId") {}
