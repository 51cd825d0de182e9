// Sound: the player's switches gate every sound, and music fades step 0.05 every 0.1 s
// for 1.5 s on the running scene's scheduler.
#include "Manager/SoundManager.h"
#include "Data/GameData.h"

#include "HeadlessFixture.h"

#include <engine/AudioEngine.h>
#include <engine/FileUtils.h>
#include <engine/RecordingAudioBackend.h>

#include <memory>

namespace {

using Call = engine::RecordingAudioBackend::kCall;

// Each test gets a new recording backend behind the shared SoundManager. What was started is read
// from the backend's call list, how loud it is from AudioEngine, and fades are moved on by
// advance, so their steps can be counted.
class SoundManagerTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // Installed before a test makes its first sound call, because backend->calls reports just
        // the calls that reach this object.
        engine::AudioEngine::getInstance()->setBackend(backend);
        // Stand-in sound files, so the tests do not depend on the asset package.
        for (const char* name : {"bgm_main.mp3", "se_tap.mp3", "se_item_a.mp3"})
            tempDir().write(std::string("sound/") + name, "ID3");
        engine::FileUtils::getInstance()->addSearchPath(tempDir().path() + "sound", true);
        game = GameData::getInstance();
        game->playerSetting.id = 1;
        // Both switches start on, so a test turns off just the one it checks. They live in the
        // shared GameData instance, so setting them here also undoes what an earlier test changed.
        game->playerSetting.bgm = true;
        game->playerSetting.se = true;
    }
    std::shared_ptr<engine::RecordingAudioBackend> backend =
        std::make_shared<engine::RecordingAudioBackend>();
    SoundManager* sound = SoundManager::getInstance();
    GameData* game = nullptr;
};

} // namespace

// The second argument picks the overload: true is the loop flag, 0.5f the gain. An id of 0 stands
// for no sound, and the empty call list shows that nothing reached the backend either.
TEST_F(SoundManagerTest, EffectsSwitchedOffPlayNothing) {
    game->playerSetting.se = false;
    EXPECT_EQ(sound->playSE("se_tap.mp3"), 0u);
    EXPECT_EQ(sound->playEffect("se_tap.mp3", true), 0u);
    EXPECT_EQ(sound->playEffect("se_tap.mp3", 0.5f), 0u);
    EXPECT_TRUE(backend->calls(Call::kPlayEffect).empty());
}

TEST_F(SoundManagerTest, EffectsPlayWithTheirGain) {
    // playSE applies this volume and the loop-flag overload does not: the first recorded gain is
    // 0.4, the second 1.0.
    sound->setVolumeSE(0.4f);
    EXPECT_NE(sound->playSE("se_tap.mp3"), 0u);
    EXPECT_NE(sound->playEffect("se_item_a.mp3", true), 0u);
    // An empty name gives id 0 and records no call, so three attempts leave two plays below.
    EXPECT_EQ(sound->playEffect("", true), 0u);
    auto plays = backend->calls(Call::kPlayEffect);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FLOAT_EQ(plays[0].gain, 0.4f);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[1].gain, 1.0f);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.0f);
    EXPECT_FLOAT_EQ(plays[1].pan, 0.0f);
}

TEST_F(SoundManagerTest, MusicSwitchedOffStartsNothing) {
    game->playerSetting.bgm = false;
    sound->playBackgroundMusic("bgm_main.mp3", true);
    EXPECT_TRUE(backend->calls(Call::kPlayMusic).empty());
    EXPECT_EQ(game->currentBgm, "");
}

// At one step per 0.1 s the 1.5 s allow 15 steps, and 15 x 0.05 = 0.75. The fade therefore ends
// below the requested 1.0 and must still remove its timer.
TEST_F(SoundManagerTest, AFadeInFromSilenceStopsAtThreeQuarters) {
    sound->fadeInBackgroundMusic("bgm_main.mp3", true, 0.0f, 1.0f);
    EXPECT_EQ(game->currentBgm, "bgm_main.mp3");
    ASSERT_EQ(backend->calls(Call::kPlayMusic).size(), 1u);
    // Ten steps: 10 x 0.05 = 0.5.
    advance(1.0);
    EXPECT_NEAR(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f, 1e-4);
    advance(4.0);
    EXPECT_NEAR(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.75f, 1e-4);
    EXPECT_NEAR(sound->getMusicVolume(), 0.75f, 1e-4);
    EXPECT_FALSE(director()->getScheduler()->isScheduled(SoundManager::kFadeInKey, scene()));
}

// With a start volume above 0 no play call is made; just the volume moves. From 0.3 to 0.5 takes
// four steps, and the time left over must not push it past the target.
TEST_F(SoundManagerTest, AFadeInFromAVolumeRampsTheMusicAlreadyPlaying) {
    sound->fadeInBackgroundMusic("bgm_main.mp3", true, 0.3f, 0.5f);
    EXPECT_TRUE(backend->calls(Call::kPlayMusic).empty());
    advance(2.0);
    EXPECT_NEAR(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f, 1e-4);
}

// From 1.0, the 15 steps take off 0.75 and leave 0.25, so the completion comes when the steps are
// used up, not when the target is reached. It is still pending at 1.0 s and has run at 1.6 s.
TEST_F(SoundManagerTest, AFadeOutRunsItsCompletionAfterTheFade) {
    sound->playBackgroundMusic("bgm_main.mp3", true);
    sound->setBackgroundMusicVolume(1.0f);
    int done = 0;
    sound->fadeOutBackgroundMusic([&done] { ++done; }, 0.0f);
    advance(1.0);
    EXPECT_EQ(done, 0);
    advance(0.6);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.25f, 1e-4);
    advance(2.0);
    EXPECT_EQ(done, 1);
}

