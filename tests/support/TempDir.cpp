/*
 * Makes a uniquely named directory and removes it on destruction, or queues its path while a test
 * is marked as running. The queue is shared by all instances and emptied by removePendingTempDirs;
 * neither it nor the flag is locked, so both belong to one thread.
 */
#include "TempDir.h"

#include <engine/FileUtils.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace testing_support {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "moravi-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer.
    char* made = ::mkdtemp(tmpl.data());
    _path = std::string(made ? made : "/tmp") + "/";
}

namespace {

bool g_testRunning = false;

std::vector<std::string>& pending() {
    static std::vector<std::string> paths;
    return paths;
}

} // namespace

void setTestRunning(bool running) {
    g_testRunning = running;
}

void removePendingTempDirs() {
    std::vector<std::string> paths;
    paths.swap(pending());
    std::error_code ec;
    for (const auto& p : paths)
        std::filesystem::remove_all(p, ec);
}

TempDir::~TempDir() {
    if (std::getenv("MORAVI_KEEP_TEMP"))
        return;
    if (g_testRunning) {
        pending().push_back(_path);
        return;
    }
    // With an error code, remove_all reports a file-system failure instead of throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

std::string TempDir::file(const std::string& name) const {
    std::string full = _path + name;
    auto slash = full.rfind('/');
    engine::FileUtils::createDirectories(full.substr(0, slash));
    return full;
}

std::string TempDir::write(const std::string& name, const std::string& contents) const {
    std::string full = file(name);
    std::ofstream out(full, std::ios::binary);
    out << contents;
    return full;
}

std::string readFile(const std::string& path) {
    std::string text;
    engine::FileUtils::readFile(path, text);
    return text;
}

} // namespace testing_support
