#pragma once
// The "talk" master table: the ordinary talks.
#include "DataModel/DAO/TalkBaseDAO.h"

#include <string>

class TalkDAO final : public TalkBaseDAO {
public:
    static TalkDAO* getInstance();

    using TalkBaseDAO::getEntityDataById;
    /// The first talk whose routeId is routeId into out; false (assertion line, out
    /// untouched) when none.
    bool getEntityDataById(const std::string& routeId, TalkEntity& out);

protected:
    TalkDAO();

private:
    static TalkDAO* m_mySingleton;
};
