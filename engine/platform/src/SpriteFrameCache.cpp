/*
 * Loads sprite sheets, each a property list plus a texture, and serves their frames by name. The
 * overloads that take file names find and load the texture, then pass it to the texture overload,
 * which checks each frame against the texture's bounds and stores it. The cache holds one
 * reference per stored name. _frameSheet maps a name to its sheet and _sheetFrames maps a sheet to
 * its names; put() and erase() keep both in step with _frames.
 */
#include "engine/SpriteFrameCache.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PlistReader.h"
#include "engine/TextureCache.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Keeps the slash: "ui/hero.plist" gives "ui/", and a bare "hero.plist" gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withExtension(const std::string& path, const char* ext) {
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/hero" becomes "v1.2/hero.png", while
    // "hero.plist" becomes "hero.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

// Accepts numbers only; a missing key or another type returns false and leaves out untouched.
bool readInt(const ValueMap& m, const char* key, int& out) {
    auto it = m.find(key);
    if (it == m.end())
        return false;
    Value::kType t = it->second.getType();
    if (t != Value::kType::kInteger && t != Value::kType::kFloat)
        return false;
    out = it->second.asInt();
    return true;
}

struct SheetFrame {
    std::string name;
    // Position in the texture, but with the upright size: a rotated frame covers height x width
    // there.
    Rect rect;
    bool rotated;
};

// Reads the frames of a sheet; false when the sheet is unusable as a whole.
bool readSheet(const std::string& plist, ValueMap& root, std::vector<SheetFrame>& frames) {
    // The whole tree goes back to the caller too, which may need the metadata beside the frames.
    root = PlistReader::getValueMapFromFile(plist);
    auto framesIt = root.find("frames");
    if (framesIt == root.end() || framesIt->second.getType() != Value::kType::kMap) {
        logError("SpriteFrameCache: %s has no \"frames\" dictionary", plist.c_str());
        return false;
    }
    for (const auto& kv : framesIt->second.asValueMap()) {
        const ValueMap& f = kv.second.asValueMap();
        int x = 0, y = 0, w = 0, h = 0;
        // A position of 0 is valid, a width or height of 0 is not. One bad frame is skipped
        // without failing the sheet.
        if (!readInt(f, "x", x) || !readInt(f, "y", y) || !readInt(f, "w", w) ||
            !readInt(f, "h", h) || x < 0 || y < 0 || w <= 0 || h <= 0) {
            logError("SpriteFrameCache: %s: frame \"%s\" has no usable x, y, w, h; skipped",
                     plist.c_str(), kv.first.c_str());
            continue;
        }
        auto rot = f.find("rotated");
        bool rotated = rot != f.end() && rot->second.asBool();
        frames.push_back({kv.first, Rect(float(x), float(y), float(w), float(h)), rotated});
    }
    return true;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Never deleted, so no destructor of the cache runs at program exit.
    static SpriteFrameCache* instance = new SpriteFrameCache();
    return instance;
}

// Uses the resolved path, so different spellings that resolve to the same file share one entry; an
// unresolved name serves as its own key.
std::string SpriteFrameCache::sheetKey(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return full.empty() ? plist : full;
}

void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame, const std::string& sheet) {
    // Retained before the old entry goes: if the same frame is stored again under its name and
    // only the cache holds it, the count goes 1, 2, 1 instead of reaching 0.
    frame->retain();
    erase(name);
    _frames[name] = frame;
    if (!sheet.empty()) {
        _frameSheet[name] = sheet;
        _sheetFrames[sheet].insert(name);
    }
}

