#pragma once
// The boot scene: a looping loading animation while it asks the server for the clock
// difference, downloads the base master, then every other master kind whose version has
// changed (one at a time), imports each through the master parser, and finally starts the
// game state and hands over to the prologue, the tutorial room or the room.
//
// Everything is driven by completions on the main thread; a download still in flight when
// the scene goes away is detached, so its answer is dropped. A kind's stored version
// advances only when its import succeeded: a kind that could not be read or imported is
// downloaded again at the next boot.
#include <array>
#include <memory>
#include <string>

#include "Data/MasterType.h"
#include "Scene/SceneVane.h"

namespace engine {
class HttpClient;
class HttpRequest;
class HttpResponse;
} // namespace engine

class LogoScene final : public SceneVane {
public:
    static LogoScene* create();
    ~LogoScene() override;

    void onEnter() override;
    void onExit() override;
    void onMoveScene(long arg) override;
    void rankingInfoCB(int rank, const std::string& name) override {}

    void requestMasterDownload(kMasterType kind);
    void onCompleteRequestMaster(engine::HttpClient* client, engine::HttpResponse* response);
    void onCompleteRequest(engine::HttpClient* client, engine::HttpResponse* response);
    /// Unpacks, descrambles and imports one document; true when every table of the kind
    /// was rebuilt from it.
    bool onParse(engine::HttpResponse* response, kMasterType kind);
    void nextMasterDL();
    /// True when it started a download of the kind.
    bool checkMasterVersion(kMasterType kind);
    void initData();

    kMasterType getCurrentMasterKind() const { return currentMasterKind; }
    bool isFinished(kMasterType kind) const { return finishedMasters[static_cast<size_t>(kind)]; }
    bool getIsMasterRequested() const { return isMasterRequested; }
    /// The boot stopped with a message (failed first download, enforced update): its text.
    const std::string& getStopMessage() const { return stopMessage; }
    bool isStopped() const { return stopped; }

    /// Base address of the master-data file server; empty: the build setting.
    static void setMasterServer(const std::string& address);
    static std::string getMasterServer();
    /// The address of a kind's archive on the file server.
    static std::string masterUrl(kMasterType kind);

    static constexpr const char* kLoadingCsb = "csb/zuno_UI/res/loading.csb";
    static constexpr const char* kMoveSceneKey = "moveSceneScheduler";
    /// Seconds the first launches wait before the hand-over.
    static constexpr float kFirstLaunchDelay = 7.0f;

private:
    LogoScene();
    bool initLogo();
    /// Shows a word in the message box and ends the boot there.
    void stop(int word);
    /// Drops the download in flight: its answer, when it comes, reaches no one.
    void detachRequest();
    /// The answer carries a body: a failed or empty answer counts as a failed download.
    static bool isAnswered(engine::HttpResponse* response);

    kMasterType currentMasterKind = kMasterType::base;
    std::array<bool, kMasterTypeCount> finishedMasters{};
    bool isMasterRequested = false;
    bool stopped = false;
    std::string stopMessage;
    engine::HttpRequest* request = nullptr; // retained while a download is in flight
    /// Cleared when the scene dies; the server-time answer checks it first.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    static std::string _masterServer;
};
