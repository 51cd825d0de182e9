#pragma once
// What plays the sounds behind AudioEngine. The engine has already looked the file up:
// `path` is the name the game gave, `fullPath` the file found for it ("" when there is
// none; a backend then plays nothing and must not fail). Volumes are 0..1.
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void playBackgroundMusic(const std::string& path, const std::string& fullPath,
                                     bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;

    /// Returns the new effect's id (above 0), or 0 when nothing plays.
    virtual unsigned playEffect(const std::string& path, const std::string& fullPath, bool loop,
                                float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void preloadEffect(const std::string& path, const std::string& fullPath) = 0;
    virtual void unloadEffect(const std::string& path, const std::string& fullPath) = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

} // namespace engine