// With no track started there is nothing to fade, so the completion runs inside the call itself.
// Callers must be ready for that before the call returns.
TEST_F(SoundManagerTest, AFadeOutWithoutMusicCompletesAtOnce) {
    int done = 0;
    sound->fadeOutBackgroundMusic([&done] { ++done; }, 0.0f);
    EXPECT_EQ(done, 1);
    sound->fadeOutBackgroundMusic(nullptr, 0.0f); // no completion: nothing to run
}

TEST_F(SoundManagerTest, AFadeEndsWithItsScene) {
    sound->fadeInBackgroundMusic("bgm_main.mp3", true, 0.0f, 1.0f);
    advance(0.5);
    // Read back rather than assumed: one more step after the scene change would raise the volume
    // by 0.05 and fail the comparison.
    const float reached = engine::AudioEngine::getInstance()->getBackgroundMusicVolume();
    runScene(engine::Scene::create());
    advance(2.0);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), reached);
}

namespace {

// A scene that starts its music the way the game's scenes do: in onEnter, which a fade
// between scenes calls while the transition is the running scene.
class MusicScene final : public engine::Scene {
public:
    // The callback is stored before the scene is handed out, so it is in place when onEnter runs.
    // The result is autoreleased, so callers do not delete it.
    static MusicScene* create(std::function<void()> onEnterMusic) {
        auto* s = new MusicScene();
        s->_music = std::move(onEnterMusic);
        s->init();
        s->autorelease();
        return s;
    }
    void onEnter() override {
        engine::Scene::onEnter();
        if (_music)
            _music();
    }

private:
    std::function<void()> _music;
};

float musicVolume() {
    return engine::AudioEngine::getInstance()->getBackgroundMusicVolume();
}

} // namespace

// A fade tied to the transition would stop with it, as AFadeEndsWithItsScene shows for a replaced
// scene. Here it must carry on to 0.5, with transitions both shorter and longer than the 1.0 s its
// ten steps take.
TEST_F(SoundManagerTest, FadesStartedByASceneEnteredThroughAFadeOutliveTheTransition) {
    struct Case {
        const char* what;
        float transition;
        bool fadeOutFirst; // as the scene base does: out to silence, then in
    };
    const Case cases[] = {
        {"fade in, short transition", 0.3f, false},
        {"fade in, transition longer than the fade", 2.0f, false},
        {"fade out then in", 0.5f, true},
    };
    for (const auto& c : cases) {
        backend->clear();
        sound->stopBackgroundMusic();
        // The previous case ends at 0.5, the very value expected again. Starting from 0.8 keeps a
        // fade that never ran from passing.
        sound->setBackgroundMusicVolume(0.8f);
        // Music has to be playing, or the fade-out would complete at once instead of taking its
        // steps.
        sound->playBackgroundMusic("bgm_main.mp3", true);
        int completions = 0;
        auto* next = MusicScene::create([&] {
            if (c.fadeOutFirst)
                sound->fadeOutBackgroundMusic(
                    [&] {
                        ++completions;
                        // Started from inside the completion, so the end of the fade-out must not
                        // cancel the fade-in that has just begun.
                        sound->fadeInBackgroundMusic("se_tap.mp3", true, 0.0f, 0.5f);
                    },
                    0.0f);
            else
                sound->fadeInBackgroundMusic("bgm_main.mp3", true, 0.0f, 0.5f);
        });
        director()->replaceScene(engine::TransitionFade::create(c.transition, next));
        advance(c.transition + 5.0);
        // Fatal on failure, because next serves as the scheduler target below and must be the live
        // scene.
        ASSERT_EQ(director()->getRunningScene(), next) << c.what;
        EXPECT_NEAR(musicVolume(), 0.5f, 1e-4) << c.what;
        EXPECT_EQ(completions, c.fadeOutFirst ? 1 : 0) << c.what;
        EXPECT_FALSE(director()->getScheduler()->isScheduled(SoundManager::kFadeInKey, next))
            << c.what;
        EXPECT_FALSE(director()->getScheduler()->isScheduled(SoundManager::kFadeOutKey, next))
            << c.what;
    }
}

TEST_F(SoundManagerTest, AFadeInDuringAFadeOutWinsAndTheMusicComesBack) {
    sound->playBackgroundMusic("bgm_main.mp3", true);
    sound->setBackgroundMusicVolume(1.0f);
    int done = 0;
    sound->fadeOutBackgroundMusic([&done] { ++done; }, 0.0f);
    // Five steps bring the volume to 0.75, well before the fade-out would complete.
    advance(0.5);
    EXPECT_LT(musicVolume(), 1.0f);
    sound->fadeInBackgroundMusic("bgm_main.mp3", true, 0.3f, 0.6f);
    advance(5.0);
    EXPECT_NEAR(musicVolume(), 0.6f, 1e-4);
    EXPECT_EQ(done, 0); // the fade-out was cut short: its completion is dropped with it
    auto* scheduler = director()->getScheduler();
    EXPECT_FALSE(scheduler->isScheduled(SoundManager::kFadeOutKey, scene()));
    EXPECT_FALSE(scheduler->isScheduled(SoundManager::kFadeInKey, scene()));
    EXPECT_FALSE(scheduler->isScheduled(SoundManager::kFadeEndKey, scene()));

    // And the other way round: a fade-out started during a fade-in ends as a fade-out.
    sound->fadeInBackgroundMusic("bgm_main.mp3", true, 0.0f, 1.0f);
    advance(0.5);
    sound->fadeOutBackgroundMusic([&done] { ++done; }, 0.0f);
    advance(5.0);
    // The counter is shared with the first fade-out, so 1 means that just this completion ran. The
    // volume was at 0.25, five steps from 0, and the remaining steps must not go below that.
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(musicVolume(), 0.0f, 1e-4);
}
