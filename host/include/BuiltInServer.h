#pragma once
// The development server the program runs in-process: the build's packed master data
// under "/prd/", the time under "/api/time" (the device clock's, so a scenario that moves
// the clock moves the server with it), the wall page. A scenario can take it down and up
// again, make the next download of a kind fail to unpack, or offer a higher version of a
// kind; it remembers every archive path it was asked for.
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <engine/Json.h>

namespace moravi::server {
class DevServer;
}

class BuiltInServer final {
public:
    BuiltInServer();
    ~BuiltInServer();
    BuiltInServer(const BuiltInServer&) = delete;
    BuiltInServer& operator=(const BuiltInServer&) = delete;

    /// Serves `root` on 127.0.0.1:port; a taken port (or 0) gives a free one. False with
    /// the reason when nothing can be bound.
    bool start(const std::string& root, int port, std::string& error);
    void stop();
    /// "http://127.0.0.1:PORT".
    std::string baseAddress() const;
    int port() const { return _port; }

    /// Stops answering (connections are refused), or answers again on the same port.
    bool setDown(bool down, std::string& error);
    bool isDown() const { return _down; }
    /// What a corrupted download carries.
    enum class kCorruption {
        kNotZip,      ///< bytes that are not a zip archive
        kBadDocument, ///< a zip archive whose document is not JSON
        kRefusedRows, ///< the kind's document with every table's first row twice (the
                      ///< tables refuse the second one: their key is taken)
    };
    /// The next download of the kind (kMasterType order) gets bytes that are not a zip.
    void corruptNext(int kind);
    /// The next download of the kind is corrupted that way; false with the reason when the
    /// corrupted archive cannot be made.
    bool corruptNext(int kind, kCorruption how, std::string& error);
    /// The served base master offers `version` of the kind (1..5) from now on.
    bool setVersion(int kind, long long version, std::string& error);
    /// Every row of the served base table gets `value` in `column` from now on (for example
    /// "enforceUpdate" "ON"); the column is added when the table has none of that name.
    bool setBaseColumn(const std::string& column, const std::string& value, std::string& error);

    /// The "/prd/" paths asked for, in order.
    std::vector<std::string> getDownloads() const;

    /// The archive file names, in kMasterType order.
    static const char* const kArchiveNames[6];
    /// What a corrupted download answers.
    static constexpr const char* kCorruptBody = "this is not a zip archive";

private:
    bool startOn(int port, std::string& error);
    bool answer(const std::string& name, int& status, std::string& body);
    /// The archive the kind is served from now.
    bool servedArchive(int kind, std::string& archive, std::string& error);
    /// Applies an edit to the served base master document and serves the result.
    bool editBase(const std::function<bool(engine::JsonValue&, std::string&)>& edit,
                  std::string& error);

    std::unique_ptr<moravi::server::DevServer> _server;
    std::string _root;
    int _port = 0;
    bool _down = false;

    mutable std::mutex _mutex; // guards the state below, read on the server's threads
    std::vector<std::string> _downloads;
    std::array<bool, 6> _corrupt{};
    std::array<std::string, 6> _corruptBody; // what a corrupted download answers
    std::string _baseOverride; // the base master archive with raised versions, or empty
};
