// The game's reset step between tests, linked into every test binary above the engine:
// the game state, the table objects with their connections, the managers, and the
// completions the native bridges keep.
#include "SingletonReset.h"

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "Data/WordData.h"
#include "DataModel/DAO/sqliteDAO.h"
#include "Element/Button/ButtonVane.h"
#include "Manager/RankingManager.h"
#include "Manager/SoundManager.h"
#include "NativeExt/AdNativeBridge.h"
#include "NativeExt/LobiNativeBridge.h"
#include "NativeExt/ShareNativeBridge.h"
#include "Scene/SceneFactory.h"
#include "Scene/SettingScene.h"
#include "Utils/BVServerTimeUtil.h"
#include "Utils/TimeUtil.h"

namespace {

void resetGame() {
    NativeExt::AdNativeBridge::clearCallbacks();
    NativeExt::LobiNativeBridge::clearCallbacks();
    NativeExt::ShareNativeBridge::clearCallbacks();
    // The objects that hold table objects go before the table objects.
    GameData::destroyInstance();
    WordData::destroyInstance();
    MainSceneItemData::destroyInstance();
    RankingManager::destroyInstance();
    SoundManager::destroyInstance();
    BVServerTimeUtil::destroyInstance();
    sqliteDAO::destroyInstances();
    ButtonVane::openGate();
    for (int type = SceneVane::kLogo; type <= SceneVane::kSetting; ++type)
        SceneFactory::setMaker(static_cast<SceneVane::kSceneType>(type), nullptr);
    SceneFactory::setStandIn(nullptr);
    SettingScene::setWallMaker(nullptr);
    BVUtils::TimeUtil::_diffTimeFromServer = 0;
}

const bool kRegistered = (testing_support::addSingletonReset(resetGame), true);

} // namespace
