#pragma once
// The desktop window: draws the director's frames, turns the mouse into touches, and
// plays the phone's background and foreground moves.
//
// - Left mouse press, drag and release are touch 0 began, moved and ended, in the view's
//   frame pixels (origin top-left). Losing the window's focus mid-touch cancels it.
// - The B key (kBackgroundKey) sends the app to the background, and back on the next
//   press; minimising the window does the same, restoring it comes back. While in the
//   background no frames run and the window shows the last frame dimmed. On return the
//   device clock is moved on by the time spent away, as a phone's clock would have.
// - Closing the window sends the app to the background (when it is not already there)
//   and ends run() cleanly.
// - The native text field, while shown, takes presses on it and, while it has the
//   keyboard, the typed text, the input method's composition and the editing keys (so B
//   types a letter then); see NativeTextField.
// - Frames are paced at the director's animation interval and advance by real time.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Director;
class Renderer;

class WindowBackend final {
public:
    /// What the host's application does when the app leaves and comes back.
    struct Hooks {
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
    };
    static constexpr const char* kBackgroundKey = "B";

    WindowBackend();
    ~WindowBackend();
    WindowBackend(const WindowBackend&) = delete;
    WindowBackend& operator=(const WindowBackend&) = delete;

    /// Opens a width x height window (SDL video; fails with a log line without a display
    /// unless SDL_VIDEODRIVER names an offscreen driver).
    bool open(const std::string& title, int width, int height);
    bool isOpen() const;
    void setHooks(Hooks hooks) { _hooks = std::move(hooks); }

    /// Makes the director draw its frames into the window.
    void attach(Director* director);
    /// Handles the window's pending events; false once it has been closed.
    bool pollEvents(Director* director);
    /// One frame: events, then (unless in the background) the director's frame of `dt`
    /// seconds, shown in the window. False once the window has been closed.
    bool runFrame(Director* director, float dt);
    /// Frames at the director's animation interval until the window closes.
    void run(Director* director);
    /// Ends run() after the current frame, as closing the window does.
    void requestClose();

    /// Draws what the director shows now into the window and saves that picture (PNG or
    /// JPEG by the name, as RenderTarget::saveToFile). False (logged) on failure.
    bool saveScreenshot(Director* director, const std::string& path);

    bool isInBackground() const { return _background; }
    bool isClosed() const { return _closed; }
    void enterBackground(Director* director);
    void enterForeground(Director* director);
    Renderer* getRenderer() const;

private:
    struct Impl;
    void present(Director* director);
    /// An editing key (SDL key code and modifiers) for the native text field.
    void editField(int key, int modifiers);
    std::unique_ptr<Impl> _impl;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Hooks _hooks;
    bool _background = false;
    bool _closed = false;
    bool _touching = false;
    bool _frameDrawn = false;
    double _backgroundSince = 0;
};

} // namespace engine
