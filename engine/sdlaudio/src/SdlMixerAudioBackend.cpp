/*
 * Plays one music track and overlapping effects through SDL2_mixer. Loading tries the mixer first,
 * unless the file's extension rules it out, and falls back to decode, which has AudioDecoder make
 * a WAV file in memory. Effects become chunks cached by full path and are started on mixer
 * channels; two maps keyed by channel hold the id and gain last started there, and calls that take
 * an id find their channel through them. Whether something still sounds is asked of the mixer, so
 * map entries can outlast a finished effect.
 */
#include "engine/SdlMixerAudioBackend.h"

#include "engine/AudioDecoder.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// Owns one mixer chunk. Copying is deleted because two owners would free it twice.
struct SdlMixerAudioBackend::Chunk {
    explicit Chunk(Mix_Chunk* c) : chunk(c) {}
    ~Chunk() {
        if (chunk)
            Mix_FreeChunk(chunk);
    }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;
    Mix_Chunk* chunk;
};

struct SdlMixerAudioBackend::Music {
    Music(Mix_Music* m, std::shared_ptr<const std::string> memory)
        : music(m), wav(std::move(memory)) {}
    // The body runs before the members are destroyed, so the music is freed while wav still holds
    // the bytes it reads.
    ~Music() {
        if (music)
            Mix_FreeMusic(music);
    }
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    Mix_Music* music;
    // A decoded file the music streams from; it must outlive the music.
    std::shared_ptr<const std::string> wav;
};

namespace {

// Maps 0..1 to the mixer's 0..128 and clamps the rest: 0.5 gives 64, 1.5 gives 128.
int mixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 128));
}

} // namespace

SdlMixerAudioBackend::SdlMixerAudioBackend() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logError("SdlMixerAudioBackend: no audio (%s); sounds are not played", SDL_GetError());
        return;
    }
    // Kept apart from _open: if the device fails to open below, the destructor must still shut the
    // subsystem down.
    _subsystemStarted = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logError("SdlMixerAudioBackend: cannot open the audio device (%s); sounds are not "
                 "played",
                 Mix_GetError());
        return;
    }
    // Up to 32 effects sound at once; with no channel free, playEffect logs the failure and
    // returns 0.
    Mix_AllocateChannels(32);
    _open = true;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
    if (_open) {
        // Nothing may still be playing a chunk or the music when it is freed.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    // Freed by hand while the mixer is still open. Left to the members' own destruction, this
    // would happen after Mix_CloseAudio and Mix_Quit.
    _chunks.clear();
    _music.reset();
    if (_open)
        Mix_CloseAudio();
    if (_subsystemStarted) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::shared_ptr<const std::string> SdlMixerAudioBackend::decode(const std::string& fullPath,
                                                                bool keep, std::string& error) {
    for (const auto& kept : _decoded)
        if (kept.first == fullPath)
            return kept.second;
    // The device may run at another rate than the constructor asked for, so the actual one is
    // queried and the file resampled to it just once. The 44100 Hz stereo values serve when the
    // query fails.
    int rate = 44100, channels = 2;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || channels < 1)
        rate = 44100, channels = 2;
    AudioDecoder::Pcm pcm;
    if (!AudioDecoder::decodeFile(fullPath, rate, std::min(channels, 2), pcm, error))
        return nullptr;
    auto wav = std::make_shared<const std::string>(AudioDecoder::toWav(pcm));
    log("SdlMixerAudioBackend: decoded %s (%.1f s)", fullPath.c_str(), pcm.seconds());
    if (!keep)
        return wav;
    // The music played last is kept decoded: a fever theme that comes back plays at once.
    _decoded.insert(_decoded.begin(), {fullPath, wav});
    // Drops the file decoded longest ago. Music still streaming from it is not affected, since its
    // Music shares ownership of the bytes.
    if (_decoded.size() > kDecodedKept)
        _decoded.pop_back();
    return wav;
}

