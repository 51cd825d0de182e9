/*
 * Collects reset steps from other layers and runs the whole reset in a fixed order: the director
 * ends, the registered steps run in the order they were added, then the engine's services are
 * cleared. The autorelease pool is drained on both sides of that work.
 */
#include "SingletonReset.h"

#include <engine/AudioEngine.h>
#include <engine/Clock.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/HttpClient.h>
#include <engine/JniHelper.h>
#include <engine/LayoutLoader.h>
#include <engine/PictureDecoder.h>
#include <engine/Ref.h>
#include <engine/SpriteFrameCache.h>
#include <engine/TextureCache.h>
#include <engine/UserDefault.h>

#include <vector>

namespace testing_support {
namespace {

// A static inside the function exists from its first use, so a step can be registered by another
// source file's static initialiser, whatever order those run in.
std::vector<std::function<void()>>& steps() {
    static std::vector<std::function<void()>> registered;
    return registered;
}

} // namespace

void addSingletonReset(std::function<void()> step) {
    steps().push_back(std::move(step));
}

void resetSingletons() {
    engine::Director* director = engine::Director::getInstance();
    director->end();
    director->resume();
    director->startAnimation();
    engine::AutoreleasePool::getInstance()->drain();

    for (auto& step : steps())
        step();

    // Answers still in flight would reach callbacks of a test that has ended.
    engine::HttpClient::destroyInstance();
    engine::JniHelper::unregisterAllStaticMethods();
    engine::UserDefault::destroyInstance();
    engine::LayoutLoader::purgeCache();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::PictureDecoder::destroyInstance();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::FileUtils::getInstance()->purgeCachedEntries();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setBackend(nullptr);
    audio->setBackgroundMusicVolume(1.0f);
    audio->setEffectsVolume(1.0f);
    engine::Clock::getInstance()->reset();
    // Frees what the steps and resets above left in the pool.
    engine::AutoreleasePool::getInstance()->drain();
}

} // namespace testing_support
