/*
 * Serves a directory of six master archives to the game over HTTP on this machine and lets a
 * scenario spoil or edit what goes out. Setters, called from outside the server, arm a delay, a
 * death or a damaged body per kind; answer, running on the server's threads, uses them up or
 * returns false when nothing is prepared. Edits of the base master live in memory only, built by
 * unpacking, changing and repacking what is served now. One mutex guards the state both sides
 * touch, and stopping wakes a held request first.
 */
#include "BuiltInServer.h"

#include "DevServer.h"
#include "MasterArchive.h"

#include <engine/Clock.h>
#include <engine/FileUtils.h>
#include <engine/Json.h>
#include <engine/Log.h>
#include <moravi/BuildSettings.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

// The index is the master kind used throughout: kind 3 is the word archive, and row 3 of
// kSubMasterNames is "word". Both lists must keep the same order.
const char* const BuiltInServer::kArchiveNames[6] = {
    "master.json.encrypted.zip", "app.json.encrypted.zip",  "setting.json.encrypted.zip",
    "word.json.encrypted.zip",   "talk.json.encrypted.zip", "story.json.encrypted.zip",
};

namespace {

// Connections the built-in server serves at once: the game's downloads take at most four,
// and a web page's requests come beside them.
constexpr size_t kServerThreads = 8;

// Names of the kinds in the base master's "subMaster" table.
const char* const kSubMasterNames[6] = {"", "install_app", "setting", "word", "talk", "story"};

using moravi::master::MasterArchive;

// The document of an archive held in memory.
bool documentOf(const std::string& archive, std::string& document, std::string& error) {
    std::string entry;
    if (!MasterArchive::readFirstEntry(archive, entry, error))
        return false;
    // The same call with the same byte is used by pack to scramble, so this relies on scramble
    // undoing itself.
    document = MasterArchive::scramble(entry, moravi::settings::kScrambleByte);
    return true;
}

// Sets the version of one kind in a base master document.
bool raiseVersion(engine::JsonValue& doc, const std::string& kindName, long long version,
                  std::string& error) {
    if (!doc.is<engine::JsonObject>() || !doc.get("gameMaster").is<engine::JsonObject>()) {
        error = "the base master has no gameMaster object";
        return false;
    }
    // A missing name is added as an empty value by the indexing and then refused by the array
    // test. The caller drops the document on failure, so the addition does not reach the served
    // archive.
    engine::JsonValue& table =
        doc.get<engine::JsonObject>()["gameMaster"].get<engine::JsonObject>()["subMaster"];
    if (!table.is<engine::JsonArray>() || table.get<engine::JsonArray>().size() < 2) {
        error = "the base master has no subMaster table";
        return false;
    }
    engine::JsonArray& rows = table.get<engine::JsonArray>();
    std::string nameKey, versionKey;
    if (rows[0].is<engine::JsonObject>()) {
        // Element 0 maps keys to column titles, so columns are found by title, not position:
        // {"key_0": "name", "key_4": "masterVer"} gives nameKey "key_0" and versionKey "key_4".
        for (const auto& [key, value] : rows[0].get<engine::JsonObject>()) {
            if (value.is<std::string>() && value.get<std::string>() == "name")
                nameKey = key;
            if (value.is<std::string>() && value.get<std::string>() == "masterVer")
                versionKey = key;
        }
    }
    if (nameKey.empty() || versionKey.empty()) {
        error = "the subMaster table has no name or masterVer column";
        return false;
    }
    // Elements 0 and 1 hold the titles and the types, so data starts at 2. Only the first row with
    // the name is changed.
    for (size_t i = 2; i < rows.size(); ++i) {
        if (!rows[i].is<engine::JsonObject>())
            continue;
        engine::JsonObject& row = rows[i].get<engine::JsonObject>();
        std::string name;
        if (!engine::Json::getString(row[nameKey], name) || name != kindName)
            continue;
        // The cell keeps its kind of value: version 12 is written as "12" where text stood,
        // otherwise as the number 12.
        if (row[versionKey].is<std::string>())
            row[versionKey] = engine::JsonValue(std::to_string(version));
        else
            row[versionKey] = engine::JsonValue(static_cast<int64_t>(version));
        return true;
    }
    error = "the subMaster table has no row for " + kindName;
    return false;
}

// Sets a column of every row of a table of the base master document (element 0 names the
// columns key_0 .. key_(num-1), element 1 gives their types, rows follow); a column the
// table does not have is added as text.
bool setColumn(engine::JsonValue& doc, const std::string& tableName, const std::string& column,
               const std::string& value, std::string& error) {
    if (!doc.is<engine::JsonObject>() || !doc.get("gameMaster").is<engine::JsonObject>()) {
        error = "the base master has no gameMaster object";
        return false;
    }
    engine::JsonValue& table =
        doc.get<engine::JsonObject>()["gameMaster"].get<engine::JsonObject>()[tableName];
    if (!table.is<engine::JsonArray>() || table.get<engine::JsonArray>().size() < 2 ||
        !table.get<engine::JsonArray>()[0].is<engine::JsonObject>() ||
        !table.get<engine::JsonArray>()[1].is<engine::JsonObject>()) {
        error = "the base master has no " + tableName + " table";
        return false;
    }
    engine::JsonArray& rows = table.get<engine::JsonArray>();
    engine::JsonObject& names = rows[0].get<engine::JsonObject>();
    double count = 0;
    // The range is checked before the cast to int and before the count bounds the search below.
    if (!engine::Json::getDouble(names["num"], count) || count < 0 || count > 1000) {
        error = "the " + tableName + " table has no column count";
        return false;
    }
    const int n = static_cast<int>(count);
    std::string key;
    for (int i = 0; i < n && key.empty(); ++i) {
        const std::string k = "key_" + std::to_string(i);
        std::string name;
        if (engine::Json::getString(names[k], name) && name == column)
            key = k;
    }
    // With num 5 the columns are key_0 to key_4, so the new one becomes key_5 and num becomes 6.
    // Titles and types must both be updated to stay in step.
    if (key.empty()) {
        key = "key_" + std::to_string(n);
        names[key] = engine::JsonValue(column);
        names["num"] = engine::JsonValue(static_cast<int64_t>(n + 1));
        rows[1].get<engine::JsonObject>()[key] = engine::JsonValue(std::string("TEXT NOT NULL"));
        rows[1].get<engine::JsonObject>()["num"] = engine::JsonValue(static_cast<int64_t>(n + 1));
    }
    // A column just added is NOT NULL, so every row object has to be given the value, not only the
    // first.
    for (size_t i = 2; i < rows.size(); ++i)
        if (rows[i].is<engine::JsonObject>())
            rows[i].get<engine::JsonObject>()[key] = engine::JsonValue(value);
    return true;
}

// Every table of a document gets its first row once more, after the rows it has.
bool repeatFirstRows(engine::JsonValue& doc, std::string& error) {
    if (!doc.is<engine::JsonObject>() || !doc.get("gameMaster").is<engine::JsonObject>()) {
        error = "the document has no gameMaster object";
        return false;
    }
    int repeated = 0;
    for (auto& [name, table] :
         doc.get<engine::JsonObject>()["gameMaster"].get<engine::JsonObject>()) {
        // Fewer than three elements means titles and types without data, so there is nothing to
        // repeat. Rows A, B become A, B, A.
        if (!table.is<engine::JsonArray>() || table.get<engine::JsonArray>().size() < 3)
            continue;
        engine::JsonArray& rows = table.get<engine::JsonArray>();
        rows.push_back(engine::JsonValue(rows[2]));
        ++repeated;
    }
    // Without a repeated row the archive would be no different from a good one, so the caller is
    // told instead.
    if (repeated == 0) {
        error = "the document has no table with rows";
        return false;
    }
    return true;
}

// A document scrambled and packed as the server's archives are.
bool pack(const std::string& document, std::string& archive, std::string& error) {
    // libzip writes archives to files only: one beside the others' temporary files.
    std::string path = (std::filesystem::temp_directory_path() /
                        ("moravi-pack-" + std::to_string(::getpid()) + ".zip"))
                           .string();
    // The process id keeps two running programs apart, but calls within one process share the file
    // name and must not overlap. The file is removed whether or not packing worked.
    const bool ok =
        MasterArchive::writeZip(path, "master.json",
                                MasterArchive::scramble(document, moravi::settings::kScrambleByte),
                                error) &&
        engine::FileUtils::getInstance()->getContents(path, archive);
    std::remove(path.c_str());
    return ok;
}

} // namespace

