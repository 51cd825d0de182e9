/*
 * Creates the player tables, then gives the remaining table objects the path of the same database
 * file. The path comes from PlayerDAO and is handed first to the objects looked up by kind and
 * then to the master table singletons. This has to run before those objects are used for queries,
 * since it is here that they are given their file.
 */
#include "Data/DatabaseSetup.h"

#include "DataModel/DAO/BannerRandomImageDAO.h"
#include "DataModel/DAO/CharaDAO.h"
#include "DataModel/DAO/EventInfoDAO.h"
#include "DataModel/DAO/ImobileIdDAO.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/ItemGradeDAO.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "DataModel/DAO/RankGradeDAO.h"
#include "DataModel/DAO/SettingDAO.h"
#include "DataModel/DAO/StageDAO.h"
#include "DataModel/DAO/StoryDAO.h"
#include "DataModel/DAO/StoryTalkDetailDAO.h"
#include "DataModel/DAO/TalkDAO.h"
#include "DataModel/DAO/TalkDetailDAO.h"
#include "DataModel/DAO/TalkTvDAO.h"
#include "DataModel/DAO/TalkTvDetailDAO.h"

#include <string>
#include <utility>

namespace DatabaseSetup {

void initSqlite() {
    // These six are given no path in this function, so they must already know their file when
    // createTable runs.
    PlayerDAO::getInstance()->createTable();
    PlayerSettingDAO::getInstance()->createTable();
    PlayerCharaDAO::getInstance()->createTable();
    PlayerItemDAO::getInstance()->createTable();
    PlayerTalkDAO::getInstance()->createTable();
    PlayerStoryDAO::getInstance()->createTable();

    const std::string path = PlayerDAO::getInstance()->getDBPath();
    // The objects looked up by kind share the class sqliteDAO, so they are told their table name
    // as well as the path. A new kind needs a line here to get either.
    const std::pair<sqliteDAO::kTable, const char*> registry[] = {
        {sqliteDAO::kTable::base, "base"},
        {sqliteDAO::kTable::subMaster, "subMaster"},
        {sqliteDAO::kTable::word_message, "word_message"},
        {sqliteDAO::kTable::word_item, "word_item"},
        {sqliteDAO::kTable::word_chara_word_tap, "word_chara_word_tap"},
        {sqliteDAO::kTable::word_chara_word_care, "word_chara_word_care"},
        {sqliteDAO::kTable::application, "application"},
    };
    for (const auto& [kind, name] : registry) {
        sqliteDAO* dao = sqliteDAO::getInstance(kind);
        dao->setDBPath(path);
        dao->setTableName(name);
    }

    sqliteDAO* masters[] = {
        StageDAO::getInstance(),     CharaDAO::getInstance(),
        ItemDAO::getInstance(),      ItemGradeDAO::getInstance(),
        EventInfoDAO::getInstance(), RankGradeDAO::getInstance(),
        TalkDAO::getInstance(),      TalkDetailDAO::getInstance(),
        TalkTvDAO::getInstance(),    TalkTvDetailDAO::getInstance(),
        StoryDAO::getInstance(),     StoryTalkDetailDAO::getInstance(),
        SettingDAO::getInstance(),   BannerRandomImageDAO::getInstance(),
        ImobileIdDAO::getInstance(),
    };
    // Only the path is set; the table name is not touched. A master table object left out of the
    // list above would get no path from this function.
    for (sqliteDAO* dao : masters)
        dao->setDBPath(path);
}

} // namespace DatabaseSetup
