/*
 * Runs the boot as a chain of callbacks. The server-time answer, or a return from the background
 * that comes before it, starts the base master; each answer then leads through nextMasterDL to the
 * next download until initData hands over. The scene holds one request at a time, and
 * currentMasterKind tells the handler shared by the later kinds which one was answered.
 * finishedMasters is the chain's memory: a kind marked there is not asked for again in this boot,
 * imported or not. A failed download ends the chain: a first game stops with a message, a later
 * one goes on with what it has stored.
 */
#include "Scene/LogoScene.h"

#include "AppDelegate.h"
#include "AssetPaths.h"
#include "Data/GameData.h"
#include "Data/ParseCenter.h"
#include "Data/WordData.h"
#include "Manager/SoundManager.h"
#include "NativeExt/AdNativeBridge.h"
#include "NativeExt/CommonNativeBridge.h"
#include "Scene/SceneFactory.h"
#include "Utils/ApiCenter.h"
#include "Utils/BVServerTimeUtil.h"
#include "Utils/TimeUtil.h"

#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/HttpRequest.h>
#include <engine/HttpResponse.h>
#include <engine/LayoutLoader.h>
#include <engine/Log.h>
#include <engine/Scene.h>
#include <engine/Timeline.h>
#include <engine/UserDefault.h>
#include <engine/ZipReader.h>
#include <moravi/BuildSettings.h>

#include <new>

std::string LogoScene::_masterServer;

namespace {

const char* const kPreloadedEffects[] = {
    "se_tap.mp3",         "common_camera.mp3",    "se_jingle_movie.mp3",
    "se_theater.mp3",     "se_theater_loop.wav",  "se_evolution.mp3",
    "se_evolution_b.mp3", "jingle_evolution.mp3", "se_gacha_result_n.mp3",
    "se_coin_get.mp3",    "se_item_a.mp3",        "se_item_b.mp3",
    "se_action01.mp3",    "se_switch.mp3",
};

const char* const kEffectFolder = "material/sound/se/";

// Kinds after the base master, in the order they are looked at.
const kMasterType kFollowingKinds[] = {kMasterType::setting, kMasterType::install_app,
                                       kMasterType::word, kMasterType::talk, kMasterType::story};

} // namespace

LogoScene::LogoScene() : SceneVane(kLogo) {}

LogoScene::~LogoScene() {
    *alive = false;
    // The request's callback holds a bare pointer to this scene, so it is cut here as well, for a
    // scene that dies without passing through onExit.
    detachRequest();
}

LogoScene* LogoScene::create() {
    auto* scene = new (std::nothrow) LogoScene();
    if (scene && scene->initLogo()) {
        scene->autorelease();
        return scene;
    }
    // Until autorelease the scene belongs to this function alone, so a failed init is deleted
    // directly; deleting null does nothing.
    delete scene;
    return nullptr;
}

bool LogoScene::initLogo() {
    engine::log("[%s]", __PRETTY_FUNCTION__);
    // Calls the engine's own init and so passes over SceneVane::init.
    if (!engine::Scene::init())
        return false;
    // Must come before the first layout is loaded, since kLoadingCsb is found through these paths.
    engine::FileUtils::getInstance()->setSearchPaths(AssetPaths::bootSearchPaths());

    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    engine::Node* node = engine::LayoutLoader::createNode(kLoadingCsb);
    if (node) {
        // The layout is fitted by width and both axes take the same factor: a window 1440 wide
        // gives 1.5, and the proportions stay.
        node->setScale(win.width / 960.0f);
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        node->setPosition(win.width / 2, win.height / 2);
        addChild(node);
        setLoadingNode(node);
        if (engine::Timeline* timeline = engine::LayoutLoader::createTimeline(kLoadingCsb)) {
            node->runAction(timeline);
            timeline->play("loading", true);
        }
    } else {
        engine::logError("boot: the loading layout %s is missing", kLoadingCsb);
    }

    // The boot's short search paths do not reach the sound folder: the effects are named
    // by it, which finds the same files the game plays later by their bare names.
    SoundManager* sound = SoundManager::getInstance();
    for (const char* effect : kPreloadedEffects)
        sound->preloadEffect(std::string(kEffectFolder) + effect);
    return true;
}

void LogoScene::setMasterServer(const std::string& address) {
    _masterServer = address;
}

std::string LogoScene::getMasterServer() {
    return _masterServer.empty() ? std::string(moravi::settings::kMasterServer) : _masterServer;
}

std::string LogoScene::masterUrl(kMasterType kind) {
    std::string base = getMasterServer();
    // Drops trailing slashes however many there are, so a base ending in "//" gives the same
    // address as one ending in none. The path is appended without a separator and has to bring its
    // own.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + ParseCenter::archivePathOf(kind);
}

// ---------------------------------------------------------------- life cycle

