#include "MoraviApp.h"

#include "AssetPaths.h"
#include "Data/DatabaseSetup.h"
#include "Data/GameData.h"
#include "Data/ParseCenter.h"
#include "DesktopActivity.h"
#include "DevServer.h"
#include "NativeExt/AdNativeBridge.h"
#include "RoomPreviewScene.h"
#include "Utils/ApiCenter.h"
#include "Utils/BVServerTimeUtil.h"
#include "Utils/TimeUtil.h"

#include <engine/AudioEngine.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/FileUtils.h>
#include <engine/FontLibrary.h>
#include <engine/GLView.h>
#include <engine/HtmlPage.h>
#include <engine/HttpClient.h>
#include <engine/Log.h>
#include <engine/OffscreenRenderer.h>
#include <engine/SdlMixerAudioBackend.h>
#include <engine/WindowBackend.h>
#include <engine/ZipReader.h>
#include <moravi/BuildSettings.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <thread>

namespace {

constexpr float kFrameInterval = 1.0f / 30;
constexpr int kHeadlessFrames = 90;

// Frames until `done` holds or `seconds` of real time have passed (downloads answer on
// the main thread, inside the frame loop).
bool pumpUntil(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    engine::Director* director = engine::Director::getInstance();
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        director->mainLoop(kFrameInterval);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The ad results as the application delegate turns them into flags and events.
void onAdResult(int code) {
    GameData* g = GameData::getInstance();
    const char* event = nullptr;
    switch (code) {
    case 100:
        g->isAdstirVideoIdle = true;
        g->isAdstirVideoUnavailable = false;
        event = "adstirVideoOnLoad";
        break;
    case 101:
        g->isAdstirVideoIdle = true;
        g->isAdstirVideoUnavailable = true;
        event = "adstirVideoOnFailed";
        break;
    case 102:
        g->isAdstirVideoUnavailable = false;
        event = "adstirVideoOnStart";
        break;
    case 103:
        g->isAdstirVideoUnavailable = true;
        event = "adstirVideoOnStartFailed";
        break;
    case 104:
        event = "adstirVideoOnFinished";
        break;
    case 105:
        event = "adstirVideoOnReward";
        break;
    case 106:
        event = "adstirVideoOnRewardCanceled";
        break;
    case 200:
        return;
    default:
        ENGINE_ASSERT_LINE();
        return;
    }
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event);
}

} // namespace

MoraviApp::MoraviApp(ProgramOptions o) : options(std::move(o)) {}

MoraviApp::~MoraviApp() {
    if (server)
        server->stop();
}

bool MoraviApp::startServer() {
    moravi::server::DevServer::Options serverOptions;
    serverOptions.root = std::string(moravi::settings::kBuildDir) + "/master";
    serverOptions.port = options.port;
    server = std::make_unique<moravi::server::DevServer>(serverOptions);
    std::string error;
    if (!server->start(&error)) {
        // The content's own addresses name the preferred port; any free one still serves.
        engine::log("moravi: port %d is taken (%s), taking a free one", options.port,
                    error.c_str());
        serverOptions.port = 0;
        server = std::make_unique<moravi::server::DevServer>(serverOptions);
        if (!server->start(&error)) {
            std::cerr << "moravi: the built-in server cannot start: " << error << "\n";
            return false;
        }
    }
    serverAddress = server->baseAddress();
    engine::log("moravi: built-in server at %s", serverAddress.c_str());
    return true;
}

bool MoraviApp::loadMasterData() {
    GameData* game = GameData::getInstance();
    bool baseOk = false;
    const kMasterType order[] = {kMasterType::base, kMasterType::setting, kMasterType::install_app,
                                 kMasterType::word, kMasterType::talk,    kMasterType::story};
    for (kMasterType kind : order) {
        if (kind != kMasterType::base && !game->checkMaster(kind) && !game->getDbgMasterRead())
            continue;
        bool answered = false, ok = false;
        std::string body;
        ApiCenter::getInstance()->getData(
            serverAddress + ParseCenter::archivePathOf(kind),
            [&](engine::HttpClient*, engine::HttpResponse* response) {
                answered = true;
                ok = response && response->isSucceed();
                if (ok)
                    body = response->getResponseData();
            },
            true);
        pumpUntil([&] { return answered; }, 15.0);
        std::string document;
        if (!ok || !engine::ZipReader::readFirstEntry(body, document, nullptr, "master archive")) {
            engine::logError("moravi: master kind %d could not be downloaded",
                             static_cast<int>(kind));
            if (kind == kMasterType::base)
                return !game->isFirstGame();
            continue;
        }
        for (auto& c : document)
            c = static_cast<char>(static_cast<unsigned char>(c) ^ moravi::settings::kScrambleByte);
        ParseCenter parser(kind);
        parser.dataParse(document.data(), document.size());
        parser.registerAll();
        if (kind == kMasterType::base) {
            baseOk = true;
            game->loadBaseDB();
            game->loadSubMaster();
        } else {
            game->updateUserMasterVer(kind);
        }
    }
    return baseOk || !game->isFirstGame();
}