void SpriteFrameCache::erase(const std::string& name) {
    auto it = _frames.find(name);
    if (it == _frames.end())
        return;
    SpriteFrame* frame = it->second;
    _frames.erase(it);
    if (auto s = _frameSheet.find(name); s != _frameSheet.end()) {
        auto names = _sheetFrames.find(s->second);
        if (names != _sheetFrames.end()) {
            names->second.erase(name);
            // A sheet that loses its last name here, even to a frame of the same name from
            // elsewhere, no longer counts as loaded.
            if (names->second.empty())
                _sheetFrames.erase(names);
        }
        _frameSheet.erase(s);
    }
    // Released last, when no map refers to the frame any more, since this may destroy it.
    frame->release();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    ValueMap root;
    std::vector<SheetFrame> frames;
    if (!readSheet(plist, root, frames))
        return false;
    std::string textureName;
    const ValueMap& meta = root["metadata"].asValueMap();
    if (auto it = meta.find("textureFileName"); it != meta.end())
        textureName = it->second.asString();
    // Without a name in the metadata the texture is named after the sheet: "ui/hero.plist" loses
    // its 3-character folder and gives "hero.png".
    if (textureName.empty())
        textureName = withExtension(plist.substr(folderOf(plist).size()), ".png");

    // The texture sits next to the sheet; a bare name through the search paths otherwise.
    auto* fu = FileUtils::getInstance();
    std::string texturePath = folderOf(fu->fullPathForFilename(plist)) + textureName;
    if (FileUtils::isAbsolute(textureName) || !fu->isFileExist(texturePath))
        texturePath = textureName;
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        logError("SpriteFrameCache: %s: texture %s cannot be loaded", plist.c_str(),
                 textureName.c_str());
        return false;
    }
    // The frames read above are not passed on; that overload reads the sheet again.
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist,
                                               const std::string& textureFile) {
    Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        logError("SpriteFrameCache: %s: texture %s cannot be loaded", plist.c_str(),
                 textureFile.c_str());
        return false;
    }
    return addSpriteFramesWithFile(plist, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        logError("SpriteFrameCache: %s: no texture", plist.c_str());
        return false;
    }
    ValueMap root;
    std::vector<SheetFrame> frames;
    if (!readSheet(plist, root, frames))
        return false;
    const std::string key = sheetKey(plist);
    // Done only after the sheet was read, so an unreadable one leaves the earlier frames in place.
    // On a reload, names that have left the sheet disappear; objects that retained an old frame
    // keep it.
    removeSpriteFramesFromFile(plist);
    const Rect bounds(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    for (SheetFrame& f : frames) {
        // The region the frame occupies in the texture.
        Rect region = f.rect;
        // A 30 x 50 frame stored rotated covers a region 50 wide and 30 high.
        if (f.rotated)
            region.size = Size(f.rect.size.height, f.rect.size.width);
        if (region.getMaxX() > bounds.getMaxX() || region.getMaxY() > bounds.getMaxY()) {
            // Width and height left inside the texture: in one 256 wide, a region at x 240 of
            // width 32 ends at 272 and keeps 256 - 240 = 16. One starting at x 256 keeps 0 and is
            // skipped.
            float w = std::min(region.getMaxX(), bounds.getMaxX()) - region.getMinX();
            float h = std::min(region.getMaxY(), bounds.getMaxY()) - region.getMinY();
            if (w <= 0 || h <= 0) {
                logError("SpriteFrameCache: %s: frame \"%s\" lies outside the %d x %d "
                         "texture; skipped",
                         plist.c_str(), f.name.c_str(), texture->getPixelsWide(),
                         texture->getPixelsHigh());
                continue;
            }
            logError("SpriteFrameCache: %s: frame \"%s\" reaches outside the %d x %d texture; "
                     "clipped",
                     plist.c_str(), f.name.c_str(), texture->getPixelsWide(),
                     texture->getPixelsHigh());
            // w and h measure the region, so they are swapped back for a rotated frame: a region
            // clipped to 40 x 30 gives an upright size of 30 x 40.
            f.rect.size = f.rotated ? Size(h, w) : Size(w, h);
        }
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, f.rotated);
        if (frame)
            put(f.name, frame, key);
    }
    // Keep the sheet marked as loaded even when all its frames were skipped.
    _sheetFrames[key];
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _sheetFrames.count(sheetKey(plist)) > 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = _sheetFrames.find(sheetKey(plist));
    if (it == _sheetFrames.end())
        return;
    // A copy, because the set itself goes away with the sheet's entry on the next line.
    std::set<std::string> names = it->second;
    _sheetFrames.erase(it);
    for (const auto& name : names) {
        // With the link to the sheet gone, erase() has only the frame itself left to drop.
        _frameSheet.erase(name);
        erase(name);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        logError("SpriteFrameCache: addSpriteFrame needs a frame and a name");
        return;
    }
    // The empty sheet name leaves the frame without a sheet, so removing a sheet does not remove
    // it. A frame already stored under this name is replaced.
    put(name, frame, std::string());
}

// The pointer is backed by the cache's own reference; a caller that keeps it beyond the entry's
// removal must retain it. findSpriteFrame() does the same lookup without logging a miss.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        logError("SpriteFrameCache: no frame \"%s\"", name.c_str());
        return nullptr;
    }
    return it->second;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    erase(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    // A count of 1 is the cache's own reference. A new frame whose autorelease is still pending
    // has 2 and survives. Names are gathered first because erase() changes the map being walked.
    for (const auto& kv : _frames)
        if (kv.second->getReferenceCount() == 1)
            unused.push_back(kv.first);
    for (const auto& name : unused)
        erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    std::vector<std::string> names;
    for (const auto& kv : _frames)
        names.push_back(kv.first);
    for (const auto& name : names)
        erase(name);
    // Sheets whose frames were all skipped have an empty entry that erase() never reaches;
    // clearing makes them count as not loaded too.
    _sheetFrames.clear();
    _frameSheet.clear();
}

} // namespace engine
