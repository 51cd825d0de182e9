#pragma once
// What the benchmarks over the game share: the game's files and app version, the phone's
// view on the director, and the shipped content imported with half of it met.
#include "AssetPaths.h"
#include "Data/GameData.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/TalkDAO.h"
#include "GameStateFixture.h"
#include "ImportCommand.h"
#include "MasterCommands.h"
#include "MasterKind.h"

#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/JniHelper.h>
#include <engine/Log.h>

#include <sstream>
#include <string>
#include <vector>

namespace bench_support {

/// Log lines dropped (they would cost more than what is measured), `writableDir` as the
/// writable folder, the asset package's search paths, and the app version the game state
/// reads when it is made.
inline void prepareGame(const std::string& writableDir) {
    engine::Log::setSink([](engine::Log::kLevel, const std::string&) {});
    engine::FileUtils::getInstance()->setWritablePath(writableDir);
    engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::searchPaths());
    engine::JniHelper::registerStaticMethod(
        game_fixture::kActivity, "getVerString", "()Ljava/lang/String;",
        [](const engine::JniHelper::Args&) { return engine::Value("1.2.0"); });
}

/// A new view on the director: a phone's window of width x height pixels showing the
/// 960-wide design, as the program fits it.
inline void setPhoneView(float width = 1080, float height = 1920) {
    engine::GLView* view = engine::GLView::create("bench");
    view->setFrameSize(width, height);
    view->setDesignResolutionSize(960, 1704, engine::GLView::kResolutionPolicy::kFixedWidth);
    engine::Director::getInstance()->setOpenGLView(view);
}

/// Packs the shipped content into dir + "prd" and imports it into dir + "moravi.db", as
/// the boot does; false when either step fails.
inline bool importShippedContent(const std::string& dir) {
    using namespace moravi::master;
    std::ostringstream out, err;
    if (MasterCommands::pack(
            {"--content", MasterCommands::defaultContentDir(), "--out", dir + "prd"}, out, err) !=
        0)
        return false;
    std::vector<std::string> args{"import"};
    for (const auto& kind : MasterKind::all())
        args.push_back(dir + "prd/" + kind.archive);
    args.push_back("--db");
    args.push_back(dir + "moravi.db");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    return runImportCommand(static_cast<int>(argv.size()), argv.data(), out, err) == 0;
}

/// Half of the content met: every other album listener removed once, every other talk
/// heard.
inline void meetHalfTheContent(GameData* game) {
    bool meet = false;
    for (const auto& item : ItemDAO::getInstance()->getAlbumEntityDataList())
        if ((meet = !meet))
            game->saveRemovedItemHistory(item.itemId);
    for (const auto& talk : TalkDAO::getInstance()->getAllEntityDataList())
        if ((meet = !meet))
            game->saveTalkHistory(talk.talkId);
}

} // namespace bench_support
