/*
 * Runs the game in an SDL window: it opens the window, turns SDL events into touches, text editing
 * and app state changes, and paces the frames. open() must succeed before run(), which attaches
 * the drawing hooks to the director and then repeats runFrame(): events, game step, present. The
 * flags _closed, _background, _touching and _frameDrawn carry state between those steps. Mouse
 * input becomes a single touch with id 0, and closing the window also counts as going to the
 * background.
 */
#include "engine/WindowBackend.h"

#include <algorithm>

#include "SdlSupport.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/NativeTextField.h"
#include "engine/Renderer.h"

namespace engine {

struct WindowBackend::Impl {
    bool videoStarted = false;
    sdl::WindowPtr window;
    sdl::RendererPtr renderer;
    std::unique_ptr<Renderer> drawer;

    // The order matters: the drawer uses the renderer, the renderer belongs to the window, and all
    // must be gone before the video subsystem stops. Left to the members' own destruction, they
    // would be released after SDL_QuitSubSystem.
    ~Impl() {
        drawer.reset();
        renderer.reset();
        window.reset();
        if (videoStarted)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {
// The counter has an arbitrary start, so only differences between two readings mean anything.
double secondsNow() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
} // namespace

WindowBackend::WindowBackend() : _impl(new Impl) {}

WindowBackend::~WindowBackend() = default;

bool WindowBackend::isOpen() const {
    return _impl->renderer != nullptr && !_closed;
}

Renderer* WindowBackend::getRenderer() const {
    return _impl->drawer.get();
}

bool WindowBackend::open(const std::string& title, int width, int height) {
    // A second call keeps the existing window and ignores the new title and size.
    if (_impl->renderer)
        return true;
    // The flag outlives a failed attempt further down, so a retry does not start the subsystem
    // again and the single quit in ~Impl stays matched.
    if (!_impl->videoStarted) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            logError("render: no window system (%s)", SDL_GetError());
            return false;
        }
        _impl->videoStarted = true;
    }
    _impl->window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED,
                                         SDL_WINDOWPOS_CENTERED, std::max(1, width),
                                         std::max(1, height), SDL_WINDOW_SHOWN));
    if (!_impl->window) {
        logError("render: cannot open a %d x %d window: %s", width, height, SDL_GetError());
        return false;
    }
    // A hardware renderer is tried first; the software one is the fallback where none can be made.
    _impl->renderer.reset(SDL_CreateRenderer(_impl->window.get(), -1, SDL_RENDERER_ACCELERATED));
    if (!_impl->renderer)
        _impl->renderer.reset(SDL_CreateRenderer(_impl->window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!_impl->renderer) {
        logError("render: no renderer for the window: %s", SDL_GetError());
        // The window is dropped as well, so a window never remains without a renderer.
        // pollEvents() and present() depend on this.
        _impl->window.reset();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_impl->renderer.get(), &info) == 0)
        log("render: window %d x %d on the \"%s\" video driver, drawn with the \"%s\" renderer",
            width, height, SDL_GetCurrentVideoDriver(), info.name);
    _impl->drawer.reset(new Renderer(_impl->renderer.get()));
    // A picture not decoded yet shows a frame or two late rather than holding a frame up.
    _impl->drawer->setWaitsForPictures(false);
    // SDL starts with text input on; the game takes keys as keys until the native text
    // field asks for text (so an input method does not catch them).
    if (!NativeTextField::getInstance()->isFocused())
        SDL_StopTextInput();
    _closed = false;
    return true;
}

void WindowBackend::attach(Director* director) {
    if (!_impl->drawer)
        return;
    // The director may outlive this window: the hook then does nothing.
    std::weak_ptr<bool> alive = _alive;
    // The flag set here tells present() that this turn's picture is already drawn, so it is not
    // drawn a second time.
    director->setFrameRenderer([this, alive](Director* d) {
        if (alive.expired())
            return;
        _impl->drawer->drawFrame(d);
        _frameDrawn = true;
    });
    director->setScenePreparer([this, alive, director](Scene* scene) {
        if (!alive.expired())
            _impl->drawer->prepareScene(scene, director->getOpenGLView());
    });
}

// This just raises the flag. When it is called from inside a game step, the current frame is still
// presented, then runFrame() returns false and run() leaves its loop.
void WindowBackend::requestClose() {
    _closed = true;
}

void WindowBackend::enterBackground(Director* director) {
    if (_background)
        return;
    // A touch under way is cancelled before the hook runs, so the game is not left with a finger
    // down. With _touching cleared, the later button release is ignored.
    if (_touching) {
        _touching = false;
        director->handleTouchCancelled(0, 0, 0);
    }
    _background = true;
    _backgroundSince = secondsNow();
    log("render: app sent to the background");
    if (_hooks.enterBackground)
        _hooks.enterBackground();
}

