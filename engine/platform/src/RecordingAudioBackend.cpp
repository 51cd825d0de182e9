/*
 * Stands in for an audio output: it plays nothing, but logs the calls it gets and tracks what
 * would be playing. The playback methods update the simulated state and then pass a Call to
 * record(), while calls(), playingEffects() and isBackgroundMusicPlaying() let a caller inspect
 * the outcome. One mutex guards the log and the state, and the queries return copies, so results
 * stay valid while other threads go on calling.
 */
#include "engine/RecordingAudioBackend.h"

namespace engine {

// The caller must hold the mutex. Both volumes are stamped on the entry, which is why the volume
// setters store the new value before recording.
void RecordingAudioBackend::record(Call call) {
    call.musicVolume = _musicVolume;
    call.effectsVolume = _effectsVolume;
    // The log is bounded: once kKeptCalls entries are held, the oldest makes room for the new one.
    if (_calls.size() == kKeptCalls)
        _calls.pop_front();
    _calls.push_back(std::move(call));
}

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::calls() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return {_calls.begin(), _calls.end()};
}

std::vector<RecordingAudioBackend::Call> RecordingAudioBackend::calls(kCall kind) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<Call> out;
    for (const Call& c : _calls)
        if (c.kind == kind)
            out.push_back(c);
    return out;
}

// Empties the log only; music state, playing effects, volumes and the next id carry on.
void RecordingAudioBackend::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _calls.clear();
}

std::vector<unsigned> RecordingAudioBackend::playingEffects() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::vector<unsigned>(_playing.begin(), _playing.end());
}

// Simulates a track reaching its end. It is not a call made to the backend, so nothing is
// recorded.
void RecordingAudioBackend::finishBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    _musicPlaying = false;
}

void RecordingAudioBackend::playBackgroundMusic(const std::string& path,
                                                const std::string& fullPath, bool loop) {
    std::lock_guard<std::mutex> lock(_mutex);
    _music = path;
    // An empty full path counts as a file that was not found: the call is logged, but no music
    // plays. The name is kept anyway, and later stop, pause and resume entries carry it.
    _musicPlaying = !fullPath.empty();
    _musicPaused = false;
    Call c{kCall::kPlayMusic, path, fullPath};
    c.loop = loop;
    record(std::move(c));
}

void RecordingAudioBackend::stopBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    _musicPlaying = false;
    _musicPaused = false;
    record(Call{kCall::kStopMusic, _music, ""});
}

void RecordingAudioBackend::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    _musicPaused = true;
    record(Call{kCall::kPauseMusic, _music, ""});
}

void RecordingAudioBackend::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Lifts the pause only; music that was stopped or has finished does not start again.
    _musicPaused = false;
    record(Call{kCall::kResumeMusic, _music, ""});
}

bool RecordingAudioBackend::isBackgroundMusicPlaying() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _musicPlaying && !_musicPaused;
}

void RecordingAudioBackend::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    _musicVolume = volume;
    Call c{kCall::kMusicVolume, "", ""};
    c.volume = volume;
    record(std::move(c));
}

unsigned RecordingAudioBackend::playEffect(const std::string& path, const std::string& fullPath,
                                           bool loop, float pitch, float pan, float gain) {
    std::lock_guard<std::mutex> lock(_mutex);
    // An id is used up even when the full path is empty, but such an effect never appears among
    // the playing ones.
    unsigned id = _nextId++;
    if (!fullPath.empty()) {
        // Effects do not end by themselves here, so without a cap those never stopped would pile
        // up.
        if (_playing.size() == kPlayingEffects)
            _playing.erase(_playing.begin()); // ids count up: the first is the oldest
        _playing.insert(id);
    }
    Call c{kCall::kPlayEffect, path, fullPath};
    c.loop = loop;
    c.pitch = pitch;
    c.pan = pan;
    c.gain = gain;
    c.id = id;
    record(std::move(c));
    return id;
}

void RecordingAudioBackend::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(_mutex);
    // An unknown or already stopped id changes nothing here, yet the call is still recorded.
    _playing.erase(id);
    Call c{kCall::kStopEffect, "", ""};
    c.id = id;
    record(std::move(c));
}

void RecordingAudioBackend::stopAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    _playing.clear();
    record(Call{kCall::kStopAllEffects, "", ""});
}

void RecordingAudioBackend::pauseAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Only logged: paused effects stay in playingEffects().
    record(Call{kCall::kPauseAllEffects, "", ""});
}

void RecordingAudioBackend::resumeAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    record(Call{kCall::kResumeAllEffects, "", ""});
}

void RecordingAudioBackend::preloadEffect(const std::string& path, const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(_mutex);
    record(Call{kCall::kPreloadEffect, path, fullPath});
}

void RecordingAudioBackend::unloadEffect(const std::string& path, const std::string& fullPath) {
    std::lock_guard<std::mutex> lock(_mutex);
    record(Call{kCall::kUnloadEffect, path, fullPath});
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(_mutex);
    _effectsVolume = volume;
    Call c{kCall::kEffectsVolume, "", ""};
    c.volume = volume;
    record(std::move(c));
}

} // namespace engine
