#pragma once
// The application delegate: what the engine calls when the process has started and the
// view is ready (launch), whenever the app leaves for the background, and whenever it
// comes back. It sets up the view, the database, the native callbacks and the boot scene
// at launch; saves and schedules the recovery notifications when the app leaves; cancels
// them, measures the server clock again and tells the scenes to resume when it returns.
// It owns no game rules: everything goes through GameData.
//
// All entry points run on the main thread; the ad-result callback may come from the ad
// SDK's thread and dispatches its event there (the scene base moves the work over).

class AppDelegate final {
public:
    /// Seeds the 48-bit generator with the current time and throws the first 10 draws away.
    AppDelegate();
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    /// 8 bits per colour and alpha, 24 depth, 8 stencil.
    void initGLContextAttrs();
    /// The launch sequence; always true.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    /// Creates or upgrades the player tables and points every table object at their file.
    void initSqlite();
    /// Registers onAdResult as the receiver of the ad result codes.
    void setAdCB();

    /// Turns an ad result code into GameData flags and a custom event (any thread; a code
    /// that comes before the launch has created the game state is handled at the next
    /// frame on the main thread).
    static void onAdResult(int code);

    /// The user-default key of the first-launch progress, and its last value.
    static constexpr const char* kLaunchStatusKey = "launchStatus";
    static constexpr int kLaunchStatusMax = 3;
    /// Notification ids: talks recovered, TV recovered.
    static constexpr int kTalkNotificationId = 1;
    static constexpr int kTvNotificationId = 2;

private:
    static void handleAdResult(int code);
};
