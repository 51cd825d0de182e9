#pragma once
// The audio engine: one background-music channel and sound effects with ids.
//
// Sound files are named as the game names them ("bgm_main.mp3") and looked up through
// FileUtils' search paths. A file that cannot be found is a log line, never a failure; the
// call still reaches the backend with an empty full path (SdlMixerAudioBackend then plays
// nothing and answers effect id 0; the recording backend records it). The engine
// keeps the music and effects volumes (clamped to 0..1) and hands them to the backend.
// Main thread only.
//
// The backend is swappable: a RecordingAudioBackend until something else is installed
// (the desktop program installs SdlMixerAudioBackend).
#include "engine/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

class AudioEngine final {
public:
    static AudioEngine* getInstance();

    /// Installs a backend (null: a fresh RecordingAudioBackend) and hands it the current
    /// volumes. Returns the previous one.
    std::shared_ptr<AudioBackend> setBackend(std::shared_ptr<AudioBackend> backend);
    const std::shared_ptr<AudioBackend>& getBackend() const { return _backend; }

    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }

    /// Plays an effect; returns its id (0 when nothing plays). pitch 1 is the recorded
    /// pitch, pan -1 (left) .. 1 (right), gain 0..1 on top of the effects volume.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

private:
    AudioEngine();
    std::string resolve(const std::string& path, const char* what) const;

    std::shared_ptr<AudioBackend> _backend;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

} // namespace engine