BuiltInServer::BuiltInServer() = default;

BuiltInServer::~BuiltInServer() {
    // The archive hook holds a pointer to this object, so the server has to end before the members
    // it uses go away.
    stop();
}

bool BuiltInServer::startOn(int port, std::string& error) {
    // One client, the game. Every thread that allocates gets its own malloc arena, which
    // keeps what it frees: a pool of 64, each thread taking its first request hours after
    // the one before, made the resident set grow for as long as a session lasted.
    moravi::server::DevServer::Options options{_root, "127.0.0.1", port};
    options.threads = kServerThreads;
    auto server = std::make_unique<moravi::server::DevServer>(options);
    server->setTimeSource([] { return engine::Clock::getInstance()->getEpochTime(); });
    server->setArchiveHook([this](const std::string& name, int& status, std::string& body) {
        return answer(name, status, body);
    });
    if (!server->start(&error))
        return false;
    // Read back because port 0 asks for a free one; setDown later listens on this same number, so
    // the address the game was given stays good.
    _port = server->port();
    {
        // A restart revives a server that died. Armed failures, the edited base master and the
        // download list are left alone and carry over.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = false;
        _dead = false;
    }
    // Stored only after a successful start, so a failed attempt leaves _server and _port as they
    // were.
    _server = std::move(server);
    return true;
}