void LogoScene::onEnter() {
    engine::log("[%s]", __PRETTY_FUNCTION__);
    SceneVane::onEnter();

    // The query belongs to a singleton that can outlive the scene, so the callback takes only a
    // weak hold on the flag. The lock fails once the scene and its flag are gone, and the value
    // covers the moments while the destructor runs.
    std::weak_ptr<bool> token = alive;
    BVServerTimeUtil::getInstance()->getDiffFromServerTime(
        [this, token](bool isSuccess, long diff) {
            auto living = token.lock();
            if (!living || !*living)
                return;
            engine::log("getDiffFromServerTime : isSuccess[%d] diff[%ld]", isSuccess ? 1 : 0, diff);
            // A failed query does not hold up the boot: the failure is recorded, the difference is
            // stored as it came, and the downloads start all the same.
            gameData->isServerTimeFailed = !isSuccess;
            BVUtils::TimeUtil::_diffTimeFromServer = diff;
            // Set before the download starts, so that a later return from the background finds the
            // boot under way and leaves it alone.
            isMasterRequested = true;
            requestMasterDownload(kMasterType::base);
        },
        5);

    // Back from the background before the server answered: the query was cut off by the
    // one the return started, so the boot starts here instead.
    setResumeAction([this] {
        if (isMasterRequested)
            return;
        isMasterRequested = true;
        requestMasterDownload(kMasterType::base);
    });
}

void LogoScene::onExit() {
    engine::log("[%s]", __PRETTY_FUNCTION__);
    detachRequest();
    SceneVane::onExit();
}

// ---------------------------------------------------------------- downloads

void LogoScene::detachRequest() {
    if (!request)
        return;
    // Detaching comes before the release, which gives up only this scene's reference: the client
    // may still hold the request and deliver its answer. With the pointer set to null, a second
    // call does nothing.
    request->detachResponseCallback();
    request->release();
    request = nullptr;
}

bool LogoScene::isAnswered(engine::HttpResponse* response) {
    return response && response->isSucceed() && !response->getResponseData().empty();
}

void LogoScene::requestMasterDownload(kMasterType kind) {
    const int k = static_cast<int>(kind);
    // The handlers use the kind as an index into finishedMasters, so a value outside the enum has
    // to be turned away before a request is made for it.
    if (k < 0 || k >= kMasterTypeCount) {
        ENGINE_ASSERT_LINE();
        return;
    }
    // onCompleteRequest reads the kind from here when the answer comes, so it must be set before
    // the request goes out.
    currentMasterKind = kind;
    // There is one pointer for the download in flight; an earlier one is dropped before the
    // pointer is overwritten.
    detachRequest();
    ApiCenter* api = ApiCenter::getInstance();
    if (!api)
        return;
    const bool base = kind == kMasterType::base;
    request = api->getData(
        masterUrl(kind),
        [this, base](engine::HttpClient* client, engine::HttpResponse* response) {
            // The answer ends the request: it is released before anything else happens, as
            // the handlers may start the next one.
            if (request) {
                request->release();
                request = nullptr;
            }
            if (base)
                onCompleteRequestMaster(client, response);
            else
                onCompleteRequest(client, response);
        },
        false);
}

void LogoScene::onCompleteRequestMaster(engine::HttpClient*, engine::HttpResponse* response) {
    // The parse runs only on an answer with a body; a missing answer, an empty one and a failed
    // import all end in the branch below.
    const bool imported = isAnswered(response) && onParse(response, kMasterType::base);
    if (imported) {
        finishedMasters[static_cast<size_t>(kMasterType::base)] = true;
        // The new base data is loaded before gameData is asked about an enforced update and about
        // the versions of the other kinds.
        gameData->loadBaseDB();
        gameData->loadSubMaster();
        if (gameData->isEnforceUpdate()) {
            stop(WordData::kEnforceUpdate);
            return;
        }
        nextMasterDL();
        return;
    }
    if (response && isAnswered(response))
        engine::logError("boot: the base master could not be imported");
    else
        engine::logError("boot: the base master could not be downloaded (%s)",
                         response ? response->getErrorBuffer().c_str() : "no answer");
    // A first game has no earlier import to fall back on, so it cannot go on without the base
    // master.
    if (gameData->isFirstGame()) {
        stop(WordData::kHttpError);
        return;
    }
    // Marks each kind as done, so the boot goes on offline with the stored tables and no further
    // download is tried.
    finishedMasters.fill(true);
    gameData->loadBaseDB();
    initData();
}

