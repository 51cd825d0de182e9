#pragma once
// The program's hold on its data directory: the path made absolute, the directory made
// when missing, a lock that keeps a second program off the same directory for as long as
// this one runs, and a check that the directory takes writes. checkDatabase then makes
// sure the game can use the database file there, and says which file and why when not,
// before the game touches it.
#include <string>

class DataDirectory final {
public:
    DataDirectory() = default;
    ~DataDirectory();
    DataDirectory(const DataDirectory&) = delete;
    DataDirectory& operator=(const DataDirectory&) = delete;

    /// Takes the directory (relative paths are taken from the working directory). False
    /// with a message naming the directory and the reason.
    bool open(const std::string& dir, std::string& error);
    /// Takes a new private directory in the system's temporary folder holding a copy of
    /// source's files (none when source does not exist: a new player), so that a game
    /// played there leaves source as it is. The copy is removed when this object goes.
    /// False with a message naming the directory and the reason.
    bool openCopy(const std::string& source, std::string& error);
    /// The directory copied by openCopy ("" for a new player or without a copy).
    const std::string& copiedFrom() const { return _copiedFrom; }
    bool isCopy() const { return _isCopy; }
    /// openCopy found another program on source: its latest changes may be missing.
    bool sourceWasInUse() const { return _sourceInUse; }

    /// The absolute path, ending in '/'.
    const std::string& path() const { return _path; }

    /// Opens the game's database in the directory with the game's key (the connection is
    /// kept for the game) and checks that it reads whole and takes writes; false with a
    /// message naming the file and the reason. A missing or empty file is a new database.
    /// The file is left as it was.
    bool checkDatabase(const std::string& fileName, std::string& error);

    static constexpr const char* kLockFile = "moravi.lock";

private:
    std::string _path;
    int _lock = -1;
    bool _isCopy = false;
    bool _sourceInUse = false;
    std::string _copiedFrom;
};