bool BuiltInServer::start(const std::string& root, int port, std::string& error) {
    _root = root;
    if (port != 0 && startOn(port, error))
        return true;
    if (port != 0)
        engine::log("moravi: port %d is taken (%s), taking a free one", port, error.c_str());
    // The first attempt may have left its reason here; a successful second one must not return
    // with it.
    error.clear();
    return startOn(0, error);
}

void BuiltInServer::stop() {
    {
        // The flag is set under the mutex so that a request about to wait in answer cannot miss
        // the wake-up. It comes before the server's own stop so a stalled request need not sit out
        // its delay.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_server)
        _server->stop();
    _server.reset();
}

std::string BuiltInServer::baseAddress() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

// Asking for the present state does nothing, so a server that died by itself comes back only by
// going down first and then up. If the port cannot be taken again, _down stays true and the call
// can be repeated.
bool BuiltInServer::setDown(bool down, std::string& error) {
    if (down == _down)
        return true;
    if (down) {
        stop();
        _down = true;
        engine::log("moravi: the built-in server is down");
        return true;
    }
    if (!startOn(_port, error)) {
        error = "the built-in server cannot listen on its port again: " + error;
        return false;
    }
    _down = false;
    engine::log("moravi: the built-in server is up again");
    return true;
}

void BuiltInServer::corruptNext(int kind) {
    std::string error;
    // The error can be dropped: with kNotZip nothing is packed or read, so a kind out of range is
    // the sole way to fail.
    corruptNext(kind, kCorruption::kNotZip, error);
}

bool BuiltInServer::corruptNext(int kind, kCorruption how, std::string& error) {
    if (kind < 0 || kind >= 6) {
        error = "there is no master kind " + std::to_string(kind);
        return false;
    }
    // The body is built before the lock is taken, because servedArchive locks the same
    // non-recursive mutex. It is also fixed from here on: a later edit of the base master does not
    // change it.
    std::string body = kCorruptBody;
    if (how == kCorruption::kBadDocument) {
        if (!pack(std::string("{\"gameMaster\": {\"this is\": not json"), body, error))
            return false;
    } else if (how == kCorruption::kRefusedRows) {
        std::string archive, document;
        engine::JsonValue doc;
        if (!servedArchive(kind, archive, error) || !documentOf(archive, document, error) ||
            !engine::Json::parse(document, doc, &error, kArchiveNames[kind]) ||
            !repeatFirstRows(doc, error) || !pack(engine::Json::serialize(doc), body, error))
            return false;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _corrupt[static_cast<size_t>(kind)] = true;
    _corruptBody[static_cast<size_t>(kind)] = std::move(body);
    return true;
}

bool BuiltInServer::servedArchive(int kind, std::string& archive, std::string& error) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // An empty string means the base master has not been edited. Starting from the override
        // lets edits add up; the file is read after the lock is released.
        archive = kind == 0 ? _baseOverride : std::string();
    }
    if (archive.empty() && !engine::FileUtils::getInstance()->getContents(
                               _root + "/" + kArchiveNames[kind], archive)) {
        error = "cannot read " + _root + "/" + kArchiveNames[kind];
        return false;
    }
    return true;
}

