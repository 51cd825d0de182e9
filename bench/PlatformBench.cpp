// Costs of platform calls the game makes on the main thread: re-adding a sprite sheet with
// another texture (every listener that appears), and a key-value store write (each one is
// written through to disk with fsync).
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/SpriteFrameCache.h>
#include <engine/TextureCache.h>
#include <engine/UserDefault.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The process id keeps runs going on at the same time apart, and `name` keeps the benchmarks of
// one run apart: "sheet" in process 412 gives "moravi-bench-sheet-412/". The closing slash lets
// callers append relative paths directly. The caller removes the directory.
std::string scratchDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("moravi-bench-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

// Parent directories come first because an ofstream creates a file but no directories. The
// temporary stream closes at the end of its statement, so the data has left its buffer before a
// caller reads the file.
void writeFile(const std::string& path, const std::string& data) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << data;
}

std::string png(int w, int h) {
    // The cast makes the whole product a size_t. A 512 x 64 picture takes 131072 bytes.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 128);
    engine::Image img;
    img.initWithRawData(px.data(), w, h);
    std::string out;
    img.encode(engine::Image::kFormat::kPng, out);
    return out;
}

void BM_SpriteSheetReaddedWithAnotherTexture(benchmark::State& state) {
    const std::string root = scratchDir("sheet");
    auto* fu = engine::FileUtils::getInstance();
    // Put back afterwards: the benchmarks that follow read the asset package.
    const std::string oldRoot = fu->getResourceRoot();
    const std::vector<std::string> oldPaths = fu->getSearchPaths();
    fu->setResourceRoot(root);
    fu->setSearchPaths({"csb/zuno_UI/res/images", "csb/material/listener"});
    std::string frames;
    // Thirty frames of 16 x 32 side by side: the last starts at x = 464 and ends at 480, inside
    // the 512 x 64 textures written below.
    for (int i = 0; i < 30; ++i)
        frames += "<key>images/people_part_" + std::to_string(i) +
                  ".png</key><dict><key>x</key><integer>" + std::to_string(i * 16) +
                  "</integer><key>y</key><integer>0</integer><key>w</key><integer>16</integer>"
                  "<key>h</key><integer>32</integer></dict>";
    writeFile(root + "csb/zuno_UI/res/images/people_sprite.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
              "<key>frames</key><dict>" +
                  frames +
                  "</dict><key>metadata</key><dict><key>textureFileName</key>"
                  "<string>people_sprite.png</string></dict></dict></plist>");
    writeFile(root + "csb/material/listener/people_a.png", png(512, 64));
    writeFile(root + "csb/material/listener/people_b.png", png(512, 64));
    auto* cache = engine::SpriteFrameCache::getInstance();
    const char* sheet = "csb/zuno_UI/res/images/people_sprite.plist";
    int n = 0;
    for (auto _ : state) {
        cache->removeSpriteFramesFromFile(sheet);
        // n is even on the first pass, which takes people_b; the next takes people_a. Each add
        // thus names a different texture from the one before.
        cache->addSpriteFramesWithFile(sheet, (n++ & 1) ? "csb/material/listener/people_a.png"
                                                        : "csb/material/listener/people_b.png");
    }
    cache->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    std::filesystem::remove_all(root);
    fu->setResourceRoot(oldRoot);
    fu->setSearchPaths(oldPaths);
    // Comes after the root and search paths are back, so that no lookup made against the deleted
    // directory outlives it.
    fu->purgeCachedEntries();
}
BENCHMARK(BM_SpriteSheetReaddedWithAnotherTexture)->Unit(benchmark::kMicrosecond);

void BM_UserDefaultSetInteger(benchmark::State& state) {
    const std::string dir = scratchDir("ud");
    engine::FileUtils::getInstance()->setWritablePath(dir);
    // Dropping the old instance makes the next getInstance() build a new one with the scratch path
    // already set.
    engine::UserDefault::destroyInstance();
    auto* ud = engine::UserDefault::getInstance();
    for (int i = 0; i < 8; ++i)
        ud->setStringForKey("key" + std::to_string(i), "value");
    int v = 0;
    // Counting up gives every write a new value, so none could be skipped as unchanged.
    for (auto _ : state)
        ud->setIntegerForKey("launchStatus", ++v);
    // The store goes before the directory it was given.
    engine::UserDefault::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UserDefaultSetInteger)->Unit(benchmark::kMicrosecond);

} // namespace
