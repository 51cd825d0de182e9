/*
 * Guards the folder that holds the save files: it takes the folder for one process at a time,
 * tests that a save would fit, and tests that a database in it can be read and written. open()
 * works on the real folder, while openCopy() first duplicates it under the temporary directory and
 * then calls open() on the duplicate. Both set _path, which checkDatabase() puts in front of a
 * file name, so one of them has to succeed first. The lock lasts as long as the object, and a
 * duplicate is deleted with it.
 */
#include "DataDirectory.h"

#include "DataModel/DAO/SqliteConnection.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Bytes written and removed again to learn that the directory has room for a save.
constexpr size_t kProbeBytes = 256 * 1024;

// Turns an SQLite result code into the end of a "cannot use ..." sentence. With a connection the
// text can carry that connection's own message; with a null db only the general text of the code
// is available.
std::string reasonOf(int rc, sqlite3* db) {
    switch (rc) {
    case SQLITE_NOTADB:
        return "it is not a database of this game (not a database at all, a plain SQLite file, "
               "one written with another key, or a damaged file)";
    case SQLITE_CORRUPT:
        return "it is damaged (" + std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ")";
    case SQLITE_CANTOPEN:
        return "it cannot be opened (not a regular file, or the directory cannot be written)";
    case SQLITE_READONLY:
        return "it is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return "another program holds it";
    case SQLITE_FULL:
        return "the disk is full";
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return "permission denied";
    default:
        return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
}

} // namespace

// The descriptor is closed before the folder goes, because the lock file lies inside it. A folder
// opened directly keeps its lock file; only the lock on it ends.
DataDirectory::~DataDirectory() {
    if (_lock >= 0)
        ::close(_lock); // releases the lock
    if (_isCopy && !_path.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
}

// A source that does not exist is no error: the new folder then stays empty and is opened like a
// fresh one. The source itself is only read, and its lock is merely tried.
bool DataDirectory::openCopy(const std::string& source, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path from = fs::absolute(source, ec).lexically_normal();
    if (ec) {
        error = "the data directory " + source + " cannot be resolved: " + ec.message();
        return false;
    }
    const bool exists = fs::exists(from, ec);
    if (exists && !fs::is_directory(from, ec)) {
        error = "the data directory " + from.string() + " is not a directory";
        return false;
    }

    const fs::path tmp = fs::temp_directory_path(ec);
    // mkdtemp() writes the chosen name over the six X characters in place, so afterwards pattern
    // holds the real path.
    std::string pattern = (ec ? fs::path("/tmp") : tmp).string() + "/moravi-open-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        error =
            "no throw-away data directory can be made in " + pattern + ": " + std::strerror(errno);
        return false;
    }
    // Set before the copying starts, so a copy that fails halfway is removed by the destructor
    // too.
    _isCopy = true; // from here on the directory is ours to remove
    _path = pattern + "/";

    if (exists) {
        _copiedFrom = from.string();
        if (_copiedFrom.back() != '/')
            _copiedFrom += '/';
        // Another program on the directory may be in the middle of a save.
        const std::string lockPath = _copiedFrom + kLockFile;
        int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            // A shared lock is refused with EWOULDBLOCK while another process holds the exclusive
            // lock that open() takes. This only records the fact and the copy goes ahead; closing
            // the descriptor drops the trial lock at once.
            _sourceInUse = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
            ::close(fd);
        }
        // Regular files and folders only; the lock stays with the original.
        for (auto it = fs::recursive_directory_iterator(from, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const fs::path rel = it->path().lexically_relative(from);
            // rel is relative to the source root, so only the lock file at the top is skipped; a
            // file of that name in a subfolder is copied.
            if (rel == kLockFile)
                continue;
            // symlink_status() describes the link and not its target, so a link is neither
            // followed nor copied.
            const fs::file_status st = it->symlink_status(ec);
            if (ec)
                break;
            if (fs::is_directory(st)) {
                fs::create_directories(_path / rel, ec);
            } else if (fs::is_regular_file(st)) {
                fs::copy_file(it->path(), _path / rel, ec);
            } else if (fs::is_symlink(st)) {
                it.disable_recursion_pending();
            }
            if (ec)
                break;
        }
        // One check serves the whole loop: ec may come from creating or advancing the iterator,
        // from reading a file's type or from a copy.
        if (ec) {
            error = "the data directory " + _copiedFrom + " cannot be copied to " + _path + ": " +
                    ec.message();
            return false;
        }
    }
    std::string path = _path;
    return open(path, error);
}

