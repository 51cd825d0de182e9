#include "TempDir.h"

#include <engine/FileUtils.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "moravi-test-XXXXXX").string();
    char* made = ::mkdtemp(tmpl.data());
    _path = std::string(made ? made : "/tmp") + "/";
}

TempDir::~TempDir() {
    if (std::getenv("MORAVI_KEEP_TEMP"))
        return;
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
