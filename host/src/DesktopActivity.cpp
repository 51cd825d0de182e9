/*
 * Plays the part of the phone's activity on a desktop: the game's calls, looked up by method name
 * and signature, arrive at the handlers set in registerMethods() and run the methods here.
 * Browser, text field and notification calls act on the caller's thread, while scores, ranking
 * lists and shares go to _services and the timed video steps to _video. Those jobs answer through
 * the game's exported callbacks, on the worker's side. Both sides share the record lists and flags
 * under _mutex, which is not held while a callback runs. Player files all lie below _dataDir,
 * which the constructor settles first.
 */
#include "DesktopActivity.h"

#include "LocalLeaderboard.h"
#include "SerialWorker.h"

#include <NativeExt/ActivityMethods.h>
#include <NativeExt/AdNativeBridge.h>
#include <NativeExt/LobiNativeBridge.h>
#include <NativeExt/ShareNativeBridge.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/GLView.h>
#include <engine/JniHelper.h>
#include <engine/Json.h>
#include <engine/Log.h>
#include <engine/NativeTextField.h>
#include <engine/WebView.h>
#include <moravi/BuildSettings.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <type_traits>
#include <variant>

// Handed to posix_spawnp() so that the browser starts with this process's environment, including
// the display variables.
extern char** environ;

namespace {

// 64 * 1048576 = 67108864 bytes. readWhole() compares the file's size with it before reserving
// memory.
constexpr uintmax_t kMaxPictureBytes = 64u << 20;

// Result codes of the rewarded video, as the ad SDK reports them.
constexpr int kVideoLoaded = 100;
constexpr int kVideoLoadFailed = 101;
constexpr int kVideoStarted = 102;
constexpr int kVideoStartFailed = 103;
constexpr int kVideoFinished = 104;
constexpr int kVideoRewarded = 105;

// share() sends one of these two codes for each job, after the files are written or have failed.
constexpr int kShareDone = 0;
constexpr int kShareFailed = 1;

// Strips spaces, tabs and line ends from both sides only: " a b\r" becomes "a b". Text of nothing
// but such characters gives an empty string.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Either X11 or Wayland is enough. A variable that is set but empty counts as absent.
bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

// Only web addresses are handed to the browser: no options, files or other schemes.
bool isWebAddress(const std::string& url) {
    // Control characters are refused anywhere in the address, so a line break cannot slip into the
    // log or the browser's argument.
    if (url.size() > 8192)
        return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f)
            return false;
    std::string head = url.substr(0, 8);
    for (auto& c : head)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

// A store link of the device ("market://details?id=<package>", what the wall's entries
// are) as the store's web page; "" for anything else, or a package name that is not one.
std::string storePageOf(const std::string& url) {
    static const std::string kPrefix = "market://details?id=";
    if (url.compare(0, kPrefix.size(), kPrefix) != 0)
        return std::string();
    std::string id = url.substr(kPrefix.size());
    const size_t more = id.find('&'); // further parameters (a referrer) are dropped
    if (more != std::string::npos)
        id.resize(more);
    if (id.empty() || id.size() > 255)
        return std::string();
    // Letters, digits, dots and underscores need no escaping in a query, so the id can be appended
    // to the page address as it is.
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '.' && c != '_')
            return std::string();
    return "https://play.google.com/store/apps/details?id=" + id;
}

// Kind of picture by its first bytes; null when it is neither PNG nor JPEG.
const char* pictureExtension(const std::string& head) {
    if (head.size() >= 8 && head.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return "png";
    // The casts are needed where char is signed: the byte 0xFF would otherwise read as -1 and
    // never equal 0xFF.
    if (head.size() >= 3 && static_cast<unsigned char>(head[0]) == 0xFF &&
        static_cast<unsigned char>(head[1]) == 0xD8 && static_cast<unsigned char>(head[2]) == 0xFF)
        return "jpg";
    return nullptr;
}

// Succeeds only when as many bytes arrive as the size promised. After a failed read out may
// already have been overwritten, so callers go by the result and not by its contents.
bool readWhole(const std::string& path, std::string& out) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxPictureBytes)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(static_cast<size_t>(size), '\0');
    in.read(out.data(), static_cast<std::streamsize>(size));
    return static_cast<uintmax_t>(in.gcount()) == size;
}

