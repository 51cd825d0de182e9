#pragma once
// The single gate to the audio engine: applies the player's music and effects switches,
// keeps the current volumes, and fades the music in and out over the running scene's
// scheduler (0.05 every 0.1 s, for 1.5 s).
#include <functional>
#include <string>

namespace engine {
class Scheduler;
}

class SoundManager {
public:
    static SoundManager* getInstance();
    /// Deletes the instance and its fade timers; the next getInstance makes a fresh one
    /// (tests).
    static void destroyInstance();
    virtual ~SoundManager() = default;

    /// Effects off or no name: nothing and 0; otherwise the effect id.
    virtual unsigned playEffect(const std::string& name, bool loop);
    virtual unsigned playEffect(const std::string& name, float gain);

    void setEffectVolume(float volume);
    void setVolumeSE(float volume) { volumeSE = volume; }
    float getVolumeSE() const { return volumeSE; }
    void setBackgroundMusicVolume(float volume);
    float getMusicVolume() const { return musicVolume; }
    /// An effect at the player's effects gain.
    unsigned playSE(const std::string& name);
    void stopEffect(unsigned id);
    void preloadEffect(const std::string& name);
    /// Music off or no name: nothing. Otherwise plays it and remembers it as current.
    void playBackgroundMusic(const std::string& name, bool loop);
    bool isBackgroundMusic() const;
    void stopBackgroundMusic();
    /// Starts the music at startVolume (from the beginning only when that is 0) and ramps
    /// it towards targetVolume.
    void fadeInBackgroundMusic(const std::string& name, bool loop, float startVolume,
                               float targetVolume);
    /// Ramps the music down towards targetVolume, then runs completion; at once when no
    /// music plays or music is switched off.
    void fadeOutBackgroundMusic(std::function<void()> completion, float targetVolume);

    static constexpr const char* kFadeInKey = "fade_in_scheduler";
    static constexpr const char* kFadeOutKey = "fade_out_scheduler";
    static constexpr const char* kFadeEndKey = "offFadeOutScheduler";

private:
    SoundManager() = default;
    bool musicOn() const;
    bool effectsOn() const;
    /// The target the fades run on: the running scene (the incoming one during a
    /// transition), so they end with it.
    void* fadeTarget();
    /// Stops a fade still under way on the target.
    void cancelFades(engine::Scheduler* scheduler, void* target);

    float volumeSE = 0;
    float musicVolume = 0;
    static SoundManager* m_mySingleton;
};
