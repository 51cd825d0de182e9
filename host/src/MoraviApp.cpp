/*
 * Starts the game on the desktop, drives it by script, window or plain headless frames, and takes
 * it down again. run() prepares what the game relies on (data directory, clock, server address,
 * view, dialogs, activity) before it launches the delegate, then picks the way to drive it. The
 * three ways end in leave(), which sends a running game to the background. A null window means
 * headless for everything after the set-up. The destructor takes the parts down in a fixed order
 * and copes with a run() that returned early.
 */
#include "MoraviApp.h"

#include "AppDelegate.h"
#include "BuiltInServer.h"
#include "DataDirectory.h"
#include "DesktopActivity.h"
#include "FrameDriver.h"
#include "FrameStats.h"
#include "MessageBoxDialog.h"
#include "ScenarioRunner.h"
#include "ScenarioScript.h"
#include "ScenePreview.h"
#include "SceneQuery.h"

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "DataModel/DAO/sqliteDAO.h"
#include "Scene/LogoScene.h"
#include "Scene/MainScene.h"
#include "Scene/SceneFactory.h"
#include "Utils/BVServerTimeUtil.h"

#include <engine/AudioEngine.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/FontLibrary.h>
#include <engine/GLView.h>
#include <engine/HtmlPage.h>
#include <engine/Log.h>
#include <engine/OffscreenRenderer.h>
#include <engine/PictureDecoder.h>
#include <engine/Scheduler.h>
#include <engine/SdlMixerAudioBackend.h>
#include <engine/WindowBackend.h>
#include <moravi/BuildSettings.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

namespace {

constexpr const char* kDatabaseFile = "moravi.db";

} // namespace

MoraviApp::MoraviApp(ProgramOptions o) : options(std::move(o)) {}

MoraviApp::~MoraviApp() {
    // The game's scenes go first, then the dialogs over them, the activity whose methods
    // they call, and the server last.
    if (engine::Director::hasInstance())
        engine::Director::getInstance()->end();
    // The installed callback captures this object and reads the activity, so it goes before the
    // activity does.
    FrameDriver::setWorkInFlight(nullptr);
    // The picture decoder's worker finishes the picture it is at and stops.
    engine::PictureDecoder::destroyInstance();
    SceneFactory::setBootTarget(nullptr);
    messages.reset();
    // Unregistered while the object still exists, so that no registration outlives it.
    if (activity)
        activity->unregisterMethods();
    activity.reset();
    if (server)
        server->stop();
    // The table objects and their database connections close last, once nothing that
    // saves is left.
    delegate.reset();
    sqliteDAO::destroyInstances();
}