// Answers go back through the game's exported callbacks, as the activity's do.
void deliverAd(int code) {
    // The game's code runs right here, inside the worker job that calls this, so the job goes on
    // only once the callback returns.
    Java_jp_co_brisvane_quirma_AppActivity_cbAd(code);
}
void deliverShare(int code) {
    Java_jp_co_brisvane_quirma_AppActivity_cbShare(code);
}
void deliverSendRanking(const std::string& text) {
    Java_jp_co_brisvane_quirma_AppActivity_cbSendRanking(text.c_str());
}
void deliverRankingList(const std::string& text) {
    Java_jp_co_brisvane_quirma_AppActivity_cbGetRankingList(text.c_str());
}

// Typed reads of a call's arguments; a missing or differently typed one reads as neutral.
using engine::JniHelper;
// A number in this place is not converted to text; it reads as an empty string, just as a missing
// argument does.
std::string textArg(const JniHelper::Args& args, size_t i) {
    const auto* v = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
    return v ? *v : std::string();
}
// Each numeric type the argument can hold is widened to double, and a bool becomes 0 or 1. Text is
// not parsed: "12" reads as 0.
double numberArg(const JniHelper::Args& args, size_t i) {
    if (i >= args.size())
        return 0;
    return std::visit(
        [](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>)
                return 0;
            else
                return static_cast<double>(v);
        },
        args[i]);
}
// Takes both integer widths, since a caller may pass either. A floating-point argument is not
// rounded but reads as 0.
int64_t integerArg(const JniHelper::Args& args, size_t i) {
    if (i < args.size()) {
        if (const auto* v = std::get_if<int64_t>(&args[i]))
            return *v;
        if (const auto* v = std::get_if<int>(&args[i]))
            return *v;
    }
    return 0;
}
// Only a real bool counts; an integer 1 reads as false.
bool boolArg(const JniHelper::Args& args, size_t i) {
    const auto* v = i < args.size() ? std::get_if<bool>(&args[i]) : nullptr;
    return v && *v;
}

} // namespace

DesktopActivity::DesktopActivity() : DesktopActivity(Options()) {}

// The order matters: the folder is settled first, because the leaderboard and the notification
// list take their file paths from it. No method is registered yet, so no game call arrives before
// registerMethods().
DesktopActivity::DesktopActivity(Options options) : _options(std::move(options)) {
    // An empty option means the engine's own writable folder.
    _dataDir = _options.dataDir.empty() ? engine::FileUtils::getInstance()->getWritablePath()
                                        : _options.dataDir;
    // Absolute from the start: the files here are the player's, whatever the working
    // folder is later.
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(_dataDir, ec);
    // When the path cannot be resolved, the text as given stays in use.
    if (!ec)
        _dataDir = absolute.lexically_normal().string();
    // Later code joins file names straight onto _dataDir, so it has to end in a slash.
    if (_dataDir.empty() || _dataDir.back() != '/')
        _dataDir += '/';
    engine::FileUtils::createDirectories(_dataDir);
    _leaderboard = std::make_unique<LocalLeaderboard>(
        _dataDir + kLeaderboardFile, _options.playerName, std::vector<std::string>{kRankingId});
    _services = std::make_unique<SerialWorker>();
    _video = std::make_unique<SerialWorker>();
    loadNotifications();
}

// Handlers hold a plain this pointer, so they are withdrawn first; after that no game call can
// post new work to the workers being stopped.
DesktopActivity::~DesktopActivity() {
    unregisterMethods();
    // Stop the threads before the state they use goes away. The workers themselves stay
    // until both have ended: a running video job asks its own worker to sleep and may
    // post an answer to the other.
    _video->stop();
    _services->stop();
}

