/*
 * Finds files by name along a list of search folders, and reads and writes them whole. A relative
 * name is tried against the resolved search folders in order, then against the resource root, and
 * a hit is remembered. One mutex guards the root, both path lists, that cache and the writable
 * folder. Changing the root or the search list empties the cache, since an old hit may no longer
 * be the first match. The raw read and write helpers take plain paths and do not use this state.
 */
#include "engine/FileUtils.h"

#include "engine/Log.h"
#include "engine/PlistReader.h"

#include <moravi/BuildSettings.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

// stat follows symbolic links, so a link to a regular file counts, while a folder or a dangling
// link does not.
bool regularFileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An empty string stays empty; adding a slash would turn it into the file system root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

std::string defaultResourceRoot() {
    if (const char* env = std::getenv("MORAVI_RESOURCES"); env && *env)
        return withSlash(env);
    return withSlash(std::string(moravi::settings::kSourceDir) + "/Resources");
}

std::string defaultWritableDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return withSlash(std::string(xdg) + "/moravi");
    const char* home = std::getenv("HOME");
    return withSlash(std::string(home && *home ? home : "/tmp") + "/.local/share/moravi");
}

} // namespace

FileUtils* FileUtils::getInstance() {
    // Allocated and not deleted here, so it stays usable by code that runs during process exit.
    static FileUtils* instance = new FileUtils();
    return instance;
}

FileUtils::FileUtils() : _root(defaultResourceRoot()) {}

void FileUtils::setResourceRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(_mutex);
    _root = withSlash(dir);
    // Relative entries were resolved against the old root, so the whole list is rebuilt from the
    // paths as they were given.
    _resolvedPaths.clear();
    for (const auto& p : _searchPaths)
        _resolvedPaths.push_back(resolveSearchPath(p));
    _cache.clear();
}

// Reads _root without locking: the callers in this class already hold _mutex, which cannot be
// locked twice by one thread. With the root "/data/", "ui" becomes "/data/ui/" and "/mnt/ui"
// becomes "/mnt/ui/".
std::string FileUtils::resolveSearchPath(const std::string& entry) const {
    if (isAbsolute(entry))
        return withSlash(entry);
    return withSlash(_root + entry);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths = paths;
    _resolvedPaths.clear();
    for (const auto& p : _searchPaths)
        _resolvedPaths.push_back(resolveSearchPath(p));
    _cache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Both lists get the entry at the same end, so that they keep the same order and
    // setResourceRoot can rebuild one from the other.
    if (front) {
        _searchPaths.insert(_searchPaths.begin(), path);
        _resolvedPaths.insert(_resolvedPaths.begin(), resolveSearchPath(path));
    } else {
        _searchPaths.push_back(path);
        _resolvedPaths.push_back(resolveSearchPath(path));
    }
    _cache.clear();
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(_mutex);
    _cache.clear();
}

// Returns an empty string when nothing is found. Absolute names are checked on disk each time and
// use neither the lock nor the cache.
std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty())
        return std::string();
    if (isAbsolute(name))
        return regularFileExists(name) ? name : std::string();
    std::lock_guard<std::mutex> lock(_mutex);
    // A hit is returned without looking at the disk again; after a file is removed or a better
    // match appears in an earlier folder, purgeCachedEntries is needed.
    if (auto it = _cache.find(name); it != _cache.end())
        return it->second;
    std::string found;
    for (const auto& dir : _resolvedPaths) {
        if (regularFileExists(dir + name)) {
            found = dir + name;
            break;
        }
    }
    if (found.empty() && regularFileExists(_root + name))
        found = _root + name;
    // Misses are not cached: a file may be written later (downloads, captures).
    if (!found.empty())
        _cache.emplace(name, found);
    return found;
}

bool FileUtils::isFileExist(const std::string& name) {
    return !fullPathForFilename(name).empty();
}

bool FileUtils::getContents(const std::string& name, std::string& out) {
    out.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty())
        return false;
    return readFile(path, out);
}

// A limit of zero reads the whole file, otherwise at most that many bytes are returned. The path
// is used as it stands, without the search folders.
bool FileUtils::readFile(const std::string& path, std::string& out, size_t limit) {
    out.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    if (limit) {
        out.resize(limit);
        in.read(&out[0], static_cast<std::streamsize>(limit));
        // A file shorter than the limit sets the eof and fail bits but not the bad bit, so it
        // counts as success and the string is cut to what arrived.
        out.resize(static_cast<size_t>(in.gcount()));
        return !in.bad();
    }
    std::ostringstream ss;
    // For an empty file this sets the fail bit on ss, not on in, so the result is an empty string
    // and success.
    ss << in.rdbuf();
    out = ss.str();
    return !in.bad();
}

// A missing file and an empty one look the same here; getContents tells them apart.
std::string FileUtils::getStringFromFile(const std::string& name) {
    std::string s;
    getContents(name, s);
    return s;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) {
    return PlistReader::getValueMapFromFile(name);
}

std::string FileUtils::getWritablePath() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_writablePath.empty())
        _writablePath = defaultWritableDir();
    // Done on each call, so a folder deleted in the meantime is made again.
    createDirectories(_writablePath);
    return _writablePath;
}

std::string FileUtils::defaultWritablePath() {
    return defaultWritableDir();
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = withSlash(dir);
    createDirectories(_writablePath);
}

// Creates each level in turn: "/a/b" makes "/a/" and then "/a/b/". Levels that already exist are
// accepted, and doubled slashes give empty parts that are skipped.
bool FileUtils::createDirectories(const std::string& dir) {
    if (dir.empty())
        return false;
    std::string partial;
    std::stringstream ss(dir);
    std::string part;
    if (dir[0] == '/')
        partial = "/";
    while (std::getline(ss, part, '/')) {
        if (part.empty())
            continue;
        partial += part + "/";
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            logError("FileUtils: cannot create folder %s: %s", partial.c_str(),
                     std::strerror(errno));
            return false;
        }
    }
    return true;
}

// Writes a temporary file, flushes it and renames it over the target, so a reader sees either the
// old content or the new, not a half-written file. The flush has to come before the rename, or a
// crash could leave the new name on data that never reached the disk.
bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) {
    auto slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    if (slash != std::string::npos && !createDirectories(dir))
        return false;
    // It lies beside the target because rename works only within one file system; the process id
    // keeps two processes from sharing it.
    std::string tmp = path + ".tmp." + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        logError("FileUtils: cannot write %s: %s", tmp.c_str(), std::strerror(errno));
        return false;
    }
    size_t written = 0;
    while (written < data.size()) {
        ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        // write may take fewer bytes than asked, so the loop goes on from where it stopped; a call
        // interrupted by a signal is simply repeated.
        if (n < 0) {
            if (errno == EINTR)
                continue;
            logError("FileUtils: write to %s failed: %s", tmp.c_str(), std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        logError("FileUtils: cannot flush %s: %s", tmp.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        logError("FileUtils: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a folder that cannot be opened is not reported as
    // a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace engine
