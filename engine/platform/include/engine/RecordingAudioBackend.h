#pragma once
// An audio backend that plays nothing and keeps the calls, with their arguments and the
// volumes in force at the time, so tests can check what the game asked for. It is also
// what a headless run plays through for hours, so it keeps only the latest kKeptCalls
// calls: a swipe plays an effect, and an unbounded list grew by megabytes a day of play.
//
// Music counts as playing from playBackgroundMusic until it is stopped or paused (or the
// test calls finishBackgroundMusic for a piece played once); music whose file was not
// found never plays. Effect ids count up from 1; an effect whose file was not found is
// recorded and gets an id too, but is not among the playing ones. Nothing here knows how
// long an effect lasts, so one never stopped plays on until kPlayingEffects newer ones
// have started, as a mixer with that many channels would end the oldest.
#include "engine/AudioBackend.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

class RecordingAudioBackend final : public AudioBackend {
public:
    enum class kCall {
        kPlayMusic,
        kStopMusic,
        kPauseMusic,
        kResumeMusic,
        kMusicVolume,
        kPlayEffect,
        kStopEffect,
        kStopAllEffects,
        kPauseAllEffects,
        kResumeAllEffects,
        kPreloadEffect,
        kUnloadEffect,
        kEffectsVolume,
    };
    struct Call {
        kCall kind;
        std::string path;     // as the game named it
        std::string fullPath; // the file found for it, "" when none
        bool loop = false;
        float pitch = 1, pan = 0, gain = 1;
        unsigned id = 0;         // effect id (returned or stopped)
        float volume = 0;        // the volume set, for the volume calls
        float musicVolume = 1;   // in force after the call
        float effectsVolume = 1; // in force after the call
    };

    /// Calls kept: the oldest is dropped when a new one would make more.
    static constexpr size_t kKeptCalls = 4096;
    /// Effects that play at once: the oldest ends when one more starts.
    static constexpr size_t kPlayingEffects = 64;

    /// The latest calls (at most kKeptCalls), oldest first.
    std::vector<Call> calls() const;
    /// The calls of one kind among the latest, in order.
    std::vector<Call> calls(kCall kind) const;
    void clear();
    /// Ids of the effects that are playing (started and not stopped).
    std::vector<unsigned> playingEffects() const;
    /// The music played once has reached its end.
    void finishBackgroundMusic();
    const std::string& currentMusic() const { return _music; }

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

private:
    void record(Call call);

    mutable std::mutex _mutex;
    std::deque<Call> _calls;
    std::set<unsigned> _playing;
    std::string _music;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    float _musicVolume = 1;
    float _effectsVolume = 1;
    unsigned _nextId = 1;
};

} // namespace engine