// Calling it again while registered changes nothing. Each entry pairs a method's name and
// signature with a small adapter that unpacks the arguments by position and calls the matching
// member. The adapters capture this, so they must be withdrawn before the object ends, which the
// destructor does.
void DesktopActivity::registerMethods() {
    if (_registered)
        return;
    using Args = JniHelper::Args;
    // The empty result of the calls that return nothing; each such handler keeps its own copy.
    const engine::Value none;
    const std::vector<std::pair<NativeExt::ActivityMethod, JniHelper::Handler>> methods = {
        {NativeExt::ActivityMethods::kShowAdstirVideo,
         [this, none](const Args&) {
             showAdstirVideo();
             return none;
         }},
        {NativeExt::ActivityMethods::kShowImobileNative,
         [this, none](const Args&) {
             showImobileNative();
             return none;
         }},
        {NativeExt::ActivityMethods::kHideImobileNative,
         [this, none](const Args&) {
             hideImobileNative();
             return none;
         }},
        {NativeExt::ActivityMethods::kImobileRegisterSpotInline,
         [this, none](const Args& a) {
             // The two register methods differ only in the last flag: false makes the spot a
             // banner, true an interstitial. imobileShowAt() accepts only the first kind and
             // imobileShow() only the second.
             imobileRegisterSpot(textArg(a, 0), textArg(a, 1), textArg(a, 2), false);
             return none;
         }},
        {NativeExt::ActivityMethods::kImobileRegisterSpotFullScreen,
         [this, none](const Args& a) {
             imobileRegisterSpot(textArg(a, 0), textArg(a, 1), textArg(a, 2), true);
             return none;
         }},
        {NativeExt::ActivityMethods::kImobileShow,
         [this, none](const Args& a) {
             imobileShow(textArg(a, 0));
             return none;
         }},
        {NativeExt::ActivityMethods::kImobileShowAt,
         [this, none](const Args& a) {
             imobileShowAt(textArg(a, 0), static_cast<int>(integerArg(a, 1)),
                           static_cast<int>(integerArg(a, 2)), static_cast<int>(integerArg(a, 3)),
                           boolArg(a, 4));
             return none;
         }},
        {NativeExt::ActivityMethods::kOnLaunchBrowser,
         [this, none](const Args& a) {
             onLaunchBrowser(textArg(a, 0));
             return none;
         }},
        {NativeExt::ActivityMethods::kInitTextField,
         [this, none](const Args& a) {
             initTextField(static_cast<float>(numberArg(a, 0)), static_cast<float>(numberArg(a, 1)),
                           static_cast<float>(numberArg(a, 2)), static_cast<float>(numberArg(a, 3)),
                           textArg(a, 4));
             return none;
         }},
        {NativeExt::ActivityMethods::kSetTextFieldVisible,
         [this, none](const Args& a) {
             setTextFieldVisible(boolArg(a, 0));
             return none;
         }},
        {NativeExt::ActivityMethods::kSetTextFieldString,
         [this, none](const Args& a) {
             setTextFieldString(textArg(a, 0));
             return none;
         }},
        {NativeExt::ActivityMethods::kGetTextFieldString,
         [this](const Args&) { return engine::Value(getTextFieldString()); }},
        {NativeExt::ActivityMethods::kDeleteKeyboard,
         [this, none](const Args&) {
             deleteKeyboard();
             return none;
         }},
        {NativeExt::ActivityMethods::kIsInstalledApp,
         [this](const Args& a) { return engine::Value(isInstalledApp(textArg(a, 0))); }},
        {NativeExt::ActivityMethods::kSendEvent,
         [this, none](const Args& a) {
             sendEvent(textArg(a, 0), textArg(a, 1), textArg(a, 2));
             return none;
         }},
        {NativeExt::ActivityMethods::kShowMsg,
         [this, none](const Args& a) {
             showMsg(textArg(a, 0));
             return none;
         }},
        {NativeExt::ActivityMethods::kGetVerString,
         [this](const Args&) { return engine::Value(getVerString()); }},
        {NativeExt::ActivityMethods::kPresentRanking,
         [this, none](const Args& a) {
             presentRanking(textArg(a, 0));
             return none;
         }},
        {NativeExt::ActivityMethods::kSendRanking,
         [this, none](const Args& a) {
             sendRanking(textArg(a, 0), integerArg(a, 1));
             return none;
         }},
        {NativeExt::ActivityMethods::kGetRankingList,
         [this, none](const Args&) {
             getRankingList();
             return none;
         }},
        {NativeExt::ActivityMethods::kOnInitNotification,
         [this, none](const Args&) {
             onInitNotification();
             return none;
         }},
        {NativeExt::ActivityMethods::kOnRegisterNotificationOnce,
         [this, none](const Args& a) {
             onRegisterNotificationOnce(static_cast<float>(numberArg(a, 0)), textArg(a, 1),
                                        static_cast<int>(integerArg(a, 2)));
             return none;
         }},
        {NativeExt::ActivityMethods::kOnCancelAll,
         [this, none](const Args& a) {
             onCancelAll(static_cast<int>(integerArg(a, 0)));
             return none;
         }},
        {NativeExt::ActivityMethods::kOnShareFacebook,
         [this, none](const Args& a) {
             onShareFacebook(textArg(a, 0), textArg(a, 1));
             return none;
         }},
        {NativeExt::ActivityMethods::kOnShareTwitter,
         [this, none](const Args& a) {
             onShareTwitter(textArg(a, 0), textArg(a, 1));
             return none;
         }},
        {NativeExt::ActivityMethods::kOnSaveImageToPhotos,
         [this, none](const Args& a) {
             onSaveImageToPhotos(textArg(a, 0));
             return none;
         }},
    };
    for (const auto& [method, handler] : methods) {
        JniHelper::registerStaticMethod(kActivityClass, method.name, method.signature, handler);
        // Remembered so that unregisterMethods() withdraws exactly what was added here.
        _methods.emplace_back(method.name, method.signature);
    }
    // A new activity starts with an empty, hidden text field.
    engine::NativeTextField::getInstance()->reset();
    // A web page's http and https links open in the browser, as the device's web view
    // hands them to it.
    engine::ui::WebView::setExternalLinkOpener(
        [this](const std::string& url) { onLaunchBrowser(url); });
    _registered = true;
    // Comes last, so the methods are in place before the first video answer can reach the game.
    if (_options.loadVideoOnStart)
        loadVideo();
}