// runFrame() skips the game step while the app is away, so the absence is made up here in one
// jump: after 30 seconds away the clock moves on by 30. The guard keeps a stray call from jumping
// by a stale time.
void WindowBackend::enterForeground(Director* director) {
    if (!_background)
        return;
    _background = false;
    // The device clock kept going while the app was away.
    Clock::getInstance()->jump(secondsNow() - _backgroundSince);
    log("render: app back in the foreground");
    if (_hooks.enterForeground)
        _hooks.enterForeground();
}

// Empties the event queue and returns false once the window is closed or was never opened. Events
// queued behind a quit are still handled in the same call.
bool WindowBackend::pollEvents(Director* director) {
    if (!_impl->window)
        return false;
    // Mouse positions come in window units, while touches are given in frame pixels. With a window
    // 540 wide and a frame of 1080, x = 270 becomes 540. The lower bound of 1 avoids dividing by
    // zero.
    int winW = 1, winH = 1;
    SDL_GetWindowSize(_impl->window.get(), &winW, &winH);
    const GLView* view = director->getOpenGLView();
    const float frameW = view ? view->getFrameSize().width : static_cast<float>(winW);
    const float frameH = view ? view->getFrameSize().height : static_cast<float>(winH);
    // Window coordinates to the view's frame pixels.
    auto fx = [&](int x) { return x * frameW / std::max(1, winW); };
    auto fy = [&](int y) { return y * frameH / std::max(1, winH); };

    NativeTextField* field = NativeTextField::getInstance();
    // Used for hitting the text field, whose coordinates grow upwards. Without a view the y axis
    // is flipped by hand: 100 from the top of a 1920 high frame is 1820.
    auto designOf = [&](int x, int y) {
        return view ? view->windowToDesign(fx(x), fy(y)) : Vec2(fx(x), frameH - fy(y));
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            _closed = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                _closed = true;
            else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                enterBackground(director);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                enterForeground(director);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && _touching) {
                // The button may be released over another window, and that release might not
                // arrive here, so the touch is cancelled now.
                _touching = false;
                director->handleTouchCancelled(0, 0, 0);
            }
            break;
        case SDL_TEXTINPUT:
            if (field->isFocused())
                field->insertText(e.text.text);
            break;
        case SDL_TEXTEDITING:
            if (field->isFocused())
                field->setComposition(e.edit.text, e.edit.start);
            break;
        case SDL_KEYDOWN:
            if (field->isFocused()) {
                // While the field has the keyboard, keys edit it (letters come as text).
                editField(e.key.keysym.sym, e.key.keysym.mod);
                break;
            }
            // The B key switches between background and foreground. Repeats of a held key are
            // skipped, or the state would flip back and forth. Keys are still read in the
            // background, which is how B can bring the app back.
            if (e.key.keysym.sym == SDLK_b && !e.key.repeat) {
                if (_background)
                    enterForeground(director);
                else
                    enterBackground(director);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !_background && !_touching &&
                field->contains(designOf(e.button.x, e.button.y))) {
                // A press on the field takes the keyboard; the game under it hears nothing.
                field->focus();
                break;
            }
            // A press outside the focused field ends the editing, and the same press then goes on
            // to start a touch in the game.
            if (e.button.button == SDL_BUTTON_LEFT && field->isFocused())
                field->blur();
            if (e.button.button == SDL_BUTTON_LEFT && !_background && !_touching) {
                _touching = true;
                director->handleTouchBegan(0, fx(e.button.x), fy(e.button.y));
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion without a held touch is dropped; the game hears moves only between a begin
            // and its end or cancel.
            if (_touching)
                director->handleTouchMoved(0, fx(e.motion.x), fy(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            // A touch already cancelled by a focus loss or the background has cleared the flag, so
            // it is not ended as well.
            if (e.button.button == SDL_BUTTON_LEFT && _touching) {
                _touching = false;
                director->handleTouchEnded(0, fx(e.button.x), fy(e.button.y));
            }
            break;
        default:
            break;
        }
    }
    if (field->isFocused() && view) {
        // The input method's candidate window opens next to the field.
        const Rect& f = field->getFrame();
        // In design coordinates y grows upwards, so the top left corner is the smallest x with the
        // largest y.
        const Vec2 topLeft = view->designToWindow(Vec2(f.getMinX(), f.getMaxY()));
        const Vec2 bottomRight = view->designToWindow(Vec2(f.getMaxX(), f.getMinY()));
        // The reverse of fx and fy, from frame pixels back to window units: 540 / 1080 gives 0.5.
        const float kx = winW / std::max(1.0f, frameW), ky = winH / std::max(1.0f, frameH);
        SDL_Rect r{static_cast<int>(topLeft.x * kx), static_cast<int>(topLeft.y * ky),
                   static_cast<int>((bottomRight.x - topLeft.x) * kx),
                   static_cast<int>((bottomRight.y - topLeft.y) * ky)};
        SDL_SetTextInputRect(&r);
    }
    // Closing sends the app to the background before the loop stops, so the enterBackground hook
    // still runs. If it is already there, the hook is not called twice.
    if (_closed && !_background)
        enterBackground(director);
    return !_closed;
}

// Handles the keys that edit instead of typing. Letters fall through to the default, because their
// text arrives separately as SDL_TEXTINPUT.
void WindowBackend::editField(int key, int modifiers) {
    NativeTextField* field = NativeTextField::getInstance();
    switch (key) {
    case SDLK_BACKSPACE:
        field->deleteBackward();
        break;
    case SDLK_DELETE:
        field->deleteForward();
        break;
    case SDLK_LEFT:
        field->moveCaret(-1);
        break;
    case SDLK_RIGHT:
        field->moveCaret(1);
        break;
    case SDLK_HOME:
        field->moveCaretToStart();
        break;
    case SDLK_END:
        field->moveCaretToEnd();
        break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // While an input method composes, Return commits (it comes as text instead).
        if (field->getComposition().empty())
            field->insertText("\n");
        break;
    case SDLK_ESCAPE:
        field->blur();
        break;
    case SDLK_v:
        if (modifiers & KMOD_CTRL) {
            // SDL hands over a copy of the clipboard that the caller owns, so it is freed once the
            // text has been inserted.
            if (char* pasted = SDL_GetClipboardText()) {
                field->insertText(pasted);
                SDL_free(pasted);
            }
        }
        break;
    default:
        break;
    }
}

// Needs the renderer and drawer made by open(). runFrame() gets here only after pollEvents() has
// found a window.
void WindowBackend::present(Director* director) {
    SDL_Renderer* r = _impl->renderer.get();
    // The scene is redrawn on each turn in the background because the back buffer's content cannot
    // be relied on after a present, and the shade below must go over a fresh picture instead of
    // piling up.
    if (!_frameDrawn || _background) {
        // Nothing new from the director (stopped, or away): show the scene as it stands.
        _impl->drawer->drawFrame(director);
        if (_background) {
            // Black at 140 of 255 takes away about 55 percent of the brightness: a channel of 200
            // ends near 90.
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 140);
            SDL_RenderFillRect(r, nullptr);
        }
    }
    SDL_RenderPresent(r);
    // Cleared for the next turn; if the director's hook does not run by then, present() draws the
    // scene itself.
    _frameDrawn = false;
}