// Returns 0 when all went well, 2 when the script cannot be loaded or clashes with --server, and 1
// for other failures: set-up, a failed expectation, an unsaved screenshot or a boot that stopped.
int MoraviApp::run() {
    // The script is read before anything else, so a mistake in it ends the program before a data
    // directory is opened or a server started.
    if (!options.script.empty()) {
        script = std::make_unique<ScenarioScript>();
        std::string error;
        if (!script->load(options.script, error)) {
            std::cerr << "moravi: " << error << "\n";
            return 2;
        }
        if (script->usesServer() && !options.server.empty()) {
            std::cerr << "moravi: " << options.script
                      << " drives the built-in server, which --server replaces\n";
            return 2;
        }
    }

    // Zero means go on; another value has had its message printed already and becomes the result
    // of run().
    if (const int status = openDataDirectory())
        return status;
    // The clock is set before the server and the game start, so that both begin at the chosen
    // time.
    if (options.hasStartTime)
        engine::Clock::getInstance()->setEpochSeconds(options.startTime);

    if (options.server.empty()) {
        std::string error;
        server = std::make_unique<BuiltInServer>();
        if (!server->start(std::string(moravi::settings::kBuildDir) + "/master", options.port,
                           error)) {
            std::cerr << "moravi: the built-in server cannot start: " << error << "\n";
            return 1;
        }
        // The address is asked for only after the start, because port 0 or a taken port makes the
        // server choose another one.
        serverAddress = server->baseAddress();
        engine::log("moravi: built-in server at %s", serverAddress.c_str());
    } else {
        serverAddress = options.server;
    }
    // Both places need the address before the launch further down, since the boot asks the server
    // for the time and the master data.
    BVServerTimeUtil::setServerAddress(serverAddress);
    LogoScene::setMasterServer(serverAddress);

    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = engine::GLView::create("moravi");
    view->setFrameSize(static_cast<float>(options.width), static_cast<float>(options.height));
    director->setOpenGLView(view);

    // A script runs headless even when --headless was not given.
    const bool headless = options.headless || !options.script.empty();
    if (!headless) {
        window = std::make_unique<engine::WindowBackend>();
        if (!window->open("moravi", options.width, options.height)) {
            std::cerr << "moravi: no window can be opened (no display?); running headless\n";
            // From here on the code tests the window pointer and not the headless flag, so a
            // failed open takes the same path as --headless: no audio backend, no video delay and
            // runHeadless() at the end.
            window.reset();
        } else {
            engine::AudioEngine::getInstance()->setBackend(
                std::make_shared<engine::SdlMixerAudioBackend>());
        }
    }

    messages = std::make_unique<MessageBoxDialog>();
    DesktopActivity::Options activityOptions;
    activityOptions.dataDir = dataDir->path();
    activityOptions.installedApps = options.installedApps;
    // The dialogs are created before the activity because this hook uses them without a null
    // check.
    activityOptions.messageHook = [this](const std::string& text) { messages->show(text); };
    // Headless frames wait for the activity's answers, so a video there takes no time.
    if (!window)
        activityOptions.videoDelay = 0;
    // The first video loads once the game is up, as the ad SDK does after its set-up.
    activityOptions.loadVideoOnStart = false;
    activity = std::make_unique<DesktopActivity>(activityOptions);
    activity->registerMethods();
    // The callback looks at the member on each call, so it answers false once the activity is
    // gone.
    FrameDriver::setWorkInFlight([this] { return activity && activity->isBusy(); });

    // A scene type without a scene (a test may take one away) shows the room in its place.
    SceneFactory::setStandIn(
        [](SceneVane::kSceneType) -> SceneVane* { return MainScene::createScene(); });
    // Labels measure their text with the real font from the first one built; web views
    // lay out and draw their pages.
    engine::FontLibrary::getInstance()->installMeasurers();
    engine::HtmlPage::install();

    // The preview is installed before the launch, because the launch starts the boot that has to
    // lead to the target.
    if (options.open.isSet()) {
        preview = std::make_unique<ScenePreview>(options.open);
        preview->install();
    }

    delegate = std::make_unique<AppDelegate>();
    // Seeded before the launch, so that draws made during it repeat as well. Ten values are thrown
    // away; the next lrand48() gives the eleventh of the sequence.
    if (options.hasSeed) {
        srand48(options.seed);
        for (int i = 0; i < 10; ++i)
            lrand48();
    }
    delegate->initGLContextAttrs();
    delegate->applicationDidFinishLaunching();
    activity->loadVideo();
    if (options.hasSeed) {
        // The generator is shared because the lambda may be copied, and copies must go on with one
        // sequence. The seed is cut to 32 bits, so 1 and 4294967297 draw alike here. Both lo and
        // hi can be drawn.
        auto generator = std::make_shared<std::mt19937>(static_cast<uint32_t>(options.seed));
        GameData::getInstance()->setDrawSource([generator](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(*generator);
        });
    }

    openPopupInRoom();

    // Headless frames draw nothing unless asked to: then they draw offscreen as the
    // window would, so what a frame costs can be measured. Like the window, they leave out
    // a picture still decoding on the worker thread rather than decode it themselves
    // (screenshots have their own renderer, which waits for every picture).
    std::unique_ptr<engine::OffscreenRenderer> drawn;
    if (!window && options.draw) {
        drawn = std::make_unique<engine::OffscreenRenderer>(options.width, options.height);
        drawn->getRenderer().setWaitsForPictures(false);
        // The callbacks below hold this plain pointer, so they must be taken off the director
        // before the renderer is destroyed.
        engine::OffscreenRenderer* target = drawn.get();
        director->setFrameRenderer([target](engine::Director* d) {
            const double start = FrameStats::threadCpuSeconds();
            target->renderFrame(d);
            FrameStats::recordDraw(FrameStats::threadCpuSeconds() - start);
        });
        director->setScenePreparer([target, director](engine::Scene* scene) {
            target->getRenderer().prepareScene(scene, director->getOpenGLView());
        });
    }

    int status = 0;
    if (script) {
        // The context lends plain pointers to objects this class owns. The server is null with
        // --server, which is why a script that drives the server was refused at the top.
        ScenarioRunner::Context context;
        context.delegate = delegate.get();
        context.server = server.get();
        context.messages = messages.get();
        context.activity = activity.get();
        context.width = options.width;
        context.height = options.height;
        ScenarioRunner runner(context);
        std::string failure;
        if (!runner.run(*script, failure)) {
            std::cerr << "moravi: " << failure << "\n";
            status = 1;
        } else {
            std::cout << "moravi: " << options.script << " passed\n";
        }
        // Reached after a failed script too, so the game goes to the background in either case.
        leave();
    } else {
        status = window ? runWindow() : runHeadless();
    }
    // The local renderer dies when run() returns, while the director lives on until the
    // destructor, so its callbacks are cleared here.
    if (drawn) {
        director->setFrameRenderer(nullptr);
        director->setScenePreparer(nullptr);
    }
    return status;
}

