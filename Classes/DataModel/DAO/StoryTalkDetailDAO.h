#pragma once
// The "story_talkDetail" master table: the script lines of the stories.
#include "DataModel/DAO/TalkDetailBaseDAO.h"

class StoryTalkDetailDAO final : public TalkDetailBaseDAO {
public:
    static StoryTalkDetailDAO* getInstance();

protected:
    StoryTalkDetailDAO();

private:
    static StoryTalkDetailDAO* m_mySingleton;
};
