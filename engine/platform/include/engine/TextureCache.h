#pragma once
// The textures in use, by key: a file's full path, or the key an image was added under.
// The cache holds one reference to each texture; a texture nobody else holds (reference
// count 1) is unused and goes with removeUnusedTextures. Main thread only.
#include "engine/Texture2D.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class Image;

class TextureCache final {
public:
    static TextureCache* getInstance();

    /// The texture of a picture file found through FileUtils (kept under its full path);
    /// null and a log line when there is no such file or it is not a PNG / JPEG.
    Texture2D* addImage(const std::string& path);
    /// addImage, with the picture's pixels decoded on the picture decoder's worker thread;
    /// `done` runs on the main thread at a later frame with the texture once its pixels
    /// are in, or with null when there is no such file or it cannot be decoded (logged).
    /// A picture asked for again while on its way is decoded once; one already decoded
    /// answers at the next frame. Without a main-thread queue (no director) the picture is
    /// decoded at once and `done` runs before this returns.
    void addImageAsync(const std::string& path, std::function<void(Texture2D*)> done);
    /// A texture made from an image, kept under `key`. A texture already under that key
    /// takes the new picture (pointers to it stay valid).
    Texture2D* addImage(Image* image, const std::string& key);
    /// The texture under a key or under the full path the key resolves to; null if none.
    Texture2D* getTextureForKey(const std::string& key) const;

    bool removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    /// Drops every texture that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache() = default;
    std::string findKey(const std::string& key) const;

    std::unordered_map<std::string, Texture2D*> _textures; // retained
};

} // namespace engine
