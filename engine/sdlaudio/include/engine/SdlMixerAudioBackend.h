#pragma once
// The desktop sound: SDL2_mixer behind AudioEngine.
//
// Opening the audio device may fail (no sound card, no driver): the backend then logs it
// once and plays nothing, and every call still works. With SDL_AUDIODRIVER=dummy it opens
// a device that discards the sound. Effects are loaded once per file and kept until
// unloaded or the backend dies; music is streamed. Pitch is not supported by SDL2_mixer
// and is ignored. Files SDL2_mixer cannot decode (AAC in ".m4a") are decoded to PCM by
// FFmpeg (AudioDecoder) when they are loaded and handed to the mixer from memory; the
// music played last stays decoded, so playing it again costs no decoding. Main thread
// only.
#include "engine/AudioBackend.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class SdlMixerAudioBackend final : public AudioBackend {
public:
    SdlMixerAudioBackend();
    ~SdlMixerAudioBackend() override;
    SdlMixerAudioBackend(const SdlMixerAudioBackend&) = delete;
    SdlMixerAudioBackend& operator=(const SdlMixerAudioBackend&) = delete;

    /// Whether the audio device opened.
    bool isOpen() const { return _open; }

    void playBackgroundMusic(const std::string& path, const std::string& fullPath,
                             bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    unsigned playEffect(const std::string& path, const std::string& fullPath, bool loop,
                        float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& path, const std::string& fullPath) override;
    void unloadEffect(const std::string& path, const std::string& fullPath) override;
    void setEffectsVolume(float volume) override;

    /// Whether the effect with this id is still sounding.
    bool isEffectPlaying(unsigned id) const;

private:
    struct Chunk;
    struct Music;
    Chunk* loadChunk(const std::string& fullPath);
    /// The file decoded by FFmpeg as a WAV file in memory at the device's rate, or null
    /// with the reason. `keep` keeps it among the last kDecodedKept files decoded.
    std::shared_ptr<const std::string> decode(const std::string& fullPath, bool keep,
                                              std::string& error);
    static constexpr size_t kDecodedKept = 2;
    int channelOf(unsigned id) const;

    bool _open = false;
    bool _subsystemStarted = false;
    std::unordered_map<std::string, std::unique_ptr<Chunk>> _chunks; // by full path
    std::unique_ptr<Music> _music;
    std::vector<std::pair<std::string, std::shared_ptr<const std::string>>>
        _decoded;                        // newest first
    std::map<int, unsigned> _channelIds; // channel -> id of the effect started on it
    std::map<int, float> _channelGains;  // channel -> the effect's own gain
    float _musicVolume = 1;
    float _effectsVolume = 1;
    unsigned _nextId = 1;
};

} // namespace engine
