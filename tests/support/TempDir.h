#pragma once
// A fresh directory under the system's temporary folder, removed with its contents when
// the object dies (kept when MORAVI_KEEP_TEMP is set, for looking at after a failure).
// During a test the removal waits for the end of the test, after the singletons have been
// reset: a store or a database flushed at that reset would otherwise create the folder
// again (file writes create missing parents) and leave it behind.
#include <string>

namespace testing_support {

class TempDir final {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    /// The directory, ending in '/'.
    const std::string& path() const { return _path; }
    /// path() + name, after creating the parent folders of name.
    std::string file(const std::string& name) const;
    /// Writes a file below the directory and returns its full path.
    std::string write(const std::string& name, const std::string& contents) const;

private:
    std::string _path;
};

/// While a test runs, TempDir removals wait for removePendingTempDirs (the test binaries'
/// main calls it after each test's reset).
void setTestRunning(bool running);
void removePendingTempDirs();

/// Whole contents of a file ("" when unreadable).
std::string readFile(const std::string& path);

} // namespace testing_support