void MoraviApp::enterBackground() {
    GameData* game = GameData::getInstance();
    if (game->getReady()) {
        game->setLastPlayedAt(BVUtils::TimeUtil::getNow());
        game->backgroundSaveData();
    }
}

void MoraviApp::enterForeground() {
    GameData* game = GameData::getInstance();
    if (game->getReady())
        game->onResume(BVUtils::TimeUtil::getNow());
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
        "EVENT_COME_TO_FOREGROUND_MAIN");
}

int MoraviApp::run() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!options.dataDir.empty())
        files->setWritablePath(options.dataDir);
    files->setSearchPaths(AssetPaths::searchPaths());

    if (options.server.empty()) {
        if (!startServer())
            return 1;
    } else {
        serverAddress = options.server;
    }
    BVUtils::TimeUtil::_diffTimeFromServer = 0;
    BVServerTimeUtil::setServerAddress(serverAddress);
    srand48(static_cast<long>(std::time(nullptr)));
    for (int i = 0; i < 10; ++i)
        lrand48();

    DesktopActivity::Options activityOptions;
    activityOptions.dataDir = files->getWritablePath();
    activityOptions.installedApps = options.installedApps;
    activity = std::make_unique<DesktopActivity>(activityOptions);
    activity->registerMethods();

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("My Game");
    view->setFrameSize(static_cast<float>(options.width), static_cast<float>(options.height));
    view->setDesignResolutionSize(960, 1704, engine::GLView::kResolutionPolicy::kFixedWidth);
    director->setOpenGLView(view);
    director->setAnimationInterval(kFrameInterval);

    // Labels measure their text with the real font from the first one built; web views
    // lay out and draw their pages.
    engine::FontLibrary::getInstance()->installMeasurers();
    engine::HtmlPage::install();
    std::unique_ptr<engine::WindowBackend> window;
    if (!options.headless) {
        window = std::make_unique<engine::WindowBackend>();
        if (!window->open("moravi", options.width, options.height)) {
            std::cerr << "moravi: no window could be opened (no display?); try --headless\n";
            return 1;
        }
        auto audio = std::make_shared<engine::SdlMixerAudioBackend>();
        engine::AudioEngine::getInstance()->setBackend(audio);
    }

    DatabaseSetup::initSqlite();
    NativeExt::AdNativeBridge::setAdCallBack(&onAdResult);
    GameData* game = GameData::getInstance();

    bool timeAnswered = false;
    BVServerTimeUtil::getInstance()->getDiffFromServerTime(
        [&](bool ok, long diff) {
            BVUtils::TimeUtil::_diffTimeFromServer = ok ? diff : 0;
            game->isServerTimeFailed = !ok;
            timeAnswered = true;
        },
        5);
    pumpUntil([&] { return timeAnswered; }, 6.0);

    if (!loadMasterData()) {
        std::cerr << "moravi: the master data cannot be downloaded from " << serverAddress
                  << " and this data directory has none of its own yet\n";
        return 1;
    }
    game->updateUserDefaultAppVer();
    game->setReady(true);
    game->init();
    if (!game->isTutorialFinish()) {
        // The tutorial comes with its own scenes; until then the room starts after it.
        engine::log("moravi: the tutorial is not built yet, the room starts after it");
        game->setTutorialPhase(5);
        game->onResume(BVUtils::TimeUtil::getNow());
    }
    NativeExt::AdNativeBridge::initAdstirVideo();

    RoomPreviewScene* room = RoomPreviewScene::create();
    director->runWithScene(room);
    if (options.popup == "review")
        room->pressedSetting();
    else if (options.popup == "tv")
        room->pressedTv();

    if (window) {
        window->setHooks({[this] { enterBackground(); }, [this] { enterForeground(); }});
        window->attach(director);
        if (options.frames > 0) {
            for (int i = 0; i < options.frames && window->runFrame(director, kFrameInterval); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(33));
        } else {
            window->run(director);
        }
        if (!options.screenshot.empty())
            window->saveScreenshot(director, options.screenshot);
    } else {
        const int frames = options.frames > 0 ? options.frames : kHeadlessFrames;
        for (int i = 0; i < frames; ++i)
            director->mainLoop(kFrameInterval);
        if (!options.screenshot.empty()) {
            engine::OffscreenRenderer offscreen(options.width, options.height);
            offscreen.renderFrame(director);
            if (!offscreen.saveToFile(options.screenshot)) {
                std::cerr << "moravi: cannot save " << options.screenshot << "\n";
                return 1;
            }
            std::cout << "moravi: saved " << options.screenshot << "\n";
        }
    }
    enterBackground(); // what leaving the app does: save
    director->end();
    activity->waitForIdle();
    activity->unregisterMethods();
    return 0;
}