// Does nothing when the director is no longer animating, so a game that is already stopped is not
// sent to the background again.
void MoraviApp::leave() {
    engine::Director* director = engine::Director::getInstance();
    if (director->isAnimating())
        delegate->applicationDidEnterBackground();
}

// Waits for the room without blocking: the update runs until the current scene is a MainScene that
// has been entered, opens the popup once, then clears the option and unschedules itself.
void MoraviApp::openPopupInRoom() {
    if (options.popup.empty())
        return;
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false, [this](float) {
        auto* room = dynamic_cast<MainScene*>(SceneQuery::currentScene());
        if (!room || !room->getIsEntered() || options.popup.empty())
            return;
        if (options.popup == "review") {
            room->initPopupReview();
            room->showPopupReview();
        } else if (options.popup == "listener") {
            // The listener popup needs an item. The first listed entry with a known row is taken;
            // if the first has no row and the second is item 7, it gets item 7. An empty list, or
            // one with no known item, falls back to item 1.
            ItemEntity row;
            for (const auto& entry : MainSceneItemData::getInstance()->getMainSceneItemList()) {
                GameData::getInstance()->getItemEntityById(entry.itemId, row);
                if (row.itemId > 0)
                    break;
            }
            if (row.itemId <= 0)
                GameData::getInstance()->getItemEntityById(1, row);
            room->showPopupListener(row);
        } else {
            // Only tv is left here, because the option parser accepts just three names.
            room->pressedTvBtn();
        }
        options.popup.clear();
        engine::Director::getInstance()->getScheduler()->unscheduleUpdate(this);
    });
}

// Picks and opens the directory, makes it the writable path and checks the database in it, all
// before the game opens a file. Returns 0, or 1 once the reason is printed. In copy mode the
// messages name the copy, so that the player does not take the trouble for one with the real save.
int MoraviApp::openDataDirectory() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    dataDir = std::make_unique<DataDirectory>();
    std::string error;
    if (options.usesDataCopy()) {
        // A preview plays on a copy: whatever it changes, the player's own save stays.
        const std::string source = engine::FileUtils::defaultWritablePath();
        if (!dataDir->openCopy(source, error)) {
            std::cerr << "moravi: " << error << "\n";
            return 1;
        }
        if (dataDir->copiedFrom().empty())
            std::cerr << "moravi: --open plays as a new player on a throw-away data directory "
                      << dataDir->path() << " (there is no " << source << ")\n";
        else
            std::cerr << "moravi: --open plays on a throw-away copy of " << dataDir->copiedFrom()
                      << " in " << dataDir->path() << "; the player's data are left as they are\n";
        if (dataDir->sourceWasInUse())
            std::cerr << "moravi: another moravi is running on " << dataDir->copiedFrom()
                      << "; the copy may miss its latest changes\n";
    } else if (!dataDir->open(options.dataDir.empty() ? files->getWritablePath() : options.dataDir,
                              error)) {
        std::cerr << "moravi: " << error << "\n";
        return 1;
    }
    // The default paths are read above, before this call replaces the writable path.
    files->setWritablePath(dataDir->path());
    if (!dataDir->checkDatabase(kDatabaseFile, error)) {
        if (dataDir->isCopy())
            std::cerr << "moravi: the copy of the player's data cannot be used: " << error
                      << "\nThe player's data are left as they are; --data-dir chooses another "
                      << "directory.\n";
        else
            std::cerr << "moravi: " << error << "\nThe file is left as it is; move it away or "
                      << "choose another --data-dir.\n";
        return 1;
    }
    return 0;
}

