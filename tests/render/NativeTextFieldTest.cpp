// The native text field: editing as the keyboard and an input method drive it, drawing
// over the game (left out of screen captures), and the window's events reaching it
// (typed text, composition, editing keys, presses) instead of the game.
// MORAVI_RENDER_SHOTS names a folder to keep the pictures in.
#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/EventListener.h>
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/Layout.h>
#include <engine/NativeTextField.h>
#include <engine/OffscreenRenderer.h>
#include <engine/ScreenCapture.h>
#include <engine/WindowBackend.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "RenderFixture.h"
#include "TempDir.h"

using namespace engine;
using render_test::colorNear;

namespace {

// Drives the one native text field at three levels: by its own methods, as drawn pixels, and
// through SDL events sent to a window. Each fixture builds on the one before, adding a director
// with a coral scene, then a WindowBackend and a log of what reached the game. The field is a
// shared instance, so its text and focus could carry over between tests if the base fixture did
// not reset it before and after. In the window tests, events wait in SDL's queue until frame()
// runs, so the checks come after it.
NativeTextField* field() {
    return NativeTextField::getInstance();
}

class NativeTextFieldTest : public ::testing::Test {
protected:
    void SetUp() override { field()->reset(); }
    void TearDown() override { field()->reset(); }
};

TEST_F(NativeTextFieldTest, KeysAndTextEditTheTextAtTheCaret) {
    using Step = std::function<void()>;
    struct Case {
        const char* name;
        Step step;
        const char* text;
        size_t caret;
    };
    NativeTextField* f = field();
    // The rows form one running edit: each starts from the text and caret the previous row left,
    // so adding or moving a row changes those after it. Caret values are byte offsets into UTF-8,
    // while moveCaret() counts characters: one step right over ル goes from 0 to 3. In the row with
    // broken bytes the explicit length 9 covers 0x01, 0x1b, 0xff and 0xc3, which are dropped, and
    // the five bytes [2Jok, which move the caret from 12 to 17.
    const Case cases[] = {
        {"typed text", [f] { f->insertText("ハルと"); }, "ハルと", 9},
        {"more at the end", [f] { f->insertText(" game"); }, "ハルと game", 14},
        {"backspace takes one letter", [f] { f->deleteBackward(); }, "ハルと gam", 13},
        {"home, then delete", [f] { f->moveCaretToStart(), f->deleteForward(); }, "ルと gam", 0},
        {"right over a kana (three bytes)", [f] { f->moveCaret(1); }, "ルと gam", 3},
        {"text in the middle", [f] { f->insertText("★"); }, "ル★と gam", 6},
        {"backspace over a kana", [f] { f->moveCaret(1), f->deleteBackward(); }, "ル★ gam", 6},
        {"left past the start stops there", [f] { f->moveCaret(-10); }, "ル★ gam", 0},
        {"backspace at the start does nothing", [f] { f->deleteBackward(); }, "ル★ gam", 0},
        {"end, a new line", [f] { f->moveCaretToEnd(), f->insertText("\n!"); }, "ル★ gam\n!", 12},
        {"control bytes and broken UTF-8 are dropped",
         [f] { f->insertText(std::string("\x01\x1b[2Jok\xff\xc3", 9)); }, "ル★ gam\n![2Jok", 17},
        {"set text puts the caret at its end", [f] { f->setText("こんにちは"); }, "こんにちは", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.step();
        EXPECT_EQ(f->getText(), c.text);
        EXPECT_EQ(f->getCaret(), c.caret);
    }
}

TEST_F(NativeTextFieldTest, AnInputMethodsCompositionCountsUntilTheKeyboardGoes) {
    NativeTextField* f = field();
    f->init(Rect(100, 600, 700, 300), "タップしてテキストを入力...");
    f->setVisible(true);
    EXPECT_TRUE(f->isFocused()) << "shown, it has the keyboard";
    f->insertText("今日は");
    // One character back puts the caret between 日 and は, which is where the composition appears.
    // getText() includes it even before it is committed.
    f->moveCaret(-1);
    f->setComposition("いい", 2);
    EXPECT_EQ(f->getText(), "今日いいは");
    EXPECT_EQ(f->getComposition(), "いい");
    // Committing replaces the composition with what the input method chose.
    f->insertText("良い");
    EXPECT_EQ(f->getText(), "今日良いは");
    EXPECT_TRUE(f->getComposition().empty());
    // A composition left when the keyboard goes is dropped.
    f->setComposition("てんき");
    // blur() gives up the keyboard without hiding the field, and the committed text stays.
    f->blur();
    EXPECT_EQ(f->getText(), "今日良いは");
    EXPECT_TRUE(f->isVisible());
    f->setVisible(false);
    EXPECT_FALSE(f->isFocused());
    // A hidden field does not take the keyboard.
    f->focus();
    EXPECT_FALSE(f->isFocused());
    // init empties it and keeps the hint.
    f->init(Rect(0, 0, 10, 10), "ヒント");
    EXPECT_EQ(f->getText(), "");
    EXPECT_EQ(f->getHint(), "ヒント");
}

TEST_F(NativeTextFieldTest, HoldsAtMostItsLengthHoweverTheTextComes) {
    NativeTextField* f = field();
    std::string many;
    for (size_t i = 0; i < NativeTextField::kMaxLength + 500; ++i)
        many += "あ";
    f->setText(many);
    // The limit counts characters, not bytes: each あ takes 3 bytes, so a full field holds three
    // times kMaxLength bytes.
    EXPECT_EQ(f->getText().size(), NativeTextField::kMaxLength * 3);
    f->insertText("x");
    EXPECT_EQ(f->getText().size(), NativeTextField::kMaxLength * 3);
    // Removing one あ makes room for one character, so the x of xyz goes in and the rest is left
    // out: an insertion that does not fit is cut short, not refused.
    f->deleteBackward();
    f->insertText("xyz");
    EXPECT_EQ(f->getText().substr(f->getText().size() - 1), "x");
}

// Puts the field over a running scene whose coral background tells the game's pixels from the
// field's white panel. TearDown goes in reverse order, ending the director before the field is
// reset.
class NativeTextFieldDrawingTest : public NativeTextFieldTest {
protected:
    void SetUp() override {
        NativeTextFieldTest::SetUp();
        view = render_test::makeView(540, 960, 960);
        scene = Scene::create();
        auto* bg = ui::Layout::create();
        bg->setContentSize(view->getDesignResolutionSize());
        bg->setBackGroundColor(Color3B(255, 138, 128)); // coral under the field
        scene->addChild(bg);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop();
    }
    void TearDown() override {
        Director::getInstance()->end();
        NativeTextFieldTest::TearDown();
    }
    /// Dark pixels (text) in a window rectangle.
    int inkIn(const OffscreenRenderer& out, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Color4B c = out.readPixel(x, y);
                // Navy text (58, 58, 92) passes all three limits, while coral fails on red and the
                // white panel on every channel. The bool adds 1 for each match; x1 and y1
                // themselves are not counted.
                n += c.r < 150 && c.g < 150 && c.b < 170;
            }
        return n;
    }
    GLView* view = nullptr;
    Scene* scene = nullptr;
};

TEST_F(NativeTextFieldDrawingTest, TheFieldIsDrawnOverTheGameButNotIntoItsCaptures) {
    // Design (100, 1000) .. (860, 1400): window pixels (56, 169) .. (484, 394).
    field()->init(Rect(100, 1000, 760, 400), "タップしてテキストを入力...");
    OffscreenRenderer out(540, 960);
    out.renderFrame(Director::getInstance());
    EXPECT_TRUE(colorNear(out.readPixel(270, 280), 255, 138, 128)) << "hidden: not drawn";

    field()->setVisible(true);
    out.renderFrame(Director::getInstance());
    EXPECT_TRUE(colorNear(out.readPixel(400, 370), 255, 255, 255)) << "the panel";
    // The left edge falls at 100 x 0.5625 = 56.25 pixels, so x = 57 lies just inside it; the
    // tolerance of 30 leaves room for blending along the edge.
    EXPECT_TRUE(colorNear(out.readPixel(57, 280), 58, 58, 92, 30)) << "its edge";
    EXPECT_TRUE(colorNear(out.readPixel(30, 280), 255, 138, 128)) << "the game beside it";
    // The hint is drawn grey (no navy ink, right of the caret), the typed text navy.
    if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS")) {
        EXPECT_TRUE(out.saveToFile(std::string(dir) + "/text_field_hint.png"));
    }
    // Counting starts at x = 70, ten pixels further right than in the text checks below, to leave
    // the caret out.
    EXPECT_EQ(inkIn(out, 70, 178, 480, 230), 0);
    field()->setText("今日もハルといっしょ。\n二行目の文字");
    field()->moveCaretToEnd();
    field()->setComposition("にゅうりょく");
    out.renderFrame(Director::getInstance());
    if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS")) {
        EXPECT_TRUE(out.saveToFile(std::string(dir) + "/text_field.png"));
    }
    // The two bands are 26 pixels tall and start 30 apart, one for each side of the newline, so
    // ink in both shows that the line break was drawn.
    EXPECT_GT(inkIn(out, 60, 178, 480, 204), 100) << "first line";
    EXPECT_GT(inkIn(out, 60, 208, 480, 234), 100) << "second line";

    // The game's own screenshot shows the game only, as a phone's capture of its view.
    testing_support::TempDir dir;
    FileUtils::getInstance()->setWritablePath(dir.path());
    bool captured = false;
    captureScreen([&](bool ok, const std::string&) { captured = ok; }, "shot.png");
    // The picture is taken during this turn, while the field is still visible.
    Director::getInstance()->mainLoop();
    ASSERT_TRUE(captured);
    RefPtr<Image> picture(new Image());
    // Gives up the reference that new came with, leaving the RefPtr as the owner.
    picture->release();
    ASSERT_TRUE(picture->initWithImageFile(dir.path() + "shot.png"));
    // Four bytes a pixel, row by row: in a picture 540 wide, (270, 280) starts at byte (280 x 540
    // + 270) x 4 = 605880. That point lies inside the field's rectangle, so finding coral there
    // means the field was left out.
    const uint8_t* px =
        &picture->getData()[(static_cast<size_t>(280) * picture->getWidth() + 270) * 4];
    EXPECT_TRUE(colorNear(Color4B(px[0], px[1], px[2], 255), 255, 138, 128));
}