void SdlMixerAudioBackend::playBackgroundMusic(const std::string& path, const std::string& fullPath,
                                               bool loop) {
    if (!_open || fullPath.empty())
        return;
    Mix_HaltMusic();
    // The old music goes before the new file is loaded, so a failed load leaves silence rather
    // than the previous track.
    _music.reset();
    Mix_Music* m = nullptr;
    std::shared_ptr<const std::string> wav;
    std::string error;
    if (!AudioDecoder::needsDecoder(fullPath)) {
        m = Mix_LoadMUS(fullPath.c_str());
        if (!m)
            error = Mix_GetError();
    }
    if (!m) {
        // What SDL2_mixer does not read is decoded by FFmpeg and streamed from memory.
        std::string why;
        wav = decode(fullPath, true, why);
        // SDL_RWFromConstMem does not copy, so the music reads from wav for as long as it plays;
        // the 1 makes the mixer free the SDL_RWops itself.
        if (wav)
            m = Mix_LoadMUS_RW(SDL_RWFromConstMem(wav->data(), static_cast<int>(wav->size())), 1);
        if (!m)
            error = error.empty() ? (wav ? std::string(Mix_GetError()) : why)
                                  : error + "; " + (wav ? std::string(Mix_GetError()) : why);
    }
    if (!m) {
        logError("SdlMixerAudioBackend: cannot play %s: %s", path.c_str(), error.c_str());
        return;
    }
    // Music takes over both m and the bytes behind it; m stays valid below as a borrowed pointer.
    _music = std::make_unique<Music>(m, std::move(wav));
    Mix_VolumeMusic(mixVolume(_musicVolume));
    // Here the count is the number of plays, so 1 plays once and -1 repeats without end. For
    // effects the count is of extra repeats, so there 0 plays once.
    if (Mix_PlayMusic(m, loop ? -1 : 1) != 0)
        logError("SdlMixerAudioBackend: cannot play %s: %s", path.c_str(), Mix_GetError());
}

void SdlMixerAudioBackend::stopBackgroundMusic() {
    if (_open)
        Mix_HaltMusic();
}

void SdlMixerAudioBackend::pauseBackgroundMusic() {
    if (_open)
        Mix_PauseMusic();
}

void SdlMixerAudioBackend::resumeBackgroundMusic() {
    if (_open)
        Mix_ResumeMusic();
}

bool SdlMixerAudioBackend::isBackgroundMusicPlaying() const {
    // The mixer counts paused music as playing, hence the second test.
    return _open && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void SdlMixerAudioBackend::setBackgroundMusicVolume(float volume) {
    _musicVolume = volume;
    if (_open)
        Mix_VolumeMusic(mixVolume(volume));
}

// Returns a pointer owned by _chunks, valid until unloadEffect or the destructor; adding other
// files does not move the chunk. A failure is not remembered, so the next call tries the file
// again.
SdlMixerAudioBackend::Chunk* SdlMixerAudioBackend::loadChunk(const std::string& fullPath) {
    auto it = _chunks.find(fullPath);
    if (it != _chunks.end())
        return it->second.get();
    Mix_Chunk* c = nullptr;
    std::string error;
    if (!AudioDecoder::needsDecoder(fullPath)) {
        c = Mix_LoadWAV(fullPath.c_str());
        if (!c)
            error = Mix_GetError();
    }
    if (!c) {
        // The chunk copies the samples, so the decoded file is not kept.
        std::string why;
        if (auto wav = decode(fullPath, false, why)) {
            c = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav->data(), static_cast<int>(wav->size())), 1);
            if (!c)
                why = Mix_GetError();
        }
        if (!c)
            error = error.empty() ? why : error + "; " + why;
    }
    if (!c) {
        logError("SdlMixerAudioBackend: cannot load %s: %s", fullPath.c_str(), error.c_str());
        return nullptr;
    }
    return _chunks.emplace(fullPath, std::make_unique<Chunk>(c)).first->second.get();
}

