#pragma once
// Files of the asset package and of the writable directory.
//
// A bare name ("se_tap.mp3") or a relative path ("csb/zuno_UI/res/btn_tv.csb") is looked up
// under each search path in order, then under the resource root itself; the first file
// that exists wins. Look-ups are cached until the search paths change.
#include "engine/Value.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils final {
public:
    static FileUtils* getInstance();

    /// Folder of the asset package (default: $MORAVI_RESOURCES, else the source tree's
    /// Resources/). Clears the look-up cache.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return _root; }

    /// Replaces the whole list. Relative entries are taken below the resource root.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    /// Absolute path of a file found through the search paths, or "" when there is none.
    /// An absolute name is returned as it is when the file exists.
    std::string fullPathForFilename(const std::string& name);
    bool isFileExist(const std::string& name);
    /// Whole contents of a file (looked up as above); false when it cannot be read.
    bool getContents(const std::string& name, std::string& out);
    std::string getStringFromFile(const std::string& name);
    /// Root dictionary of a property-list file (see PlistReader); empty when unreadable.
    ValueMap getValueMapFromFile(const std::string& name);

    /// The writable directory, ending in '/'; created on first use. Default:
    /// $XDG_DATA_HOME/moravi, else ~/.local/share/moravi.
    std::string getWritablePath();
    void setWritablePath(const std::string& dir);
    /// The default writable directory, ending in '/', without creating it.
    static std::string defaultWritablePath();

    /// Whole contents of the file at exactly `path` (no search paths), at most `limit` bytes
    /// when limit is not 0; false when it cannot be opened or read.
    static bool readFile(const std::string& path, std::string& out, size_t limit = 0);
    /// Writes a file atomically (temporary file, fsync, rename). Creates missing folders.
    static bool writeFileAtomically(const std::string& path, const std::string& data);
    static bool createDirectories(const std::string& dir);
    static bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

    void purgeCachedEntries();

private:
    FileUtils();
    std::string resolveSearchPath(const std::string& entry) const;

    std::mutex _mutex;
    std::string _root;
    std::vector<std::string> _searchPaths;
    std::vector<std::string> _resolvedPaths; // absolute, ending in '/'
    std::unordered_map<std::string, std::string> _cache;
    std::string _writablePath;
};

} // namespace engine
