// The desktop window on SDL's offscreen video driver: mouse to touches, the background key,
// closing.
#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/EventListener.h>
#include <engine/Scene.h>
#include <engine/Scheduler.h>
#include <engine/WindowBackend.h>

#include <SDL2/SDL.h>
#include <algorithm>
#include <stb/stb_image.h>

#include "RenderFixture.h"
#include "TempDir.h"

using namespace engine;

namespace {

// Feeds a real desktop window through SDL's own event queue and checks what reaches the scene.
// SetUp makes a 270 by 480 window that shows 960 points across, and its touch listener and two
// hooks write short strings into one shared list, seen. A test queues events with mouse and key
// and then runs a frame, since nothing is delivered before that. The order of the strings in seen
// is the order in which things happened, so the tests compare the list as a whole or by position.
class WindowBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        render_test::makeView(270, 480, 960);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so its moves and its end or cancel are reported to this
        // listener as well.
        listener->onTouchBegan = [this](Touch* t, Event*) {
            seen.push_back("began " + where(t));
            return true;
        };
        listener->onTouchMoved = [this](Touch* t, Event*) { seen.push_back("moved " + where(t)); };
        listener->onTouchEnded = [this](Touch* t, Event*) { seen.push_back("ended " + where(t)); };
        listener->onTouchCancelled = [this](Touch*, Event*) { seen.push_back("cancelled"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener,
                                                                                         -1);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(window.open("test", 270, 480));
        window.setHooks(
            {[this] { seen.push_back("background"); }, [this] { seen.push_back("foreground"); }});
        window.attach(Director::getInstance());
    }
    void TearDown() override {
        // The window is a member and is destroyed after TearDown, so the director lets go of it
        // while it still exists.
        Director::getInstance()->setFrameRenderer(nullptr);
        Director::getInstance()->end();
    }
    // Rounds to whole points so that the expected strings are exact: 853.33 becomes 853 and
    // 1706.67 becomes 1707.
    static std::string where(Touch* t) {
        Vec2 p = t->getLocation();
        return std::to_string(static_cast<int>(std::lround(p.x))) + "," +
               std::to_string(static_cast<int>(std::lround(p.y)));
    }
    // Queues one mouse event in window pixels, y pointing down. SDL_Event is a union in which
    // motion and button events keep x and y in different members, so the type decides which one is
    // filled.
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Queues a key press without a release; the background toggle acts on the press alone.
    static void key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }

    Scene* scene = nullptr;
    WindowBackend window;
    std::vector<std::string> seen;
};

TEST_F(WindowBackendTest, MousePressDragAndReleaseAreOneTouchInDesignPoints) {
    mouse(SDL_MOUSEMOTION, 10, 10); // no button held: not a touch
    mouse(SDL_MOUSEBUTTONDOWN, 135, 240);
    mouse(SDL_MOUSEMOTION, 135, 120);
    mouse(SDL_MOUSEBUTTONUP, 0, 0);
    // One frame reads all four events. The view is 480 * 32/9 = 1706.67 points high, so row 240
    // gives 1706.67 - 853.33 = 853, row 120 gives 1280 and row 0 gives 1707.
    EXPECT_TRUE(window.runFrame(Director::getInstance(), 1.0f / 60));
    // 270 pixels across show 960 points: one pixel is 32/9 points, y pointing up.
    const std::vector<std::string> expected = {"began 480,853", "moved 480,1280", "ended 0,1707"};
    EXPECT_EQ(seen, expected);
}

TEST_F(WindowBackendTest, BackgroundKeyTogglesAndStopsFramesMeanwhile) {
    Director* director = Director::getInstance();
    key(SDLK_b);
    // Going to the background is not closing, so the frame still returns true.
    ASSERT_TRUE(window.runFrame(director, 1.0f / 60));
    EXPECT_TRUE(window.isInBackground());
    const unsigned long frames = director->getTotalFrames();
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10); // no touches while away
    window.runFrame(director, 1.0f / 60);
    EXPECT_EQ(director->getTotalFrames(), frames);
    key(SDLK_b);
    window.runFrame(director, 1.0f / 60);
    EXPECT_FALSE(window.isInBackground());
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    // The press made while away is missing here even after the return: it was dropped, not kept
    // for later.
    const std::vector<std::string> expected = {"background", "foreground"};
    EXPECT_EQ(seen, expected);
}

