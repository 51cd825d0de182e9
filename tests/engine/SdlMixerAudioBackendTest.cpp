// SDL2_mixer behind the audio engine, on the dummy audio driver: it starts, plays real
// files, and treats missing or unreadable files as log lines.
#include <engine/AudioEngine.h>
#include <engine/FileUtils.h>
#include <engine/SdlMixerAudioBackend.h>

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::SdlMixerAudioBackend;

// Drives SdlMixerAudioBackend with files written to a temporary directory, first directly and in
// one test through AudioEngine. The put helpers write numbers low byte first, as WAV needs, and
// wavFile() uses them to build a playable sound in memory. SetUp writes that sound and a text file
// posing as an MP3 before a test opens its backend. Effects are followed by the number playEffect
// returns, where 0 means that nothing was started, while music has a single channel with no
// number.
void put16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// Two seconds of a quiet 16-bit mono tone.
std::string wavFile() {
    const uint32_t rate = 22050, samples = rate * 2;
    std::string data;
    // Each period is 50 samples, 25 up and 25 down, which at 22050 samples a second is a 441 Hz
    // square wave. The cast stores -300 as 65236, its two's complement form.
    for (uint32_t i = 0; i < samples; ++i)
        put16(data, static_cast<uint16_t>((i % 50) < 25 ? 300 : -300));
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8 leading bytes: 36 for the rest of the header plus 88200
    // of samples gives 88236.
    put32(out, 36 + static_cast<uint32_t>(data.size()));
    out += "WAVEfmt ";
    // The length of the format block, followed by 1 for plain PCM and 1 for a single channel.
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, rate);
    // Bytes per second: one channel of 2-byte samples, so 44100. The next two fields give the 2
    // bytes of a sample frame and its 16 bits.
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, static_cast<uint32_t>(data.size()));
    return out + data;
}

class SdlMixerAudioBackendTest : public ::testing::Test {
protected:
    // The driver must be in the environment before a backend opens SDL audio. The closing 0 of
    // setenv keeps a driver that is already set there.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        _wav = _dir.write("se_tap.wav", wavFile());
        _garbage = _dir.write("se_broken.mp3", "this is not a sound");
    }
    testing_support::TempDir _dir;
    std::string _wav, _garbage;
};

