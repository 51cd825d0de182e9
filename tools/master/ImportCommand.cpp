/*
 * Imports files one after another into a single database. After the arguments are checked, the
 * database is opened once as a test; then each file is read, unpacked if it is an archive, parsed
 * by a ParseCenter of its kind and registered table by table. A file or table that fails is
 * reported and remembered in failed, and the loop goes on with the next. The log sink, the
 * writable path and the SQLite connections are shared by the whole process, so the sink is
 * restored and the connections are closed at the end.
 */
#include "ImportCommand.h"

#include "MasterArchive.h"

#include <moravi/BuildSettings.h>

#include "Data/ParseCenter.h"
#include "DataModel/DAO/SqliteConnection.h"
#include "DataModel/DAO/sqliteDAO.h"

#include <engine/FileUtils.h>
#include <engine/Log.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: moravi-master import FILE... --db PATH [--kind N] [--verbose]\n"
    "\n"
    "Imports master documents into the game's encrypted database PATH (created when\n"
    "missing), through the same code the game runs after a download. Each table of the\n"
    "document's kind is dropped and rebuilt in one transaction; a table that fails keeps\n"
    "the rows it had.\n"
    "\n"
    "FILE is a master document (JSON text) or a downloaded archive (a zip whose first\n"
    "entry is the scrambled document); which one is recognised from its content.\n"
    "\n"
    "  --db PATH    the database file\n"
    "  --kind N     the master kind: 0 base, 1 installed-app list, 2 settings, 3 words,\n"
    "               4 talks, 5 stories. Needed for a document; an archive's kind is also\n"
    "               recognised from its file name (master.json.encrypted.zip,\n"
    "               app.json.encrypted.zip, setting..., word..., talk..., story...).\n"
    "  --verbose    also print the table layer's log\n"
    "\n"
    "Prints one line per table: the rows imported, or why it was refused. Exits 1 when any\n"
    "table or file failed, 2 on a usage error.\n";

bool readWholeFile(const std::string& path, std::string& out) {
    return engine::FileUtils::readFile(path, out);
}

std::string directoryOf(const std::string& path) {
    // "data/game.db" gives "data", "/game.db" gives "/" and a bare "game.db" gives ".".
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Restores the log sink when the command ends (the command also runs inside tests).
class SinkGuard final {
public:
    // A verbose run leaves the current sink alone. Otherwise only errors pass, and they go to
    // std::cerr even when the caller gave another error stream.
    explicit SinkGuard(bool verbose) {
        if (verbose)
            return;
        _active = true;
        _previous = engine::Log::setSink([](engine::Log::kLevel level, const std::string& line) {
            if (level == engine::Log::kLevel::kError)
                std::cerr << line << '\n';
        });
    }
    ~SinkGuard() {
        // Without this test a verbose run would replace the working sink with the empty _previous.
        if (_active)
            engine::Log::setSink(std::move(_previous));
    }

private:
    bool _active = false;
    engine::Log::Sink _previous;
};

} // namespace

int runImportCommand(int argc, char** argv) {
    return runImportCommand(argc, argv, std::cout, std::cerr);
}

int runImportCommand(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    std::string dbPath;
    int kindArg = -1;
    bool verbose = false;
    // Starts at 1 because argv[0] is the command's name. Arguments are handled from left to right,
    // so a --help behind an unknown option is not reached.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i] ? argv[i] : "";
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        } else if (arg == "--db" && i + 1 < argc) {
            // Takes the next argument as the value. When --db is the last argument there is none,
            // and it ends up in the unknown option branch.
            dbPath = argv[++i];
        } else if (arg == "--kind" && i + 1 < argc) {
            const std::string value = argv[++i];
            char* end = nullptr;
            long k = std::strtol(value.c_str(), &end, 10);
            // The end pointer refuses "3x", and the empty text needs its own test because strtol
            // reads it as 0 with nothing left over. The range is tested on the long, before the
            // cast, so a huge number cannot wrap into a valid kind.
            if (value.empty() || *end != '\0' || k < 0 || k >= kMasterTypeCount) {
                err << "moravi-master import: --kind takes 0 to 5, not \"" << value << "\"\n";
                return 2;
            }
            kindArg = static_cast<int>(k);
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (!arg.empty() && arg[0] == '-') {
            err << "moravi-master import: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (dbPath.empty() || files.empty()) {
        err << "moravi-master import: give at least one FILE and --db PATH\n" << kUsage;
        return 2;
    }

    // Must live until the function returns, since the import below writes to the log.
    SinkGuard sink(verbose);
    // The table objects point at the writable directory until told otherwise; keep this
    // program from creating one in the user's home.
    engine::FileUtils::getInstance()->setWritablePath(directoryOf(dbPath));

    {
        // Open (and create) the database once before reading anything: a file that is not
        // the game's database is reported as such and never written to.
        sqliteDAO probe;
        // Set before opening, so that the test touches the file that was asked for and not a
        // default one.
        probe.setDBPath(dbPath);
        sqlite3* db = nullptr;
        int rc = probe.sqliteOpen(&db);
        if (rc != 0) {
            err << "moravi-master import: " << dbPath
                << " cannot be opened as the game's database (SQLite result " << rc
                << "); nothing was written\n";
            return 1;
        }
        probe.sqliteClose(db);
    }

    bool failed = false;
    for (const std::string& file : files) {
        std::string data;
        if (!readWholeFile(file, data)) {
            err << file << ": cannot be read\n";
            failed = true;
            continue;
        }
        // The 0 only fills the variable when --kind is missing: an archive then gets its kind from
        // the file name, and any other file is skipped, so it never reaches the parser.
        kMasterType kind = static_cast<kMasterType>(kindArg < 0 ? 0 : kindArg);
        if (moravi::master::MasterArchive::looksLikeArchive(data)) {
            std::string document;
            std::string why;
            if (!moravi::master::MasterArchive::readFirstEntry(data, document, why)) {
                err << file << ": " << why << "\n";
                failed = true;
                continue;
            }
            // Scrambling is an XOR with one byte, so applying it again restores the readable
            // document.
            document =
                moravi::master::MasterArchive::scramble(document, moravi::settings::kScrambleByte);
            // From here on data holds the document for both sorts of input, and the large text is
            // not copied.
            data.swap(document);
            // A given --kind wins; the file name is looked at only without one.
            if (kindArg < 0 && !ParseCenter::kindOfArchiveName(file, kind)) {
                err << file << ": the kind cannot be told from the file name; give --kind N\n";
                failed = true;
                continue;
            }
        } else if (kindArg < 0) {
            err << file << ": a document needs --kind N\n";
            failed = true;
            continue;
        }

        ParseCenter parser(kind);
        // Every table needs the path before registerAll() runs, or its rows would go to the
        // default location.
        for (const auto& table : parser.getTables())
            table.second->setDBPath(dbPath);
        parser.dataParse(data.data(), data.size());
        for (const auto& result : parser.registerAll()) {
            // Tables are judged one by one: a refused table makes the exit status 1, but the
            // results after it are still printed and the imported tables stay imported.
            if (result.rc == 0) {
                out << file << ": " << result.table << ": " << result.rows << " rows imported\n";
            } else {
                out << file << ": " << result.table << ": refused: " << result.reason << "\n";
                failed = true;
            }
        }
    }
    // Done once after the last file, so that the files can share connections while the loop runs.
    SqliteConnection::closeAll();
    return failed ? 1 : 0;
}
