#pragma once
// Sprite frames by name, most of them loaded from sprite sheets (docs/sprite-sheet-format.md:
// an XML property list with a "frames" dictionary and a "metadata" dictionary).
//
// A sheet's frames use the sheet's own texture (metadata "textureFileName", next to the
// sheet) or a texture the caller chooses. Adding a sheet again replaces its frames, so the
// same layout can be shown with another texture. The cache holds one reference to each
// frame; frames nobody else holds go with removeUnusedSpriteFrames. Main thread only.
#include "engine/SpriteFrame.h"

#include <set>
#include <string>
#include <unordered_map>

namespace engine {

class SpriteFrameCache final {
public:
    static SpriteFrameCache* getInstance();

    /// Adds the frames of a sheet with the sheet's own texture. False (and a log line) when
    /// the sheet or its texture cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    /// Adds the frames of a sheet with a chosen texture file (through TextureCache).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    /// Adds the frames of a sheet with a texture at hand.
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    /// Removes the frames that were added from this sheet (and not replaced since).
    void removeSpriteFramesFromFile(const std::string& plist);

    /// Adds (or replaces) one frame under a name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    /// The frame under a name; null and a log line when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    /// The same without the log line (for callers that try several names).
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    /// Whether a frame is there under a name (asks quietly, without a log line).
    bool hasSpriteFrame(const std::string& name) const { return _frames.count(name) > 0; }
    void removeSpriteFrameByName(const std::string& name);
    /// Drops every frame that only the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;
    std::string sheetKey(const std::string& plist) const;
    void put(const std::string& name, SpriteFrame* frame, const std::string& sheet);
    void erase(const std::string& name);

    std::unordered_map<std::string, SpriteFrame*> _frames;               // retained
    std::unordered_map<std::string, std::string> _frameSheet;            // frame name -> sheet key
    std::unordered_map<std::string, std::set<std::string>> _sheetFrames; // sheet -> names
};

} // namespace engine
