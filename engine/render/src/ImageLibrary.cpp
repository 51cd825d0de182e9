#include "ImageSource.h"

#include <stb/stb_image.h>

#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Pixels of one picture file, decoded with stb (which refuses truncated files).
class DecodedPicture final : public Ref {
public:
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
};

std::mutex g_mutex;
std::unordered_map<std::string, RefPtr<DecodedPicture>> g_pictures; // by full path
std::set<std::string> g_reported;

void reportOnce(const std::string& name, const char* what) {
    if (g_reported.insert(name).second)
        logError("render: picture \"%s\" %s", name.c_str(), what);
}

DecodedPicture* decodeFile(const std::string& name) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        reportOnce(name, "not found");
        return nullptr;
    }
    auto it = g_pictures.find(path);
    if (it != g_pictures.end())
        return it->second.get();
    RefPtr<DecodedPicture> pic;
    std::string bytes;
    if (FileUtils::getInstance()->getContents(path, bytes) && !bytes.empty()) {
        int w = 0, h = 0, n = 0;
        unsigned char* px =
            stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()), &w, &h, &n, 4);
        if (px && w > 0 && h > 0) {
            pic = RefPtr<DecodedPicture>(new DecodedPicture());
            pic->release(); // the RefPtr holds the only reference
            pic->width = w;
            pic->height = h;
            pic->rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
        }
        stbi_image_free(px);
    }
    if (!pic)
        reportOnce(name, "cannot be decoded");
    g_pictures[path] = pic; // a failure is remembered too
    return pic.get();
}

} // namespace

bool ImageLibrary::find(const std::string& name, bool spriteFrame, ImageSource& out) {
    if (name.empty())
        return false;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (spriteFrame) {
        reportOnce(name, "is not a known sprite frame");
        return false;
    }
    DecodedPicture* pic = decodeFile(name);
    if (!pic)
        return false;
    out.owner = pic;
    out.width = pic->width;
    out.height = pic->height;
    out.pixels = [pic] { return pic->rgba.data(); };
    out.source = Rect(0, 0, static_cast<float>(pic->width), static_cast<float>(pic->height));
    out.rotated = false;
    out.size = Size(static_cast<float>(pic->width), static_cast<float>(pic->height));
    return true;
}

} // namespace engine