// The list is emptied and the flag cleared, so a second call does nothing and registerMethods()
// can be called again later. The link opener is reset only by an activity that had registered; one
// that never did leaves another's opener alone.
void DesktopActivity::unregisterMethods() {
    for (const auto& [name, signature] : _methods)
        JniHelper::unregisterStaticMethod(kActivityClass, name, signature);
    _methods.clear();
    if (_registered)
        engine::ui::WebView::setExternalLinkOpener(nullptr);
    _registered = false;
}

// The video queue comes first, because an answer delivered from it can make the game ask for
// something that lands on the services queue.
void DesktopActivity::waitForIdle() {
    _video->waitForIdle();
    _services->waitForIdle();
}

// A snapshot of two separate workers: by the time the caller looks at the result, a job may have
// ended or been posted.
bool DesktopActivity::isBusy() const {
    return _video->isBusy() || _services->isBusy();
}

// Returns a copy made under the lock, so the caller can walk through it while a share job appends
// to the original.
std::vector<DesktopActivity::Record> DesktopActivity::getShares() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _shares;
}

std::vector<DesktopActivity::Record> DesktopActivity::getAnalytics() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _analytics;
}

// --- common services ---

std::string DesktopActivity::getVerString() const {
    return moravi::settings::kAppVersion;
}

// The names from the options are tried first, then the list file with one package per line, where
// lines starting with # are remarks. The file is read anew on every call, so an edit counts
// without a restart; if it is missing, the loop ends at once and the answer is false. The
// comparison is exact, including case.
bool DesktopActivity::isInstalledApp(const std::string& packageName) const {
    if (packageName.empty())
        return false;
    for (const auto& p : _options.installedApps)
        if (p == packageName)
            return true;
    std::ifstream in(_dataDir + kInstalledAppsFile);
    std::string line;
    while (std::getline(in, line)) {
        line = trimmed(line);
        if (!line.empty() && line[0] != '#' && line == packageName)
            return true;
    }
    return false;
}

// Splits at commas and white space. The comma added to the end flushes the last name, and the
// empty check swallows runs of separators: "a.b, c.d" gives "a.b" and "c.d" although a comma and a
// space stand between them.
std::vector<std::string> DesktopActivity::parsePackageList(const std::string& list) {
    std::vector<std::string> names;
    std::string current;
    for (char c : list + ",") {
        if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!current.empty())
                names.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return names;
}

