/*
 * Plays effects and music through the audio engine when the player's settings allow it, and
 * changes the music volume over time with scheduler timers. Both fades work alike: cancel the fade
 * still running on the target, start a repeating step under their own key, and add a one-shot
 * timer under the shared kFadeEndKey that removes the step. Each step reads the engine's volume
 * and writes the new one through setBackgroundMusicVolume, which keeps musicVolume in line with
 * it.
 */
#include "Manager/SoundManager.h"

#include "Data/GameData.h"

#include <engine/AudioEngine.h>
#include <engine/Director.h>
#include <engine/Scene.h>
#include <engine/Scheduler.h>

#include <new>

SoundManager* SoundManager::m_mySingleton = nullptr;

namespace {
// At one step each 0.1 s for 1.5 s a fade makes about 15 steps of 0.05, so it moves the volume by
// about 0.75 at most.
constexpr float kStep = 0.05f;
constexpr float kStepInterval = 0.1f;
constexpr float kFadeDuration = 1.5f;
} // namespace

SoundManager* SoundManager::getInstance() {
    if (!m_mySingleton)
        m_mySingleton = new (std::nothrow) SoundManager();
    return m_mySingleton;
}

void SoundManager::destroyInstance() {
    if (m_mySingleton && engine::Director::hasInstance())
        engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(m_mySingleton);
    delete m_mySingleton;
    m_mySingleton = nullptr;
}

bool SoundManager::musicOn() const {
    GameData* g = GameData::getInstance();
    return g && g->playerSetting.bgm;
}

bool SoundManager::effectsOn() const {
    GameData* g = GameData::getInstance();
    return g && g->playerSetting.se;
}

void* SoundManager::fadeTarget() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // During a fade between scenes the running scene is the transition, which is cleaned up
    // (its timers with it) when it ends: the fade belongs to the incoming scene.
    if (auto* transition = dynamic_cast<engine::TransitionFade*>(scene))
        scene = transition->getInScene();
    return scene ? static_cast<void*>(scene) : static_cast<void*>(this);
}

// The end timer has to go along with the ramp: its key is the same for both fades, and an old one
// would cut the new ramp short or run the old completion.
void SoundManager::cancelFades(engine::Scheduler* scheduler, void* target) {
    // The later fade wins: the earlier one's ramp and its end (with its completion) go.
    scheduler->unschedule(kFadeInKey, target);
    scheduler->unschedule(kFadeOutKey, target);
    scheduler->unschedule(kFadeEndKey, target);
}

void SoundManager::setEffectVolume(float volume) {
    engine::AudioEngine::getInstance()->setEffectsVolume(volume);
}

void SoundManager::setBackgroundMusicVolume(float volume) {
    musicVolume = volume;
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}

unsigned SoundManager::playSE(const std::string& name) {
    if (!effectsOn())
        return 0;
    // volumeSE is a float, so this picks the overload with a gain, not the one with the loop flag.
    return playEffect(name, volumeSE);
}

unsigned SoundManager::playEffect(const std::string& name, bool loop) {
    if (!effectsOn() || name.empty())
        return 0;
    return engine::AudioEngine::getInstance()->playEffect(name, loop, 1.0f, 0.0f, 1.0f);
}

unsigned SoundManager::playEffect(const std::string& name, float gain) {
    if (!effectsOn() || name.empty())
        return 0;
    return engine::AudioEngine::getInstance()->playEffect(name, false, 1.0f, 0.0f, gain);
}

void SoundManager::stopEffect(unsigned id) {
    engine::AudioEngine::getInstance()->stopEffect(id);
}

void SoundManager::preloadEffect(const std::string& name) {
    if (!name.empty())
        engine::AudioEngine::getInstance()->preloadEffect(name);
}

void SoundManager::playBackgroundMusic(const std::string& name, bool loop) {
    if (!musicOn() || name.empty())
        return;
    engine::AudioEngine::getInstance()->playBackgroundMusic(name, loop);
    if (GameData* g = GameData::getInstance())
        g->currentBgm = name;
}

bool SoundManager::isBackgroundMusic() const {
    return engine::AudioEngine::getInstance()->isBackgroundMusicPlaying();
}

void SoundManager::stopBackgroundMusic() {
    if (isBackgroundMusic())
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
}

void SoundManager::fadeInBackgroundMusic(const std::string& name, bool loop, float startVolume,
                                         float targetVolume) {
    // Set before playback starts, so the track does not begin at the old volume.
    setBackgroundMusicVolume(startVolume);
    if (startVolume == 0.0f)
        playBackgroundMusic(name, loop);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    void* target = fadeTarget();
    // A paused target gets paused timers, so the fade does not run ahead of it but waits until the
    // target is resumed.
    const bool paused = scheduler->isTargetPaused(target);
    cancelFades(scheduler, target);
    scheduler->schedule(
        [this, targetVolume](float) {
            const float v = engine::AudioEngine::getInstance()->getBackgroundMusicVolume();
            // The test comes before the step, so the last step can pass the target by less than
            // 0.05: with a target of 0.42, 0.40 becomes 0.45 and stays there.
            if (v < targetVolume)
                setBackgroundMusicVolume(v + kStep);
        },
        target, kStepInterval, paused, kFadeInKey);
    scheduler->scheduleOnce(
        [scheduler, target](float) { scheduler->unschedule(kFadeInKey, target); }, target,
        kFadeDuration, paused, kFadeEndKey);
    if (GameData* g = GameData::getInstance())
        g->currentBgm = name;
}

void SoundManager::fadeOutBackgroundMusic(std::function<void()> completion, float targetVolume) {
    // With nothing to fade, completion runs before this call returns, so a caller must be ready
    // for it at once.
    if (!isBackgroundMusic() || !musicOn()) {
        if (completion)
            completion();
        return;
    }
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    void* target = fadeTarget();
    const bool paused = scheduler->isTargetPaused(target);
    cancelFades(scheduler, target);
    scheduler->schedule(
        [this, targetVolume](float) {
            const float v = engine::AudioEngine::getInstance()->getBackgroundMusicVolume();
            if (v > targetVolume)
                setBackgroundMusicVolume(v - kStep);
        },
        target, kStepInterval, paused, kFadeOutKey);
    scheduler->scheduleOnce(
        [scheduler, target, completion](float) {
            // The ramp is stopped before completion runs, so a completion that starts new music or
            // sets the volume is not followed by another step down.
            scheduler->unschedule(kFadeOutKey, target);
            if (completion)
                completion();
        },
        target, kFadeDuration, paused, kFadeEndKey);
}