unsigned SdlMixerAudioBackend::playEffect(const std::string& path, const std::string& fullPath,
                                          bool loop, float pitch, float pan, float gain) {
    if (!_open || fullPath.empty())
        return 0;
    Chunk* chunk = loadChunk(fullPath);
    if (!chunk)
        return 0;
    int channel = Mix_PlayChannel(-1, chunk->chunk, loop ? -1 : 0);
    if (channel < 0) {
        logError("SdlMixerAudioBackend: cannot play %s: %s", path.c_str(), Mix_GetError());
        return 0;
    }
    // The clamp applies to the product, so a gain above 1 can offset a low volume: 2 * 0.25 = 0.5
    // gives 64.
    Mix_Volume(channel, mixVolume(gain * _effectsVolume));
    // Equal-power panning; pan 0 leaves both sides at full level.
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Only the side away from the pan is lowered: pan 0.5 gives left 128 and right 255, pan -1
    // gives left 255 and right 0.
    Uint8 left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f - p)));
    Uint8 right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    unsigned id = _nextId++;
    // After the counter wraps, 0 is skipped because it is the result for an effect that did not
    // start.
    if (_nextId == 0)
        _nextId = 1;
    _channelIds[channel] = id;
    _channelGains[channel] = gain;
    return id;
}

// Returns -1 for an id no longer recorded. Callers must test for it before using the mixer, where
// channel -1 means every channel.
int SdlMixerAudioBackend::channelOf(unsigned id) const {
    for (const auto& kv : _channelIds)
        if (kv.second == id)
            return kv.first;
    return -1;
}

// An entry stays after its effect has ended, so a recorded id is not enough and the mixer is asked
// too.
bool SdlMixerAudioBackend::isEffectPlaying(unsigned id) const {
    int channel = channelOf(id);
    return _open && channel >= 0 && Mix_Playing(channel);
}

void SdlMixerAudioBackend::stopEffect(unsigned id) {
    int channel = channelOf(id);
    // The channel may have finished and been reused by a later effect; only the effect
    // that still owns it is stopped.
    if (!_open || channel < 0)
        return;
    Mix_HaltChannel(channel);
    _channelIds.erase(channel);
    _channelGains.erase(channel);
}

void SdlMixerAudioBackend::stopAllEffects() {
    if (_open)
        Mix_HaltChannel(-1);
    _channelIds.clear();
    _channelGains.clear();
}

void SdlMixerAudioBackend::pauseAllEffects() {
    if (_open)
        Mix_Pause(-1);
}

void SdlMixerAudioBackend::resumeAllEffects() {
    if (_open)
        Mix_Resume(-1);
}

void SdlMixerAudioBackend::preloadEffect(const std::string& path, const std::string& fullPath) {
    if (_open && !fullPath.empty())
        loadChunk(fullPath);
}

void SdlMixerAudioBackend::unloadEffect(const std::string& path, const std::string& fullPath) {
    auto it = _chunks.find(fullPath);
    if (it == _chunks.end())
        return;
    // Halt the channels still playing this chunk before it is freed.
    for (auto ch = _channelIds.begin(); ch != _channelIds.end();) {
        // Mix_GetChunk gives the chunk last played on a channel, finished or not, so stale entries
        // for this chunk are dropped as well.
        if (_open && Mix_GetChunk(ch->first) == it->second->chunk) {
            Mix_HaltChannel(ch->first);
            _channelGains.erase(ch->first);
            ch = _channelIds.erase(ch);
        } else {
            ++ch;
        }
    }
    _chunks.erase(it);
}

void SdlMixerAudioBackend::setEffectsVolume(float volume) {
    _effectsVolume = volume;
    if (!_open)
        return;
    // Starts from each effect's own gain, so repeated changes do not add up. A finished channel
    // may be set too, which does no harm, as playEffect sets the volume on each start.
    for (const auto& kv : _channelGains)
        Mix_Volume(kv.first, mixVolume(kv.second * volume));
}

} // namespace engine