// Opens a window and records touches and the background and foreground hooks in one list, so a
// test can check what reached the game and in which order.
class NativeTextFieldWindowTest : public NativeTextFieldDrawingTest {
protected:
    void SetUp() override {
        NativeTextFieldDrawingTest::SetUp();
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            touches.push_back("began");
            // Claims the touch, so that the listener also hears its end.
            return true;
        };
        listener->onTouchEnded = [this](Touch*, Event*) { touches.push_back("ended"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener,
                                                                                         -1);
        // If the window cannot be opened, this leaves SetUp and googletest skips the test body,
        // though TearDown still runs.
        ASSERT_TRUE(window.open("test", 540, 960));
        window.setHooks({[this] { touches.push_back("background"); },
                         [this] { touches.push_back("foreground"); }});
        window.attach(Director::getInstance());
        // Design (100, 1000) .. (860, 1400): window (56, 169) .. (484, 394).
        field()->init(Rect(100, 1000, 760, 400), "");
    }
    void TearDown() override {
        // Takes the renderer off the director while the window member still exists; it is
        // destroyed only after TearDown.
        Director::getInstance()->setFrameRenderer(nullptr);
        NativeTextFieldDrawingTest::TearDown();
    }
    // SDL copies the event into its queue, so the caller's local may be gone by the time frame()
    // handles it.
    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static void text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event is zeroed and one byte is held back, so the text stays null-terminated; text
        // longer than the fixed buffer would be cut, perhaps inside a character.
        std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
        push(e);
    }
    static void composing(const char* utf8, int start) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
        e.edit.start = start;
        push(e);
    }
    // Queues a key press alone. SDL reports a typed letter as a key event and a separate text
    // event, so a test that types b has to push both.
    static void key(SDL_Keycode sym, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        push(e);
    }
    // Queues press and release together, in window pixels, so a single frame() handles both.
    // Button and position carry over because the same event is pushed again with its type changed.
    static void click(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        push(e);
        e.type = SDL_MOUSEBUTTONUP;
        push(e);
    }
    void frame() { window.runFrame(Director::getInstance(), 1.0f / 30); }

    WindowBackend window;
    std::vector<std::string> touches;
};