// Steps single frames until the target has been up for kOpenSettleFrames of them. The count is not
// reset when the target leaves the screen, so the frames need not be consecutive. A stopped boot
// ends the wait early. Running out of frames only prints a message, and the caller still takes its
// screenshot.
void MoraviApp::stepUntilOpened() {
    int settled = 0;
    for (int frame = 0; frame < ProgramOptions::kOpenMaxFrames; ++frame) {
        FrameDriver::step(1);
        if (preview->isOnScreen())
            ++settled;
        auto* boot = dynamic_cast<LogoScene*>(SceneQuery::currentScene());
        if (settled >= ProgramOptions::kOpenSettleFrames || (boot && boot->isStopped()))
            return;
    }
    std::cerr << "moravi: " << preview->getTarget().describe() << " was not on screen after "
              << ProgramOptions::kOpenMaxFrames << " frames\n";
}

// The boot counts as failed only if the current scene is still a LogoScene that has stopped; once
// another scene is up the result is 0.
int MoraviApp::bootVerdict() const {
    auto* boot = dynamic_cast<LogoScene*>(SceneQuery::currentScene());
    if (!boot || !boot->isStopped())
        return 0;
    std::cerr << "moravi: the game stopped while booting: " << boot->getStopMessage() << "\n";
    return 1;
}

int MoraviApp::runHeadless() {
    // A count of 0 means none was asked for. With --open alone the loop waits for the target; with
    // --frames 120 it steps exactly 120, whether the target is up or not.
    if (preview && options.frames == 0)
        stepUntilOpened();
    else
        FrameDriver::step(options.frames > 0 ? options.frames : ProgramOptions::kHeadlessFrames);
    int status = 0;
    if (!options.screenshot.empty()) {
        engine::OffscreenRenderer offscreen(options.width, options.height);
        offscreen.renderFrame(engine::Director::getInstance());
        if (!offscreen.saveToFile(options.screenshot)) {
            std::cerr << "moravi: cannot save " << options.screenshot << "\n";
            status = 1;
        } else {
            std::cout << "moravi: saved " << options.screenshot << "\n";
        }
    }
    // Called after the screenshot, so that the picture shows the game before it goes to the
    // background.
    leave();
    // A failed save takes precedence, and bootVerdict() is then not called, so its message is not
    // printed.
    return status != 0 ? status : bootVerdict();
}

int MoraviApp::runWindow() {
    engine::Director* director = engine::Director::getInstance();
    window->setHooks({[this] { delegate->applicationDidEnterBackground(); },
                      [this] { delegate->applicationWillEnterForeground(); }});
    window->attach(director);
    // With a count the loop ends after that many frames, or sooner when runFrame() returns false.
    // The 33 ms sleep holds it to about 30 frames a second at most. Without a count the window
    // runs its own loop.
    if (options.frames > 0) {
        for (int i = 0;
             i < options.frames && window->runFrame(director, FrameDriver::kFrameInterval); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
    } else {
        window->run(director);
    }
    if (!options.screenshot.empty() && !window->saveScreenshot(director, options.screenshot)) {
        std::cerr << "moravi: cannot save " << options.screenshot << "\n";
        // The failing path leaves the game properly too, before it reports the error.
        leave();
        return 1;
    }
    leave();
    return bootVerdict();
}
