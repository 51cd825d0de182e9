/*
 * Tracks which version of the app and of each master kind the device holds, next to the versions
 * listed in the subMaster table. Two arrays indexed by kind carry this: userMasterVer comes from
 * the key-value store at construction, serverMasterVer from the database once loadSubMaster runs.
 * After a kind is imported, updateUserMasterVer copies its number from the second array to the
 * first and stores it. A stored number is dropped at boot when the app version changed or one of
 * the kind's tables is gone.
 */
#include "Data/SaveData.h"

#include "Data/MasterKinds.h"
#include "Data/ParseCenter.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/Player/PlayerSettingDAO.h"
#include "DataModel/DAO/Player/PlayerStoryDAO.h"
#include "DataModel/DAO/Player/PlayerTalkDAO.h"
#include "NativeExt/CommonNativeBridge.h"
#include "Utils/StringUtil.h"

#include <engine/Log.h>
#include <engine/UserDefault.h>

// Base has an empty key, the same answer as an unknown kind, so an empty result means that no
// version is stored.
const char* SaveData::masterVersionKey(kMasterType kind) {
    if (static_cast<int>(kind) < 0 || static_cast<int>(kind) >= kMasterTypeCount)
        return "";
    return MasterKinds::of(kind).versionKey;
}

SaveData::SaveData() {
    // Read first, because the player row and the version comparison further down both use it.
    appVersion = NativeExt::CommonNativeBridge::getAppVersion();
    playerDAO = PlayerDAO::getInstance();
    if (playerDAO)
        playerDAO->updateData("app_ver", appVersion);
    playerSettingDAO = PlayerSettingDAO::getInstance();
    playerCharaDAO = PlayerCharaDAO::getInstance();
    playerItemDAO = PlayerItemDAO::getInstance();
    playerTalkDAO = PlayerTalkDAO::getInstance();
    playerStoryDAO = PlayerStoryDAO::getInstance();
    loadUserDefault();
    // Needs the numbers from loadUserDefault, so it must come after that call.
    forgetKindsMissingFromDatabase();
    // Installed or updated since the last boot: every master kind is fetched again.
    if (userDefaultAppVer != appVersion)
        userMasterVer.fill(0);
    // -1 means the subMaster table has not been read yet; loadSubMaster replaces it with 0 for
    // kinds that have no row.
    serverMasterVer.fill(-1);
}

void SaveData::loadUserDefault() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    userMasterVer.fill(0);
    for (int k = 0; k < kMasterTypeCount; ++k) {
        userMasterVer[k] = store->getIntegerForKey(masterVersionKey(kMasterType(k)), 0);
        if (k > 0)
            engine::log("userDefaultMasteVer:[%s][%d]", MasterKinds::of(kMasterType(k)).logName,
                        userMasterVer[k]);
    }
    // With nothing stored this is "0", which differs from a version such as 1.2.0, so a first
    // start clears the master versions too.
    userDefaultAppVer = store->getStringForKey(kAppVerKey, "0");
}

// A stored version only means something while the tables it describes exist. If the database was
// lost but the key-value store survived, the old number would claim data that is no longer there.
void SaveData::forgetKindsMissingFromDatabase() {
    for (int k = 1; k < kMasterTypeCount; ++k) {
        if (userMasterVer[k] == 0)
            continue;
        for (sqliteDAO::kTable table : ParseCenter::tablesOf(kMasterType(k))) {
            sqliteDAO* dao = sqliteDAO::getInstance(table);
            sqlite3* db = nullptr;
            // Leaves the method, not just the loop: a database that cannot be opened tells nothing
            // about its tables, so the remaining versions stay as they are.
            if (!dao || dao->sqliteOpen(&db) != 0)
                return; // no database to look at: the boot reports it
            const bool present = dao->existTable(db);
            // Closed before the result is looked at, so the handle is released whether or not the
            // table is there.
            dao->sqliteClose(db);
            if (!present) {
                engine::log("master kind %d: table %s is not in the database; its version "
                            "counts as 0",
                            k, dao->getTableName().c_str());
                userMasterVer[k] = 0;
                break;
            }
        }
    }
}

void SaveData::loadBaseDB() {
    sqliteDAO::RowList rows = sqliteDAO::getInstance(sqliteDAO::kTable::base)->getAllData();
    if (rows.empty()) {
        ENGINE_ASSERT_LINE();
        return;
    }
    // The first fitting row in table order wins, so a row for all versions (a targetVer of 0)
    // placed ahead of an exact match is the one taken.
    for (const auto& row : rows) {
        auto it = row.find("targetVer");
        const std::string target = it == row.end() ? std::string() : it->second;
        if (target == appVersion || BVUtils::StringUtil::toInt(target) == 0) {
            baseInfo = row;
            return;
        }
    }
    // When no row fits, a baseInfo from an earlier load is kept; otherwise the first row stands
    // in.
    if (baseInfo.empty())
        baseInfo = rows.front();
}

// Rows with a name that matches no kind are ignored, and if a name occurs twice the later row
// counts.
void SaveData::loadSubMaster() {
    serverMasterVer.fill(0);
    for (const auto& row : sqliteDAO::getInstance(sqliteDAO::kTable::subMaster)->getAllData()) {
        auto name = row.find("name");
        auto ver = row.find("masterVer");
        if (name == row.end() || ver == row.end())
            continue;
        const int version = BVUtils::StringUtil::toInt(ver->second);
        for (int k = 1; k < kMasterTypeCount; ++k)
            if (name->second == MasterKinds::of(kMasterType(k)).name)
                serverMasterVer[k] = version;
    }
}

// For base the number is kept in memory only, since its empty key makes the second call return
// early.
void SaveData::updateUserMasterVer(kMasterType kind, int version) {
    if (index(kind) >= serverMasterVer.size())
        return;
    serverMasterVer[index(kind)] = version;
    updateUserMasterVer(kind);
}

// Call this once the kind's tables hold that version: the next boot takes the stored number as
// what the database contains.
void SaveData::updateUserMasterVer(kMasterType kind) {
    const std::string key = masterVersionKey(kind);
    if (key.empty())
        return;
    userMasterVer[index(kind)] = serverMasterVer[index(kind)];
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(key.c_str(), userMasterVer[index(kind)]);
    // Written out at once so that the number is not lost if the app ends soon after.
    store->flush();
}

// Until this is called, every start under a new app version sets the master versions back to 0.
void SaveData::updateUserDefaultAppVer() {
    engine::UserDefault::getInstance()->setStringForKey(kAppVerKey, appVersion);
}