void LogoScene::onCompleteRequest(engine::HttpClient*, engine::HttpResponse* response) {
    // Copied first, because nextMasterDL may start another request and overwrite
    // currentMasterKind.
    const kMasterType kind = currentMasterKind;
    // Marked even if the import fails below. The stored version then still differs, and without
    // the mark nextMasterDL would pick the same kind again and again within this boot.
    finishedMasters[static_cast<size_t>(kind)] = true;
    if (isAnswered(response)) {
        if (onParse(response, kind)) {
            gameData->updateUserMasterVer(kind);
        } else {
            engine::logError("boot: master kind %d was not imported; its stored version stays "
                             "%d, so the next boot downloads it again",
                             static_cast<int>(kind), gameData->getUserMasterVer(kind));
        }
        nextMasterDL();
        return;
    }
    engine::logError("boot: master kind %d could not be downloaded (%s)", static_cast<int>(kind),
                     response ? response->getErrorBuffer().c_str() : "no answer");
    // Unlike a failed import, a failed download gives up the remaining kinds too: if talk cannot
    // be fetched, story is not asked for.
    if (gameData->isFirstGame()) {
        stop(WordData::kHttpError);
        return;
    }
    finishedMasters.fill(true);
    initData();
}

bool LogoScene::onParse(engine::HttpResponse* response, kMasterType kind) {
    const std::string empty;
    const std::string& body = response ? response->getResponseData() : empty;
    engine::log("onParse[%d] response size[%ld]", static_cast<int>(kind),
                static_cast<long>(body.size()));
    if (body.empty())
        return false;
    std::string document;
    if (!engine::ZipReader::readFirstEntry(body, document, nullptr, "master archive"))
        return false;
    engine::log("unzip size[%ld]", static_cast<long>(document.size()));
    // The scrambling lies on the document inside the archive, so it is undone after unpacking. XOR
    // with the same byte is its own inverse.
    for (char& c : document)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ moravi::settings::kScrambleByte);

    ParseCenter parser(kind);
    parser.dataParse(document.data(), document.size());
    const std::vector<ParseCenter::TableResult> results = parser.registerAll();
    // An import that names no table at all counts as failed. registerAll has already run for the
    // whole kind, so one bad table fails the kind while the loop goes on to log the others.
    bool ok = !results.empty();
    for (const auto& r : results) {
        if (r.rc != 0) {
            engine::logError("boot: table %s of master kind %d was not imported: %s",
                             r.table.c_str(), static_cast<int>(kind), r.reason.c_str());
            ok = false;
        }
    }
    return ok;
}

void LogoScene::nextMasterDL() {
    // Starts from the top of the list after each answer and stops at the first kind that begins a
    // download. With setting finished, install_app unchanged and word changed, word is requested,
    // and talk and story wait for its answer.
    for (kMasterType kind : kFollowingKinds)
        if (checkMasterVersion(kind))
            return;
    initData();
}

bool LogoScene::checkMasterVersion(kMasterType kind) {
    if (isFinished(kind))
        return false;
    // With the debug flag set, a kind is downloaded whatever its version says; finishedMasters
    // above still limits it to once a boot.
    if (!gameData->getDbgMasterRead() && !gameData->checkMaster(kind))
        return false;
    requestMasterDownload(kind);
    return true;
}

void LogoScene::stop(int word) {
    stopped = true;
    stopMessage = WordData::getInstance()->getWord(word);
    engine::log("boot: stopped with word %d", word);
    NativeExt::CommonNativeBridge::showMsgBox(stopMessage, nullptr);
}

// ---------------------------------------------------------------- hand-over

void LogoScene::initData() {
    engine::log("[%s]", __PRETTY_FUNCTION__);
    // Each path to this point has marked at least one kind, so finding none means the hand-over
    // was reached out of order.
    bool any = false;
    for (bool finished : finishedMasters)
        any = any || finished;
    if (!any)
        ENGINE_ASSERT_LINE();
    gameData->updateUserDefaultAppVer();
    gameData->setReady(true);
    gameData->init();
    NativeExt::AdNativeBridge::registerImobileNative();

    engine::UserDefault* store = engine::UserDefault::getInstance();
    // A status above 1 is written by an earlier launch that sat through the wait below, so this
    // one moves on at once.
    if (store->getIntegerForKey(AppDelegate::kLaunchStatusKey, 0) > 1) {
        registerAd();
        moveScene(0);
        return;
    }
    scheduleOnce(
        [this](float) {
            // Stored only when the wait is over: a launch closed during those seconds waits again
            // the next time.
            engine::UserDefault::getInstance()->setIntegerForKey(AppDelegate::kLaunchStatusKey, 2);
            registerAd();
            moveScene(0);
        },
        kFirstLaunchDelay, kMoveSceneKey);
}

void LogoScene::onMoveScene(long arg) {
    engine::log("[%s]", __PRETTY_FUNCTION__);
    // The argument is not used, which is why initData passes 0. The player's stage decides, and
    // any stage other than 1 or 2 leads to the room.
    kSceneType next = kMain;
    switch (gameData->player.stageId) {
    case 1:
        next = kPrologue;
        break;
    case 2:
        next = kTutorialRoom;
        break;
    default:
        break;
    }
    SceneVane* scene = SceneFactory::createBootScene(next);
    if (!scene)
        return;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, scene));
}