// Turns a store link into its web page first and then checks whatever is left, so a "market:" link
// that could not be converted is refused by the same test as other schemes. Without a display the
// address is only logged.
void DesktopActivity::onLaunchBrowser(const std::string& link) {
    const std::string store = storePageOf(link);
    // Refers to one of two strings that both outlive the call to posix_spawnp(), so its characters
    // can be used in argv directly.
    const std::string& url = store.empty() ? link : store;
    if (!isWebAddress(url)) {
        engine::logError("browser: not a web address, not opened: %s", url.c_str());
        return;
    }
    if (!hasDisplay()) {
        engine::log("browser: no display, would open %s", url.c_str());
        return;
    }
    // The address is one argument of the program itself: no shell ever sees it.
    const std::string& command = _options.browserCommand;
    // The command is taken whole as one program name and is not split at spaces. The casts only
    // satisfy the char* type of the array, which ends with the required null.
    std::vector<char*> argv{const_cast<char*>(command.c_str()), const_cast<char*>(url.c_str()),
                            nullptr};
    pid_t pid = 0;
    // The program is searched for in PATH. The error number is the return value, not errno, hence
    // strerror(rc) below.
    int rc = ::posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        engine::logError("browser: could not start %s (%s); address %s", command.c_str(),
                         std::strerror(rc), url.c_str());
        return;
    }
    engine::log("browser: opening %s", url.c_str());
    // Reap the opener whenever it ends, without holding anyone up.
    std::thread([pid] {
        // The thread holds nothing but the pid, so it may outlive the activity. Without the wait,
        // an ended opener would remain as a zombie until this process exits.
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
}

void DesktopActivity::showMsg(const std::string& text) {
    engine::log("message: %s", text.c_str());
    // A hook replaces the output on stdout, but the log line above is written either way.
    if (_options.messageHook) {
        _options.messageHook(text);
        return;
    }
    std::printf("[message] %s\n", text.c_str());
    // Flushed so that the message appears at once even when stdout is a pipe or a file and would
    // be buffered.
    std::fflush(stdout);
}

void DesktopActivity::initTextField(float x, float y, float width, float height,
                                    const std::string& hint) {
    // The four numbers place the field as a phone's activity does: x, y, width and height
    // in dp of a screen 360 dp across, from its top-left corner.
    engine::Rect visible(0, 0, 960, 1704);
    if (const engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        visible = engine::Rect(view->getVisibleOrigin(), view->getVisibleSize());
    // Scale from dp to design units, taken from the width alone so that the field keeps its
    // proportions: 960 / 360 gives about 2.67.
    const float k = visible.size.width / kTextFieldDpAcross;
    // The call measures y downwards from the top, while the frame is set by its lower left corner
    // with y going up, so the field's bottom edge, y + height, is subtracted from the top. With an
    // area of 960 x 1704, x 30, y 60, width 300 and height 40 give a left edge at 80, a bottom at
    // 1704 - 266.7 = 1437.3 and a size of 800 x 106.7.
    const engine::Rect frame(visible.getMinX() + x * k, visible.getMaxY() - (y + height) * k,
                             width * k, height * k);
    engine::NativeTextField::getInstance()->init(frame, hint);
    engine::log("text field: at (%g, %g) size %g x %g dp, hint \"%s\"", x, y, width, height,
                hint.c_str());
}

void DesktopActivity::setTextFieldVisible(bool visible) {
    engine::NativeTextField::getInstance()->setVisible(visible);
}

void DesktopActivity::setTextFieldString(const std::string& text) {
    engine::NativeTextField::getInstance()->setText(text);
}

std::string DesktopActivity::getTextFieldString() const {
    return engine::NativeTextField::getInstance()->getText();
}

void DesktopActivity::deleteKeyboard() {
    engine::NativeTextField::getInstance()->blur();
    engine::log("text field: keyboard closed");
}

bool DesktopActivity::isTextFieldVisible() const {
    return engine::NativeTextField::getInstance()->isVisible();
}

// Appends the event to a log file as one line of JSON and keeps it in memory for getAnalytics().
// The lock covers the file write too, so lines from two threads cannot mix.
void DesktopActivity::sendEvent(const std::string& category, const std::string& action,
                                const std::string& label) {
    engine::JsonObject o;
    o["time"] =
        engine::JsonValue(static_cast<int64_t>(engine::Clock::getInstance()->getEpochSeconds()));
    o["category"] = engine::JsonValue(category);
    o["action"] = engine::JsonValue(action);
    o["label"] = engine::JsonValue(label);
    std::string line = engine::Json::serialize(engine::JsonValue(o));
    std::lock_guard<std::mutex> lock(_mutex);
    _analytics.push_back({category, action, label, true});
    std::ofstream out(_dataDir + kAnalyticsFile, std::ios::binary | std::ios::app);
    // A stream that failed to open ignores this write and stays in its failed state, so the one
    // test below covers both opening and writing.
    out << line << '\n';
    if (!out)
        engine::logError("analytics: could not append to %s%s", _dataDir.c_str(), kAnalyticsFile);
    engine::log("analytics: %s", line.c_str());
}

// --- notifications ---

void DesktopActivity::loadNotifications() {
    std::lock_guard<std::mutex> lock(_mutex);
    _notifications.clear();
    std::string path = _dataDir + kNotificationsFile;
    std::error_code ec;
    // No file yet is the normal first start, so it leaves the list empty without an error in the
    // log.
    if (!std::filesystem::exists(path, ec))
        return;
    std::string text;
    engine::JsonValue doc;
    // Stays null when the file cannot be read, is not valid JSON or has no such member, so one
    // test after the parsing handles all three, along with a member that is not a list.
    const engine::JsonValue* list = nullptr;
    if (engine::FileUtils::readFile(path, text) &&
        engine::Json::parse(text, doc, nullptr, "notifications"))
        list = engine::Json::member(doc, "notifications");
    if (!list || !list->is<engine::JsonArray>()) {
        engine::logError("notifications: %s is damaged, starting with none", path.c_str());
        return;
    }
    for (const auto& n : list->get<engine::JsonArray>())
        _notifications.push_back({static_cast<int>(engine::Json::intOr(n, "id")),
                                  engine::Json::intOr(n, "due"),
                                  engine::Json::stringOr(n, "text")});
}

// Takes no lock of its own: both callers already hold _mutex, and locking a std::mutex twice on
// one thread is undefined. The whole list is written each time, atomically, so a failed write
// leaves the former file in place.
void DesktopActivity::saveNotifications() {
    engine::JsonArray list;
    for (const auto& n : _notifications) {
        engine::JsonObject o;
        o["id"] = engine::JsonValue(static_cast<int64_t>(n.id));
        o["due"] = engine::JsonValue(n.due);
        o["text"] = engine::JsonValue(n.text);
        list.push_back(engine::JsonValue(o));
    }
    engine::JsonObject doc;
    doc["notifications"] = engine::JsonValue(list);
    if (!engine::FileUtils::writeFileAtomically(
            _dataDir + kNotificationsFile, engine::Json::serialize(engine::JsonValue(doc), true)))
        engine::logError("notifications: could not write %s%s", _dataDir.c_str(),
                         kNotificationsFile);
}

void DesktopActivity::onInitNotification() {
    engine::log("notifications: ready");
}

void DesktopActivity::onRegisterNotificationOnce(float seconds, const std::string& text, int id) {
    // Has to come before the rounding, which has no defined result for NaN or infinity. Such
    // values and negative ones mean "due now".
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    // Stored as a point in time and not as a delay, so it still holds after a restart: 90.4
    // seconds asked for at 1000 gives 1090.
    int64_t due = engine::Clock::getInstance()->getEpochSeconds() +
                  static_cast<int64_t>(std::llround(static_cast<double>(seconds)));
    std::lock_guard<std::mutex> lock(_mutex);
    // A notice under an id that is already scheduled replaces it.
    for (auto it = _notifications.begin(); it != _notifications.end();)
        it = it->id == id ? _notifications.erase(it) : it + 1;
    _notifications.push_back({id, due, text});
    saveNotifications();
    engine::log("notifications: #%d in %.0f s: %s", id, static_cast<double>(seconds), text.c_str());
}

// The argument is a set of ids, not a single one: bit 0 stands for id 1, bit 1 for id 2 and so on.
// For example, 5 is binary 101 and removes the notices 1 and 3 but leaves 2.
void DesktopActivity::onCancelAll(int idBits) {
    std::lock_guard<std::mutex> lock(_mutex);
    size_t before = _notifications.size();
    for (auto it = _notifications.begin(); it != _notifications.end();) {
        // The range test comes first so that the shift stays between 0 and 30, which fits an int.
        // Ids outside 1 to 31 have no bit and are therefore kept.
        bool inSet = it->id >= 1 && it->id <= 31 && (idBits & (1 << (it->id - 1))) != 0;
        it = inSet ? _notifications.erase(it) : it + 1;
    }
    // Nothing is written when a filled list lost no entry. A list that was already empty is
    // written out all the same, which also replaces a file that loadNotifications() had found
    // damaged.
    if (_notifications.size() != before || before == 0)
        saveNotifications();
    engine::log("notifications: cancelled set %d (%zu removed)", idBits,
                before - _notifications.size());
}

std::vector<DesktopActivity::Notification> DesktopActivity::getNotifications() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _notifications;
}

// --- ads ---

void DesktopActivity::recordAd(const std::string& what) {
    // Locks by itself, so callers must not hold _mutex at this point; they record before taking
    // the lock or after giving it back.
    std::lock_guard<std::mutex> lock(_mutex);
    _adLog.push_back(what);
}

std::vector<std::string> DesktopActivity::getAdLog() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _adLog;
}

