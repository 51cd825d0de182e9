#pragma once
// What the game knows about versions: the running app version, the one stored at the
// last boot, the version of every master kind held on the device and offered by the
// server, and the "base" row chosen for this app version. Versions live in the engine's
// key-value store; the player tables are held here for the game state.
#include <array>
#include <string>

#include <engine/Ref.h>

#include "Data/MasterType.h"
#include "DataModel/DAO/sqliteDAO.h"

class PlayerDAO;
class PlayerSettingDAO;
class PlayerCharaDAO;
class PlayerItemDAO;
class PlayerTalkDAO;
class PlayerStoryDAO;

class SaveData : public engine::Ref {
public:
    SaveData();
    ~SaveData() override = default;

    /// The derived class does the real initialisation.
    virtual bool init() { return true; }
    /// Records that the device now holds the server's version of a kind (and flushes).
    virtual void updateUserMasterVer(kMasterType kind);
    /// Sets the server's version of a kind, then records it as held.
    virtual void updateUserMasterVer(kMasterType kind, int version);

    void loadUserDefault();
    /// A kind some of whose tables are not in the database counts as version 0 (the
    /// database was replaced or emptied while the key-value store kept its versions).
    void forgetKindsMissingFromDatabase();
    /// Chooses baseInfo: the first "base" row for this exact version or for every version.
    void loadBaseDB();
    /// Server versions from the "subMaster" table.
    void loadSubMaster();
    /// Stores the running app version as the version of the last completed boot.
    void updateUserDefaultAppVer();

    const sqliteDAO::Row& getBaseInfo() const { return baseInfo; }
    const std::string& getAppVersion() const { return appVersion; }
    int getUserMasterVer(kMasterType kind) const { return userMasterVer[index(kind)]; }
    int getServerMasterVer(kMasterType kind) const { return serverMasterVer[index(kind)]; }

    /// Key-value key of a kind's stored version ("" for the base master, which has none).
    static const char* masterVersionKey(kMasterType kind);
    static constexpr const char* kAppVerKey = "userDefaultAppVer:";

protected:
    static size_t index(kMasterType kind) { return static_cast<size_t>(kind); }

    PlayerDAO* playerDAO = nullptr;
    PlayerSettingDAO* playerSettingDAO = nullptr;
    PlayerCharaDAO* playerCharaDAO = nullptr;
    PlayerItemDAO* playerItemDAO = nullptr;
    PlayerTalkDAO* playerTalkDAO = nullptr;
    PlayerStoryDAO* playerStoryDAO = nullptr;
    sqliteDAO::Row baseInfo;
    std::string appVersion;
    std::string userDefaultAppVer;
    std::array<int, kMasterTypeCount> userMasterVer{};
    std::array<int, kMasterTypeCount> serverMasterVer{};
};