bool WindowBackend::saveScreenshot(Director* director, const std::string& path) {
    if (!_impl->drawer) {
        logError("render: no window to take a screenshot of");
        return false;
    }
    SDL_Renderer* r = _impl->renderer.get();
    // Drawn anew, then read before any present, since the buffer's content is undefined after one.
    _impl->drawer->drawFrame(director);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    // The surface must match the renderer's output size and the pixel format requested from the
    // read, as the rows are copied straight into its memory.
    sdl::SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, sdl::kPixelFormat));
    if (!shot ||
        SDL_RenderReadPixels(r, nullptr, sdl::kPixelFormat, shot->pixels, shot->pitch) != 0) {
        logError("render: reading the window back failed: %s", SDL_GetError());
        return false;
    }
    return sdl::saveSurface(shot.get(), path);
}

// Input comes first so that the game step sees this turn's touches, and presenting comes last so
// that it shows their effect. In the background the game step is skipped, but events and drawing
// go on.
bool WindowBackend::runFrame(Director* director, float dt) {
    if (!pollEvents(director))
        return false;
    if (!_background)
        director->mainLoop(dt);
    present(director);
    return !_closed;
}

// Blocks until the window is closed or requestClose() is called, and removes its hooks from the
// director before returning.
void WindowBackend::run(Director* director) {
    if (!isOpen())
        return;
    attach(director);
    double last = secondsNow();
    while (!_closed) {
        const double frameStart = secondsNow();
        double dt = frameStart - last;
        last = frameStart;
        // A long stall (a debugger, a slow load) moves the device clock on without
        // replaying it as one giant frame.
        const double maxStep = 0.25;
        // A stall of 2 seconds jumps the clock by 1.75 and plays a step of 0.25. Time in the
        // background is left out because enterForeground() adds it, and it would otherwise count
        // twice.
        if (dt > maxStep && !_background) {
            Clock::getInstance()->jump(dt - maxStep);
            dt = maxStep;
        }
        if (!runFrame(director, static_cast<float>(dt)))
            break;
        const double interval = director->getAnimationInterval();
        const double spent = secondsNow() - frameStart;
        // What is left of the frame is slept away in whole milliseconds, rounded down: at 1/60
        // second with 5 ms spent, 11.67 becomes 11. A turn that overran goes on without a pause.
        if (spent < interval)
            SDL_Delay(static_cast<Uint32>((interval - spent) * 1000.0));
    }
    // Closed from inside (requestClose) as from the window: the app goes to the background.
    if (!_background)
        enterBackground(director);
    // With the hooks gone, the director no longer draws into this window if it is stepped again
    // later.
    director->setFrameRenderer(nullptr);
    director->setScenePreparer(nullptr);
}

} // namespace engine