bool DesktopActivity::isNativeAdVisible() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _nativeAdVisible;
}

void DesktopActivity::loadVideo() {
    _video->post([this] {
        // A false result means that the wait was cut short, as when the worker stops; the job then
        // ends without calling into the game.
        if (!_video->sleepFor(_options.videoDelay))
            return;
        int code = _options.videoLoadFails ? kVideoLoadFailed : kVideoLoaded;
        engine::log("ads: video load reports %d", code);
        deliverAd(code);
    });
}

// Returns at once; the rest happens on the video worker. A normal run reports 102 after one delay,
// then 105 and 104 after a second one, and the load that follows reports 100 or 101 after a third.
// With videoStartFails set, the run is a single 103, and the next load is still queued behind it.
void DesktopActivity::showAdstirVideo() {
    recordAd("showAdstirVideo");
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_videoPlaying) {
            // One video at a time: a second start fails, as the SDK does.
            engine::log("ads: a video is already playing");
            // Goes to the other worker because the video worker is occupied by the running video,
            // and the refusal would otherwise arrive only after its end.
            _services->post([] { deliverAd(kVideoStartFailed); });
            return;
        }
        // Set here and not inside the job, so a second call is refused even before the first job
        // has begun. A start that is going to fail leaves it false, as no video will run that
        // could clear it.
        _videoPlaying = !_options.videoStartFails;
    }
    _video->post([this] {
        if (!_video->sleepFor(_options.videoDelay))
            return;
        if (_options.videoStartFails) {
            engine::log("ads: video start reports %d", kVideoStartFailed);
            deliverAd(kVideoStartFailed);
            return;
        }
        engine::log("ads: video playing");
        deliverAd(kVideoStarted);
        // This second wait is the playing time; false means the video was broken off.
        bool watched = _video->sleepFor(_options.videoDelay);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Cleared before the closing answers go out, so the game can start another video from
            // within those callbacks. It is cleared for a video broken off as well.
            _videoPlaying = false;
        }
        if (!watched)
            return;
        // The reward comes before the end of the video, as the SDK reports them: the
        // scene decides at the end whether the video went unrewarded.
        engine::log("ads: video finished, reward granted");
        deliverAd(kVideoRewarded);
        deliverAd(kVideoFinished);
    });
    // The next video loads once this one is over.
    loadVideo();
}

