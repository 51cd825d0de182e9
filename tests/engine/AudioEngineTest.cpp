// The audio engine with the recording backend: calls arrive with their arguments and the
// volumes in force, files are looked up through the search paths, a missing file is a
// log line only.
#include <engine/AudioEngine.h>
#include <engine/FileUtils.h>
#include <engine/RecordingAudioBackend.h>

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioEngine;
using engine::RecordingAudioBackend;
using kCall = RecordingAudioBackend::kCall;

// The engine is a singleton that outlives each test, so the fixture installs a fresh recorder and
// sets the volumes again before every test.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(_dir.path());
        fu->setSearchPaths({"material/sound/bgm", "material/sound/se"});
        // The recorder does not decode anything, so a file that merely exists under the search
        // path is enough.
        _dir.write("material/sound/bgm/bgm_main.mp3", "ID3");
        _dir.write("material/sound/se/se_tap.mp3", "ID3");
        _audio = AudioEngine::getInstance();
        _audio->setBackend(_recorder);
        _audio->setBackgroundMusicVolume(1);
        _audio->setEffectsVolume(1);
        // Drops the calls the setup itself caused, so the tests can count from zero.
        _recorder->clear();
    }
    // A null backend brings the default one back, and the engine lets go of this test's recorder.
    void TearDown() override { _audio->setBackend(nullptr); }

    testing_support::TempDir _dir;
    std::shared_ptr<RecordingAudioBackend> _recorder = std::make_shared<RecordingAudioBackend>();
    AudioEngine* _audio = nullptr;
};

TEST_F(AudioEngineTest, TheDefaultBackendRecords) {
    _audio->setBackend(nullptr);
    EXPECT_NE(dynamic_cast<RecordingAudioBackend*>(_audio->getBackend().get()), nullptr);
}

TEST_F(AudioEngineTest, MusicChannelPlaysStopsAndKeepsItsVolume) {
    // Set before playing, because the recorded call carries the volume in force at that moment.
    _audio->setBackgroundMusicVolume(0.3f);
    _audio->playBackgroundMusic("bgm_main.mp3", true);
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(_audio->getBackgroundMusicVolume(), 0.3f);

    auto plays = _recorder->calls(kCall::kPlayMusic);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].path, "bgm_main.mp3");
    // The call keeps both the name as given and the file found through the search paths.
    EXPECT_EQ(plays[0].fullPath, _dir.path() + "material/sound/bgm/bgm_main.mp3");
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].musicVolume, 0.3f);

    _audio->pauseBackgroundMusic();
    EXPECT_FALSE(_audio->isBackgroundMusicPlaying());
    _audio->resumeBackgroundMusic();
    EXPECT_TRUE(_audio->isBackgroundMusicPlaying());
    _audio->stopBackgroundMusic();
    EXPECT_FALSE(_audio->isBackgroundMusicPlaying());

    // Volumes outside 0..1 are clamped.
    _audio->setBackgroundMusicVolume(1.7f);
    EXPECT_FLOAT_EQ(_audio->getBackgroundMusicVolume(), 1.0f);
    _audio->setBackgroundMusicVolume(-0.05f);
    EXPECT_FLOAT_EQ(_audio->getBackgroundMusicVolume(), 0.0f);
}

TEST_F(AudioEngineTest, EffectsGetIdsAndCarryTheirArguments) {
    _audio->setEffectsVolume(0.5f);
    unsigned a = _audio->playEffect("se_tap.mp3", false, 1.0f, 0.0f, 0.8f);
    unsigned b = _audio->playEffect("se_tap.mp3", true, 1.2f, -0.5f, 1.0f);
    // 0 is kept for "nothing played", so a real effect must have another id.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    auto plays = _recorder->calls(kCall::kPlayEffect);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].gain, 0.8f);
    EXPECT_FLOAT_EQ(plays[0].effectsVolume, 0.5f);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].pitch, 1.2f);
    EXPECT_FLOAT_EQ(plays[1].pan, -0.5f);

    _audio->stopEffect(a);
    // Stopping one effect leaves the other playing, although both play the same file.
    EXPECT_EQ(_recorder->playingEffects(), std::vector<unsigned>{b});
    _audio->stopAllEffects();
    EXPECT_TRUE(_recorder->playingEffects().empty());
    // Id 0 means "nothing played": stopping it does not reach the backend.
    _audio->stopEffect(0);
    // The one recorded call is the earlier stop of the first effect; neither stopAllEffects nor
    // the stop of id 0 adds to this kind.
    EXPECT_EQ(_recorder->calls(kCall::kStopEffect).size(), 1u);

    _audio->preloadEffect("se_tap.mp3");
    ASSERT_EQ(_recorder->calls(kCall::kPreloadEffect).size(), 1u);
    EXPECT_FLOAT_EQ(_audio->getEffectsVolume(), 0.5f);
}