TEST_F(WindowBackendTest, ClosingSendsTheAppToTheBackgroundOnceAndEndsTheLoop) {
    // Never released: the press and the quit are handled in queue order within one frame, so the
    // touch has begun by the time the window closes.
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.runFrame(Director::getInstance(), 1.0f / 60));
    EXPECT_TRUE(window.isClosed());
    window.run(Director::getInstance()); // returns at once
    // Still three entries after the second call, so running a closed window does not send the
    // background hook again.
    ASSERT_EQ(seen.size(), 3u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(seen[0].rfind("began", 0), 0u);
    EXPECT_EQ(seen[1], "cancelled"); // the touch in progress does not linger
    EXPECT_EQ(seen[2], "background");
}

TEST_F(WindowBackendTest, RunPlaysFramesUntilAskedToCloseAndLeavesTheDirectorUnhooked) {
    Director* director = Director::getInstance();
    director->setAnimationInterval(1.0f / 120);
    const unsigned long start = director->getTotalFrames();
    int updates = 0;
    // An interval of 0 calls this once a frame. The lambda refers to the local counter, so it has
    // to be unscheduled before the test returns.
    director->getScheduler()->schedule(
        [&](float) {
            if (++updates == 5)
                window.requestClose();
        },
        this, 0, false, "close-after-five");
    window.run(director); // returns once closed
    director->getScheduler()->unschedule("close-after-five", this);
    EXPECT_EQ(updates, 5);
    // The frame that asks for the close is still played to its end and counted.
    EXPECT_EQ(director->getTotalFrames(), start + 5);
    EXPECT_TRUE(window.isClosed());
    // Closing sent the app to the background once.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "background"), 1);
    director->mainLoop(); // no hook left that draws into the closed window
    EXPECT_EQ(director->getTotalFrames(), start + 6);
}

TEST_F(WindowBackendTest, WindowShowsTheSceneAsOffscreenDrawingDoes) {
    // Whatever renderer the window got (GL or software), the picture is the same scene.
    render_test::teachFixtureKinds();
    auto* red = render_test::Swatch::create(480, 480, Color3B(255, 0, 0));
    scene->addChild(red);
    auto* box = render_test::ClipBox::create(480, 480);
    box->setPosition(480, 0);
    scene->addChild(box);
    auto* blue = render_test::Swatch::create(960, 960, Color3B(0, 0, 255));
    blue->setRotation(45);
    box->addChild(blue);
    testing_support::TempDir dir;
    ASSERT_TRUE(window.saveScreenshot(Director::getInstance(), dir.path() + "window.png"));
    std::string bytes = testing_support::readFile(dir.path() + "window.png");
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels whatever the file holds, so a pixel is found at (y
    // * w + x) * 3.
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 480);
    auto at = [&](int x, int y) {
        const unsigned char* p = px + (y * w + x) * 3;
        return Color4B(p[0], p[1], p[2], 255);
    };
    // Rows count from the top. 480 points are 135 pixels here, so a square standing on the bottom
    // edge reaches up to row 345: rows 420 and 440 fall inside it, row 300 above it.
    EXPECT_TRUE(render_test::colorNear(at(60, 420), 255, 0, 0));  // bottom-left quarter
    EXPECT_TRUE(render_test::colorNear(at(200, 440), 0, 0, 255)); // inside the clip box
    EXPECT_TRUE(render_test::colorNear(at(200, 300), 0, 0, 0));   // above it: clipped
    EXPECT_TRUE(render_test::colorNear(at(60, 300), 0, 0, 0));
    stbi_image_free(px);
}

} // namespace