void DesktopActivity::showImobileNative() {
    recordAd("showImobileNative");
    std::lock_guard<std::mutex> lock(_mutex);
    _nativeAdVisible = true;
    engine::log("ads: native ad shown");
}

void DesktopActivity::hideImobileNative() {
    recordAd("hideImobileNative");
    std::lock_guard<std::mutex> lock(_mutex);
    _nativeAdVisible = false;
    engine::log("ads: native ad hidden");
}

// A spot id is kept once: registering it again drops the old entry, and the new one may change it
// from banner to interstitial or back.
void DesktopActivity::imobileRegisterSpot(const std::string& publisherId,
                                          const std::string& mediaId, const std::string& spotId,
                                          bool fullScreen) {
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto it = _spots.begin(); it != _spots.end();)
        it = it->first == spotId ? _spots.erase(it) : it + 1;
    _spots.emplace_back(spotId, fullScreen);
    engine::log("ads: %s spot %s registered (media %s)", fullScreen ? "interstitial" : "banner",
                spotId.c_str(), mediaId.c_str());
}

void DesktopActivity::imobileShow(const std::string& spotId) {
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Both the id and the kind have to match: a spot registered as a banner is refused here as
        // if it were unknown.
        for (const auto& [id, fullScreen] : _spots)
            known = known || (id == spotId && fullScreen);
    }
    // Outside the block above because recordAd() takes the same lock. A refused request is
    // recorded too, with " refused" at its end.
    recordAd("interstitial " + spotId + (known ? "" : " refused"));
    if (known)
        engine::log("ads: interstitial %s shown", spotId.c_str());
    else
        engine::logError("ads: interstitial spot %s is not registered", spotId.c_str());
}

void DesktopActivity::imobileShowAt(const std::string& spotId, int adType, int horizontal,
                                    int vertical, bool sizeAdjust) {
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const auto& [id, fullScreen] : _spots)
            known = known || (id == spotId && !fullScreen);
        // A refused request leaves the banner shown before in place.
        if (known)
            _bannerSpot = spotId;
    }
    recordAd("banner " + spotId + (known ? "" : " refused"));
    if (known)
        engine::log("ads: banner %s shown (type %d, position %d/%d%s)", spotId.c_str(), adType,
                    horizontal, vertical, sizeAdjust ? ", fitted" : "");
    else
        engine::logError("ads: banner spot %s is not registered", spotId.c_str());
}

std::string DesktopActivity::getBannerSpot() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _bannerSpot;
}

// --- ranking ---

void DesktopActivity::presentRanking(const std::string& rankingId) {
    engine::log("ranking: board %s", rankingId.c_str());
    // Writes the board to the log line by line, directly on the caller's thread; nothing is sent
    // back to the game.
    for (const auto& line : _leaderboard->describe(rankingId))
        engine::log("ranking: %s", line.c_str());
}