// A headless run plays through the recorder for hours: a swipe plays an effect that is
// never stopped, so neither the calls nor the playing effects may pile up without end.
TEST_F(AudioEngineTest, AnEndlessRunKeepsTheLatestCallsAndAFewPlayingEffects) {
    const size_t extra = 10;
    // Ten calls more than the recorder keeps, so the ten oldest have to be dropped.
    const size_t total = RecordingAudioBackend::kKeptCalls + extra;
    unsigned last = 0;
    for (size_t i = 0; i < total; ++i)
        last = _audio->playEffect("se_tap.mp3");

    const auto calls = _recorder->calls();
    ASSERT_EQ(calls.size(), RecordingAudioBackend::kKeptCalls);
    // Ids rise by one per effect, so the oldest kept call follows from the newest: with 5 kept and
    // a last id of 15, the first would be 11.
    EXPECT_EQ(calls.front().id, last - RecordingAudioBackend::kKeptCalls + 1);
    EXPECT_EQ(calls.back().id, last);

    const auto playing = _recorder->playingEffects();
    ASSERT_EQ(playing.size(), RecordingAudioBackend::kPlayingEffects);
    // The playing effects have their own limit, with the same arithmetic; again the oldest go
    // first.
    EXPECT_EQ(playing.front(), last - RecordingAudioBackend::kPlayingEffects + 1);
    EXPECT_EQ(playing.back(), last);
    _audio->stopEffect(last);
    EXPECT_EQ(_recorder->playingEffects().size(), RecordingAudioBackend::kPlayingEffects - 1);
}

TEST_F(AudioEngineTest, AMissingFileIsALogLineNotAFailure) {
    testing_support::LogCapture log;
    _audio->playBackgroundMusic("quirma-inst.m4a", true);
    EXPECT_FALSE(_audio->isBackgroundMusicPlaying());
    _audio->playEffect("se_missing.mp3");
    _audio->preloadEffect("se_missing.mp3");
    // One line for each of the three calls: music, effect and preload.
    EXPECT_EQ(log.count("not found"), 3);
    EXPECT_TRUE(log.contains("se_missing.mp3"));
    // The effect call still reaches the backend, with an empty full path, but it does not count as
    // playing.
    auto plays = _recorder->calls(kCall::kPlayEffect);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].fullPath, "");
    EXPECT_TRUE(_recorder->playingEffects().empty());
}

TEST_F(AudioEngineTest, ANewBackendStartsWithTheCurrentVolumes) {
    _audio->setBackgroundMusicVolume(0.25f);
    _audio->setEffectsVolume(0.75f);
    _audio->playBackgroundMusic("bgm_main.mp3", true);
    auto next = std::make_shared<RecordingAudioBackend>();
    auto previous = _audio->setBackend(next);
    EXPECT_EQ(previous, _recorder);
    // The text is shown only if the check fails. Replacing the backend has to end the music on the
    // one being replaced.
    EXPECT_FALSE(_recorder->isBackgroundMusicPlaying()) << "the old backend keeps playing";
    // The new backend is told the music volume exactly once when it is installed, without the test
    // setting it again.
    ASSERT_EQ(next->calls(kCall::kMusicVolume).size(), 1u);
    EXPECT_FLOAT_EQ(next->calls(kCall::kMusicVolume)[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(next->calls(kCall::kEffectsVolume)[0].volume, 0.75f);
}

} // namespace
