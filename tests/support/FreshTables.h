#pragma once
// Points the table objects, which live for the whole process, at the current test's
// database, and drops what they cached from an earlier test, so that tests sharing a
// process see only their own rows.
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/ItemGradeDAO.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"

#include <engine/FileUtils.h>

namespace testing_support {

/// Call after setting the writable directory and before creating the player tables.
inline void useThisTestsDatabase() {
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + "moravi.db";
    sqliteDAO* players[] = {PlayerDAO::getInstance(),      PlayerSettingDAO::getInstance(),
                            PlayerCharaDAO::getInstance(), PlayerItemDAO::getInstance(),
                            PlayerTalkDAO::getInstance(),  PlayerStoryDAO::getInstance()};
    for (sqliteDAO* dao : players)
        dao->setDBPath(path);
}

/// Call after importing master data: the cached master lists are read again.
inline void reloadCachedMasters() {
    ItemDAO::getInstance()->getAllEntityDataList(true);
    ItemGradeDAO::getInstance()->getAllEntityDataList(true);
}

} // namespace testing_support