// The id and score are copied into the job, since the caller's string may be gone when it runs.
// The game gets an answer in either case, with "ok" or "error" as the result.
void DesktopActivity::sendRanking(const std::string& rankingId, int64_t score) {
    _services->post([this, rankingId, score] {
        bool stored = _leaderboard->submit(rankingId, score);
        engine::JsonObject o;
        o["result"] = engine::JsonValue(stored ? "ok" : "error");
        o["id"] = engine::JsonValue(rankingId);
        // The score goes out as text, so 1200 is sent as "1200" in quotes.
        o["score"] = engine::JsonValue(std::to_string(score));
        deliverSendRanking(engine::Json::serialize(engine::JsonValue(o)));
    });
}

void DesktopActivity::getRankingList() {
    // The list is put together when the job runs, not when it is asked for.
    _services->post([this] { deliverRankingList(_leaderboard->rankingListJson()); });
}

// --- sharing ---

std::string DesktopActivity::uniqueName(const char* folder, const char* prefix,
                                        const char* extension) {
    // Builds a name from prefix, time and a running number, for example "photo-1000-3.png". The
    // file is not created here; two callers get different names because the number rises under the
    // lock with every try.
    std::string dir = _dataDir + folder + "/";
    engine::FileUtils::createDirectories(dir);
    int64_t now = engine::Clock::getInstance()->getEpochSeconds();
    std::lock_guard<std::mutex> lock(_mutex);
    for (;;) {
        std::string path =
            dir + engine::stringFormat("%s-%lld-%u.%s", prefix, static_cast<long long>(now),
                                       ++_nameCounter, extension);
        std::error_code ec;
        // Needed because the number alone does not rule out a file left by an earlier run. If the
        // test itself fails, exists() gives false and the name is returned, so the loop cannot
        // hang on an error.
        if (!std::filesystem::exists(path, ec))
            return path;
    }
}

// Copies a picture into a folder below the data directory and returns the new path, or an empty
// string on failure. The extension follows from the contents and not from the source's name, so a
// JPEG called "a.png" is stored as .jpg. Must be called without _mutex, which uniqueName() takes.
std::string DesktopActivity::copyPicture(const std::string& imagePath, const char* folder,
                                         const char* prefix) {
    std::string data;
    const char* extension = nullptr;
    // Eight bytes are enough for the longer of the two signatures.
    if (readWhole(imagePath, data))
        extension = pictureExtension(data.substr(0, 8));
    if (!extension) {
        engine::logError("%s: %s is not a readable PNG or JPEG picture", prefix, imagePath.c_str());
        return std::string();
    }
    std::string dest = uniqueName(folder, prefix, extension);
    if (!engine::FileUtils::writeFileAtomically(dest, data)) {
        engine::logError("%s: could not write %s", prefix, dest.c_str());
        return std::string();
    }
    return dest;
}

// The picture is read when the job runs, so the source file has to exist until then. Success needs
// both files written, the picture and the text beside it; if only the text fails, the record keeps
// the picture's path but is marked as failed.
void DesktopActivity::share(const char* service, const std::string& text,
                            const std::string& imagePath) {
    _services->post([this, service = std::string(service), text, imagePath] {
        std::string picture = copyPicture(imagePath, kSharedFolder, service.c_str());
        bool ok = !picture.empty();
        if (ok) {
            // Swaps the extension so that the two files share a name: "twitter-1000-3.png" gets
            // "twitter-1000-3.txt".
            std::string textPath = picture.substr(0, picture.rfind('.')) + ".txt";
            ok = engine::FileUtils::writeFileAtomically(textPath, text);
            engine::log("%s: shared %s with text \"%s\"", service.c_str(), picture.c_str(),
                        text.c_str());
        }
        {
            // The record is stored before the answer goes out, so a callback that calls
            // getShares() finds it there. The block ends the lock first, because such a callback
            // would otherwise wait for itself.
            std::lock_guard<std::mutex> lock(_mutex);
            _shares.push_back({service, text, picture, ok});
        }
        deliverShare(ok ? kShareDone : kShareFailed);
    });
}

void DesktopActivity::onShareTwitter(const std::string& text, const std::string& imagePath) {
    share("twitter", text, imagePath);
}

void DesktopActivity::onShareFacebook(const std::string& text, const std::string& imagePath) {
    share("facebook", text, imagePath);
}

// Unlike the shares, this runs on the caller's thread and sends no answer; the outcome is visible
// only in the log and the record.
void DesktopActivity::onSaveImageToPhotos(const std::string& imagePath) {
    std::string dest = copyPicture(imagePath, kPhotosFolder, "photo");
    if (!dest.empty())
        engine::log("photos: saved %s", dest.c_str());
    std::lock_guard<std::mutex> lock(_mutex);
    // Kept in the same list as the shares, under the name "photo" and without text. A failed save
    // is recorded with an empty path and false.
    _shares.push_back({"photo", "", dest, !dest.empty()});
}
