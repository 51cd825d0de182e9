/*
 * Keeps textures by key and owns one reference to each, taken over from the `new` that made it.
 * Textures from files are stored under their resolved full path, those from an Image under the
 * caller's key, and findKey accepts either form. The pointers handed out carry no reference of
 * their own, so a caller that keeps one past a removal must retain it.
 */
#include "engine/TextureCache.h"

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

#include <vector>

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = new TextureCache();
    return instance;
}

std::string TextureCache::findKey(const std::string& key) const {
    // The exact key goes first, since an Image's key need not name a file. An empty result can
    // mean "not found" because neither addImage stores an empty key.
    if (_textures.count(key))
        return key;
    std::string full = FileUtils::getInstance()->fullPathForFilename(key);
    if (!full.empty() && _textures.count(full))
        return full;
    return std::string();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        logError("TextureCache: no file name");
        return nullptr;
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        logError("TextureCache: picture %s not found", path.c_str());
        return nullptr;
    }
    if (auto it = _textures.find(full); it != _textures.end())
        return it->second;
    auto* texture = new Texture2D();
    if (!texture->initWithFile(full)) {
        texture->release();
        return nullptr;
    }
    _textures.emplace(full, texture);
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture2D*)> done) {
    // Loads at most the header here; a null texture still goes through the answer below.
    RefPtr<Texture2D> texture(addImage(path));
    // Held by the answer: a texture dropped from the cache meanwhile still answers.
    auto answer = [texture, done = std::move(done)] {
        Texture2D* t = texture.get();
        // getPixels collects the background job, or decodes on the spot if none ran; empty pixels
        // turn into a null answer.
        const bool ok = t && !t->getPixels().empty();
        if (done)
            done(ok ? t : nullptr);
    };
    MainThreadQueue* mainThread = MainThreadQueue::getCurrent();
    // With no queue to post to, `done` runs before this function returns.
    if (!mainThread) {
        answer();
        return;
    }
    // Passed as a copy, because the fallback below still needs `answer` when this returns false.
    if (texture && texture->decodeInBackground(answer))
        return;
    // Nothing to decode (no texture, pixels in, undecodable): the answer comes all the same.
    mainThread->performFunctionInMainThread(std::move(answer));
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (key.empty()) {
        logError("TextureCache: an image needs a key");
        return nullptr;
    }
    // A known key gets the new picture in the same object, so holders of the pointer see it too.
    // If the image is refused, null is returned but the entry keeps its old picture.
    if (auto it = _textures.find(key); it != _textures.end())
        return it->second->initWithImage(image) ? it->second : nullptr;
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    std::string found = findKey(key);
    return found.empty() ? nullptr : _textures.at(found);
}

bool TextureCache::removeTextureForKey(const std::string& key) {
    std::string found = findKey(key);
    if (found.empty())
        return false;
    Texture2D* texture = _textures.at(found);
    _textures.erase(found);
    texture->release();
    return true;
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        // Compares addresses only, so a null or unknown pointer is never dereferenced and changes
        // nothing.
        if (it->second == texture) {
            _textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture2D*> unused;
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference: nobody else holds the texture.
        if (it->second->getReferenceCount() == 1) {
            unused.push_back(it->second);
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
    // Released after the walk, so that nothing a release sets off can disturb the iteration.
    for (Texture2D* t : unused)
        t->release();
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, Texture2D*> all;
    // The map is already empty when the first texture is released.
    all.swap(_textures);
    for (auto& kv : all)
        kv.second->release();
}

} // namespace engine