TEST_F(NativeTextFieldWindowTest, TypedTextAndKeysGoToTheFieldWhileItHasTheKeyboard) {
    // Hidden, typing reaches nobody and B still sends the game away and back.
    text("x");
    key(SDLK_b);
    key(SDLK_b);
    frame();
    EXPECT_EQ(field()->getText(), "");
    EXPECT_EQ(touches, (std::vector<std::string>{"background", "foreground"}));
    touches.clear();

    field()->setVisible(true);
    composing("はる", 2);
    frame();
    EXPECT_EQ(field()->getText(), "はる");
    // Replaces the composition, after which the queue plays out in order: b gives ハルb, backspace
    // ハル, left puts the caret after ハ, と gives ハとル, and End, Return and the exclamation mark add
    // the second line.
    text("ハル");
    text("b");
    key(SDLK_b); // the letter came as text; the key does not send the game away
    key(SDLK_BACKSPACE);
    key(SDLK_LEFT);
    text("と");
    key(SDLK_END);
    key(SDLK_RETURN);
    text("!");
    frame();
    EXPECT_EQ(field()->getText(), "ハとル\n!");
    EXPECT_TRUE(touches.empty());

    // Pasting.
    ASSERT_EQ(SDL_SetClipboardText("貼り付け"), 0);
    // The caret is still behind the exclamation mark, so the pasted text lands at the very end.
    key(SDLK_v, KMOD_LCTRL);
    frame();
    EXPECT_EQ(field()->getText(), "ハとル\n!貼り付け");
    // Escape lets the keyboard go: B is the background key again.
    key(SDLK_ESCAPE);
    frame();
    EXPECT_FALSE(field()->isFocused());
    key(SDLK_b);
    key(SDLK_b);
    frame();
    EXPECT_EQ(touches, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(NativeTextFieldWindowTest, APressOnTheFieldTakesTheKeyboardAndOneElsewhereReachesTheGame) {
    field()->setVisible(true);
    // Showing the field gave it the keyboard, so it is taken away first; otherwise the focus check
    // after the click would prove nothing.
    field()->blur();
    click(270, 280); // on the field
    frame();
    EXPECT_TRUE(field()->isFocused());
    EXPECT_TRUE(touches.empty()) << "the game under the field hears nothing";
    // Row 800 is well below the field's lower edge at 394, so this press both takes the keyboard
    // away and goes on to the game as a whole touch.
    click(270, 800); // below it
    frame();
    EXPECT_FALSE(field()->isFocused());
    EXPECT_EQ(touches, (std::vector<std::string>{"began", "ended"}));
    text("late");
    frame();
    EXPECT_EQ(field()->getText(), "");
}

} // namespace
