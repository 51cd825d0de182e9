/*
 * Passes the game's sound requests on to a replaceable backend, after turning file names into full
 * paths and forcing numbers into range. A file that is not found is logged but still reaches the
 * backend, with an empty full path. Both volumes are also kept here, so they outlive a change of
 * backend. There is a backend from construction on, so calls forward to it without a null check.
 */
#include "engine/AudioEngine.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RecordingAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Limits a volume to 0..1: 1.7 gives 1, -0.2 gives 0, and NaN gives 0.
float clampVolume(float v) {
    if (std::isnan(v))
        return 0;
    return std::min(1.0f, std::max(0.0f, v));
}

} // namespace

// Never deleted, so it stays usable while static objects are destroyed at exit.
AudioEngine* AudioEngine::getInstance() {
    static AudioEngine* instance = new AudioEngine();
    return instance;
}

AudioEngine::AudioEngine() : _backend(std::make_shared<RecordingAudioBackend>()) {}

std::shared_ptr<AudioBackend> AudioEngine::setBackend(std::shared_ptr<AudioBackend> backend) {
    if (!backend)
        backend = std::make_shared<RecordingAudioBackend>();
    std::shared_ptr<AudioBackend> previous = std::move(_backend);
    // The outgoing backend is silenced before it is handed back; its music is not restarted on the
    // new one.
    if (previous) {
        previous->stopAllEffects();
        previous->stopBackgroundMusic();
    }
    _backend = std::move(backend);
    _backend->setBackgroundMusicVolume(_musicVolume);
    _backend->setEffectsVolume(_effectsVolume);
    return previous;
}

// `what` only words the log line; an empty result means there is no file.
std::string AudioEngine::resolve(const std::string& path, const char* what) const {
    if (path.empty()) {
        logError("AudioEngine: %s without a file name", what);
        return std::string();
    }
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty())
        logError("AudioEngine: sound file %s not found (%s)", path.c_str(), what);
    return full;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    _backend->playBackgroundMusic(path, resolve(path, "background music"), loop);
}

void AudioEngine::stopBackgroundMusic() {
    _backend->stopBackgroundMusic();
}
void AudioEngine::pauseBackgroundMusic() {
    _backend->pauseBackgroundMusic();
}
void AudioEngine::resumeBackgroundMusic() {
    _backend->resumeBackgroundMusic();
}
bool AudioEngine::isBackgroundMusicPlaying() const {
    return _backend->isBackgroundMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    _backend->setBackgroundMusicVolume(_musicVolume);
}

unsigned AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                 float gain) {
    // Tested before the clamp, which would turn NaN into -1 because comparisons with NaN are
    // false.
    if (std::isnan(pan))
        pan = 0;
    if (std::isnan(pitch) || pitch <= 0)
        pitch = 1;
    pan = std::min(1.0f, std::max(-1.0f, pan));
    return _backend->playEffect(path, resolve(path, "effect"), loop, pitch, pan, clampVolume(gain));
}

void AudioEngine::stopEffect(unsigned id) {
    // Id 0 stands for no effect and is ignored.
    if (id != 0)
        _backend->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    _backend->stopAllEffects();
}
void AudioEngine::pauseAllEffects() {
    _backend->pauseAllEffects();
}
void AudioEngine::resumeAllEffects() {
    _backend->resumeAllEffects();
}

void AudioEngine::preloadEffect(const std::string& path) {
    _backend->preloadEffect(path, resolve(path, "preload"));
}

void AudioEngine::unloadEffect(const std::string& path) {
    // Looks the path up directly instead of through resolve, so unloading a missing file logs
    // nothing here.
    _backend->unloadEffect(path, FileUtils::getInstance()->fullPathForFilename(path));
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    _backend->setEffectsVolume(_effectsVolume);
}

} // namespace engine