TEST_F(SdlMixerAudioBackendTest, StartsOnTheDummyDriverAndPlaysEffects) {
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    backend.setEffectsVolume(0.5f);
    unsigned a = backend.playEffect("se_tap.wav", _wav, true, 1.0f, 0.3f, 1.0f);
    unsigned b = backend.playEffect("se_tap.wav", _wav, false, 1.0f, 0.0f, 0.5f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    // Two plays of one file get numbers of their own, which is what lets the first be stopped
    // below while the second goes on.
    EXPECT_NE(a, b);
    EXPECT_TRUE(backend.isEffectPlaying(a));
    backend.stopEffect(a);
    EXPECT_FALSE(backend.isEffectPlaying(a));
    EXPECT_TRUE(backend.isEffectPlaying(b));
    backend.stopAllEffects();
    EXPECT_FALSE(backend.isEffectPlaying(b));
    // Unloading a file that is still sounding stops it first.
    unsigned c = backend.playEffect("se_tap.wav", _wav, true, 1.0f, 0.0f, 1.0f);
    backend.unloadEffect("se_tap.wav", _wav);
    EXPECT_FALSE(backend.isEffectPlaying(c));
}

TEST_F(SdlMixerAudioBackendTest, MusicChannelPlaysPausesAndStops) {
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    // No file called "bgm.wav" exists in the directory: the sound is opened from the path, and the
    // first argument is just its name.
    backend.playBackgroundMusic("bgm.wav", _wav, true);
    EXPECT_TRUE(backend.isBackgroundMusicPlaying());
    backend.pauseBackgroundMusic();
    // Paused music counts as not playing, though it can still be resumed.
    EXPECT_FALSE(backend.isBackgroundMusicPlaying());
    backend.resumeBackgroundMusic();
    EXPECT_TRUE(backend.isBackgroundMusicPlaying());
    backend.stopBackgroundMusic();
    EXPECT_FALSE(backend.isBackgroundMusicPlaying());
}

TEST_F(SdlMixerAudioBackendTest, MissingAndUnreadableFilesAreLogLinesOnly) {
    auto backend = std::make_shared<SdlMixerAudioBackend>();
    ASSERT_TRUE(backend->isOpen());
    auto* fu = engine::FileUtils::getInstance();
    fu->setResourceRoot(_dir.path());
    fu->setSearchPaths({});
    auto* audio = engine::AudioEngine::getInstance();
    audio->setBackend(backend);

    testing_support::LogCapture log;
    // The missing file fails when it is looked up, and the broken one is found but fails when it
    // is loaded. Both give 0.
    EXPECT_EQ(audio->playEffect("se_missing.mp3"), 0u);
    EXPECT_EQ(audio->playEffect("se_broken.mp3"), 0u);
    audio->preloadEffect("se_broken.mp3");
    audio->playBackgroundMusic("bgm_missing.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("se_broken.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(log.contains("se_missing.mp3"));
    EXPECT_TRUE(log.contains("bgm_missing.mp3"));
    // A lower bound, as several of the calls above name this file and the test leaves open how
    // many of them log it.
    EXPECT_GE(log.count("se_broken.mp3"), 2);

    // A good file still plays afterwards.
    EXPECT_NE(audio->playEffect("se_tap.wav"), 0u);
    // The engine is shared by the whole process, so the backend is taken out again before the test
    // ends.
    audio->setBackend(nullptr);
}

TEST_F(SdlMixerAudioBackendTest, AacInM4aPlaysUnderItsOwnName) {
    // The fever music is AAC in ".m4a", which SDL2_mixer cannot read: it is decoded first.
    const std::string tone = testing_support::readFile(std::string(MORAVI_SOURCE_DIR) +
                                                       "/tests/fixtures/sound/tone440.m4a");
    // Without the fixture the checks below would fail for the wrong reason.
    ASSERT_FALSE(tone.empty());
    const std::string m4a = _dir.write("quirma-inst.m4a", tone);
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    {
        testing_support::LogCapture log;
        backend.playBackgroundMusic("quirma-inst.m4a", m4a, true);
        EXPECT_TRUE(backend.isBackgroundMusicPlaying());
        // The log is how the test sees the decoding: one line now, and still one after the second
        // play, shows that the first result was used again.
        EXPECT_EQ(log.count("decoded"), 1);
        // Played again (the fever comes back), it is not decoded again.
        backend.stopBackgroundMusic();
        backend.playBackgroundMusic("quirma-inst.m4a", m4a, false);
        EXPECT_TRUE(backend.isBackgroundMusicPlaying());
        EXPECT_EQ(log.count("decoded"), 1);
        EXPECT_EQ(log.count("cannot"), 0);
    }
    const unsigned id = backend.playEffect("quirma-inst.m4a", m4a, false, 1, 0, 1);
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(backend.isEffectPlaying(id));
}

TEST_F(SdlMixerAudioBackendTest, ADamagedM4aIsALogLineAndNoSiblingStandsIn) {
    // The length is given because the text holds zero bytes, at which a plain literal would end: 4
    // bytes plus 8 letters make 12. The literal is split after \x20 because the "f" that follows
    // is a hex digit and would be read into the escape.
    const std::string m4a = _dir.write("quirma-inst.m4a", std::string("\0\0\0\x20"
                                                                      "ftypM4A ",
                                                                      12));
    // A good sound with the same base name. Falling back to it would hide the damaged file, so the
    // play calls below must still fail.
    _dir.write("quirma-inst.wav", wavFile());
    SdlMixerAudioBackend backend;
    ASSERT_TRUE(backend.isOpen());
    testing_support::LogCapture log;
    backend.playBackgroundMusic("quirma-inst.m4a", m4a, true);
    EXPECT_FALSE(backend.isBackgroundMusicPlaying());
    EXPECT_EQ(backend.playEffect("quirma-inst.m4a", m4a, false, 1, 0, 1), 0u);
    // One line for the music and one for the effect: a failure is reported at each attempt.
    EXPECT_EQ(log.count("quirma-inst.m4a"), 2);
    // A good file still plays afterwards.
    backend.playBackgroundMusic("bgm.wav", _wav, true);
    EXPECT_TRUE(backend.isBackgroundMusicPlaying());
}

} // namespace
