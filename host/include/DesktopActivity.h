#pragma once
// The desktop stand-in for the game's Android activity ("jp/co/brisvane/quirma/AppActivity").
//
// registerMethods() puts a handler for every static method the game calls into the
// engine's JNI stand-in; each does the desktop thing a player would expect: the browser
// opens through xdg-open (also for the links a web view's page hands out), pictures land in folders
// of the data directory, a local leaderboard answers the ranking requests, notifications are kept
// as records, and the rewarded video is simulated. Answers (ad codes, share results, ranking texts)
// are delivered from background threads through the game's exported callbacks, as on a device.
// Every file is written below the data directory under a name chosen here.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class LocalLeaderboard;
class SerialWorker;

class DesktopActivity final {
public:
    struct Options {
        /// Where the activity keeps its files; empty: the engine's writable directory.
        std::string dataDir;
        /// Package names that count as installed (besides those in "installed_apps.txt").
        std::vector<std::string> installedApps;
        /// Seconds before the simulated video starts, and again before it finishes; also
        /// the time a video load takes.
        double videoDelay = 1.5;
        /// Video loads report failure (101) instead of success (100).
        bool videoLoadFails = false;
        /// Video starts report failure (103) instead of playing.
        bool videoStartFails = false;
        /// Report a finished video load once the methods are registered.
        bool loadVideoOnStart = true;
        /// The player's display name on the local leaderboard.
        std::string playerName = "あなた";
        /// Shows a message-dialog text (the window sets it); without one it is printed.
        std::function<void(const std::string&)> messageHook;
        /// Opens an address when a display is present; empty: xdg-open.
        std::string browserCommand = "xdg-open";
    };

    struct Notification {
        int id = 0;
        int64_t due = 0; // epoch seconds of the device clock
        std::string text;
    };

    /// What a share, a saved photo or an analytics event handed to the activity.
    struct Record {
        std::string kind;   ///< "twitter", "facebook", "photo"; an event's category
        std::string text;   ///< the share text; an event's action
        std::string detail; ///< the file written; an event's label
        bool ok = true;     ///< false when the picture could not be read or written
    };

    DesktopActivity();
    explicit DesktopActivity(Options options);
    /// Unregisters the handlers and stops the background threads.
    ~DesktopActivity();
    DesktopActivity(const DesktopActivity&) = delete;
    DesktopActivity& operator=(const DesktopActivity&) = delete;

    /// Registers a handler for every method of the activity class.
    void registerMethods();
    void unregisterMethods();
    /// Blocks until every answer posted so far has been delivered.
    void waitForIdle();
    /// True while an answer (a simulated video, a share, a ranking) is still being made.
    bool isBusy() const;

    const std::string& getDataDir() const { return _dataDir; }

    // --- the activity's methods ---
    std::string getVerString() const;
    bool isInstalledApp(const std::string& packageName) const;
    /// Opens an http or https address in the desktop browser (xdg-open, the address one
    /// argument of it); a store link "market://details?id=<package>" opens the store's web
    /// page. Anything else is refused with a log line.
    void onLaunchBrowser(const std::string& url);
    void showMsg(const std::string& text);

    /// The native text field (engine::NativeTextField, drawn over the game, typed into with
    /// the keyboard and input methods). initTextField places it at x, y, width, height in
    /// dp of a screen kTextFieldDpAcross dp wide, from the top-left corner, and empties it;
    /// getTextFieldString hands back what it holds. Main thread only, as the game calls.
    void initTextField(float x, float y, float width, float height, const std::string& hint);
    void setTextFieldVisible(bool visible);
    void setTextFieldString(const std::string& text);
    std::string getTextFieldString() const;
    void deleteKeyboard();

    void sendEvent(const std::string& category, const std::string& action,
                   const std::string& label);

    void onInitNotification();
    void onRegisterNotificationOnce(float seconds, const std::string& text, int id);
    void onCancelAll(int idBits);

    void showAdstirVideo();
    void showImobileNative();
    void hideImobileNative();
    /// The i-mobile SDK's spots: registered first, then shown by id.
    void imobileRegisterSpot(const std::string& publisherId, const std::string& mediaId,
                             const std::string& spotId, bool fullScreen);
    void imobileShow(const std::string& spotId);
    void imobileShowAt(const std::string& spotId, int adType, int horizontal, int vertical,
                       bool sizeAdjust);

    void presentRanking(const std::string& rankingId);
    void sendRanking(const std::string& rankingId, int64_t score);
    void getRankingList();

    void onShareTwitter(const std::string& text, const std::string& imagePath);
    void onShareFacebook(const std::string& text, const std::string& imagePath);
    void onSaveImageToPhotos(const std::string& imagePath);

    // --- state, for the window and for tests ---
    std::vector<Notification> getNotifications() const;
    bool isTextFieldVisible() const;
    bool isNativeAdVisible() const;
    /// The banner spot on screen, or "" when none is.
    std::string getBannerSpot() const;
    /// Every ad request seen, in order: "showAdstirVideo", "showImobileNative",
    /// "hideImobileNative", "interstitial <spot>", "banner <spot>"; a refused one ends in
    /// " refused".
    std::vector<std::string> getAdLog() const;
    /// The shares and saved photos so far, in order.
    std::vector<Record> getShares() const;
    /// The analytics events so far, in order.
    std::vector<Record> getAnalytics() const;
    /// Starts a simulated video load that reports 100 (or 101) through the ad callback.
    void loadVideo();

    /// Package names of a command-line list ("a.b.c,d.e.f"; commas or blanks between).
    static std::vector<std::string> parsePackageList(const std::string& list);

    /// File names of the data directory's files.
    static constexpr const char* kNotificationsFile = "notifications.json";
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr const char* kLeaderboardFile = "ranking.json";
    static constexpr const char* kInstalledAppsFile = "installed_apps.txt";
    static constexpr const char* kSharedFolder = "shared";
    static constexpr const char* kPhotosFolder = "photos";
    /// The width of the screen in dp, the unit of initTextField's numbers (a phone's).
    static constexpr float kTextFieldDpAcross = 360;
    /// The leaderboard the game's service is set up with.
    static constexpr const char* kRankingId = "total-fan-count";
    /// The activity class whose methods are registered.
    static constexpr const char* kActivityClass = "jp/co/brisvane/quirma/AppActivity";

private:
    void share(const char* service, const std::string& text, const std::string& imagePath);
    /// Copies a picture given by the caller into a folder of the data directory under a
    /// generated name; returns the new path, or "" when the picture cannot be read.
    std::string copyPicture(const std::string& imagePath, const char* folder, const char* prefix);
    std::string uniqueName(const char* folder, const char* prefix, const char* extension);
    void saveNotifications();
    void loadNotifications();
    void recordAd(const std::string& what);

    Options _options;
    std::string _dataDir; // ends in '/'
    bool _registered = false;
    std::vector<std::pair<std::string, std::string>> _methods; // registered (name, signature)

    mutable std::mutex _mutex; // guards the state below
    bool _nativeAdVisible = false;
    bool _videoPlaying = false;
    std::string _bannerSpot;
    std::vector<std::pair<std::string, bool>> _spots; // registered (spot id, full screen)
    std::vector<std::string> _adLog;
    std::vector<Notification> _notifications;
    std::vector<Record> _shares;
    std::vector<Record> _analytics;
    unsigned _nameCounter = 0;

    std::unique_ptr<LocalLeaderboard> _leaderboard;
    std::unique_ptr<SerialWorker> _services; // ranking and share answers, in order
    std::unique_ptr<SerialWorker> _video;    // the simulated video and its loads
};