void BuiltInServer::stallNext(int kind, double seconds) {
    if (kind < 0 || kind >= 6)
        return;
    std::lock_guard<std::mutex> lock(_mutex);
    // Replaces a delay still waiting to be used; zero or less cancels it, as answer holds a
    // request only for a positive value.
    _stall[static_cast<size_t>(kind)] = seconds;
}

void BuiltInServer::dieDuring(int kind) {
    if (kind < 0 || kind >= 6)
        return;
    std::lock_guard<std::mutex> lock(_mutex);
    _die[static_cast<size_t>(kind)] = true;
}

bool BuiltInServer::hasDied() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // A server taken down on purpose does not count as dead, even if it had died before that.
    return _dead && !_down;
}

bool BuiltInServer::setVersion(int kind, long long version, std::string& error) {
    // Kind 0 is the base master itself and has no row in its subMaster table, so kinds 1 to 5 are
    // accepted. Kind 3 with version 12 changes the row named "word".
    if (kind < 1 || kind >= 6) {
        error = "the base master has no version of its own";
        return false;
    }
    return editBase(
        [&](engine::JsonValue& doc, std::string& why) {
            return raiseVersion(doc, kSubMasterNames[kind], version, why);
        },
        error);
}

bool BuiltInServer::setBaseColumn(const std::string& column, const std::string& value,
                                  std::string& error) {
    return editBase([&](engine::JsonValue& doc,
                        std::string& why) { return setColumn(doc, "base", column, value, why); },
                    error);
}

bool BuiltInServer::editBase(const std::function<bool(engine::JsonValue&, std::string&)>& edit,
                             std::string& error) {
    std::string archive, document, packed;
    engine::JsonValue doc;
    // The chain stops at the first step that fails, and the override is replaced only after the
    // last, so a failed edit leaves the served base master unchanged.
    if (!servedArchive(0, archive, error) || !documentOf(archive, document, error) ||
        !engine::Json::parse(document, doc, &error, "base master") || !edit(doc, error) ||
        !pack(engine::Json::serialize(doc), packed, error))
        return false;
    std::lock_guard<std::mutex> lock(_mutex);
    _baseOverride = std::move(packed);
    return true;
}

bool BuiltInServer::answer(const std::string& name, int& status, std::string& body) {
    std::unique_lock<std::mutex> lock(_mutex);
    // Noted before anything else, so requests that meet a dead server are listed too.
    _downloads.push_back("/prd/" + name);
    if (_dead) {
        status = -1;
        body.clear();
        return true;
    }
    for (size_t k = 0; k < 6; ++k) {
        if (name != kArchiveNames[k])
            continue;
        if (_stall[k] > 0) {
            const double seconds = _stall[k];
            // Cleared before waiting, since the wait releases the mutex and a second request for
            // the same archive would otherwise be held as well.
            _stall[k] = 0;
            engine::log("moravi: the built-in server holds %s for %.0f s", name.c_str(), seconds);
            _wake.wait_for(lock, std::chrono::duration<double>(seconds),
                           [this] { return _stopping; });
        }
        // Looked at after the delay, so a stall and a death armed together both hit the same
        // request: it waits, then the server dies. A damaged body armed for this kind stays for a
        // later request.
        if (_die[k]) {
            _die[k] = false;
            _dead = true;
            engine::log("moravi: the built-in server dies while it sends %s", name.c_str());
            if (k == 0 && !_baseOverride.empty()) {
                body = _baseOverride;
            } else {
                // On the server's thread: read here, not through the game's file layer.
                std::ifstream in(_root + "/" + name, std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                body = text.str();
            }
            // A file that could not be read leaves the body empty, which is how requests after the
            // death are answered; the dying one has to carry some bytes.
            if (body.empty())
                body = kCorruptBody;
            status = -1;
            return true;
        }
        if (_corrupt[k]) {
            _corrupt[k] = false;
            status = 200;
            body = std::move(_corruptBody[k]);
            return true;
        }
        // Unlike the failures above, the edited base master is not used up: it is copied out for
        // each such request until another edit replaces it.
        if (k == 0 && !_baseOverride.empty()) {
            status = 200;
            body = _baseOverride;
            return true;
        }
    }
    return false;
}

std::vector<std::string> BuiltInServer::getDownloads() const {
    // Returns a copy made under the lock, as the server's threads may be adding to the list.
    std::lock_guard<std::mutex> lock(_mutex);
    return _downloads;
}