bool DataDirectory::open(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(dir, ec);
    if (ec) {
        error = "the data directory " + dir + " cannot be resolved: " + ec.message();
        return false;
    }
    p = p.lexically_normal();
    _path = p.string();
    if (_path.empty() || _path.back() != '/')
        _path += '/';
    if (!std::filesystem::exists(p, ec))
        std::filesystem::create_directories(p, ec);
    if (!std::filesystem::is_directory(p, ec)) {
        error = "the data directory " + _path + " is not a directory" +
                (ec ? " (" + ec.message() + ")" : std::string());
        return false;
    }

    const std::string lockPath = _path + kLockFile;
    // O_CLOEXEC matters for the lock: an flock belongs to the open file, so a child program that
    // inherited the descriptor could keep the folder locked after this process has ended.
    _lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_lock < 0) {
        error = "the data directory " + _path + " cannot be written: " + std::strerror(errno);
        return false;
    }
    if (::flock(_lock, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved first because close() may change it.
        const int e = errno;
        ::close(_lock);
        // Back to -1 so that the destructor does not close the same number again.
        _lock = -1;
        error = e == EWOULDBLOCK
                    ? "another moravi is already running on the data directory " + _path
                    : "the data directory " + _path + " cannot be locked: " + std::strerror(e);
        return false;
    }

    // A save needs room: write a little and take it away again.
    const std::string probe = _path + ".moravi-probe";
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool written = fd >= 0;
    int e = errno;
    if (written) {
        std::string block(kProbeBytes, '\0');
        // A short write counts as failure: all 262144 bytes have to fit.
        written = ::write(fd, block.data(), block.size()) == static_cast<ssize_t>(block.size());
        e = errno;
        written = (::close(fd) == 0) && written;
        if (!written && e == 0)
            e = errno;
        ::unlink(probe.c_str());
    }
    if (!written) {
        error = "the data directory " + _path + " cannot be written: " +
                (e == ENOSPC ? std::string("the disk is full") : std::string(std::strerror(e)));
        return false;
    }
    return true;
}

bool DataDirectory::checkDatabase(const std::string& fileName, std::string& error) {
    const std::string file = _path + fileName;
    struct stat st;
    // lstat() does not follow links, so a symbolic link is refused as not regular. A file that
    // does not exist passes on to acquire().
    if (::lstat(file.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            error = "cannot use " + file + ": it is a directory";
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            error = "cannot use " + file + ": it is not a regular file";
            return false;
        }
    }
    sqlite3* db = nullptr;
    int rc = SqliteConnection::acquire(file, &db);
    if (rc != SQLITE_OK) {
        error = "cannot use " + file + ": " + reasonOf(rc, nullptr);
        return false;
    }
    // Every page read once: a file cut short or damaged shows here, not in the middle of
    // a save.
    std::string problem;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check;", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        // A sound database answers with the single row "ok"; otherwise each row names a problem,
        // and the first one is kept for the message.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const unsigned char* row = sqlite3_column_text(stmt, 0);
            const std::string line = row ? reinterpret_cast<const char*>(row) : "";
            if (line != "ok" && problem.empty())
                problem = line;
        }
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK && problem.empty()) {
        // BEGIN IMMEDIATE asks for the write lock at once, so a read-only or busy database shows
        // here, and the rollback leaves the contents as they were.
        rc = sqlite3_exec(db, "BEGIN IMMEDIATE; ROLLBACK;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
    }
    // Built before release(), since the message is read from the connection.
    std::string reason = !problem.empty() ? "it is damaged (" + problem + ")" : reasonOf(rc, db);
    SqliteConnection::release(file);
    if (rc != SQLITE_OK || !problem.empty()) {
        SqliteConnection::closeAll();
        error = "cannot use " + file + ": " + reason;
        return false;
    }
    return true;
}
