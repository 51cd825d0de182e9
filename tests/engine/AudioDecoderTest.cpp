// FFmpeg decoding of the sounds SDL2_mixer cannot read: AAC in ".m4a" comes out as PCM at
// the rate and channel count asked for, the package's fever music decodes whole, and
// damaged files are refused with a reason.
#include <engine/AudioDecoder.h>

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

using engine::AudioDecoder;

// The path is built from the source directory the build passes in, so the test does not depend on
// the working directory.
const std::string kTone = std::string(MORAVI_SOURCE_DIR) + "/tests/fixtures/sound/tone440.m4a";

// Frequency of channel 0 from its rising zero crossings, away from the fades at the ends.
double frequencyOf(const AudioDecoder::Pcm& pcm) {
    const size_t frames = pcm.frames();
    // Keeps the middle three fifths: of 100 frames, those from 20 up to 80.
    const size_t from = frames / 5, to = frames - frames / 5;
    size_t first = 0, last = 0;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        // Samples are interleaved, so multiplying the frame number by the channel count lands on
        // channel 0 of that frame.
        const int16_t a = pcm.samples[(i - 1) * pcm.channels], b = pcm.samples[i * pcm.channels];
        // Only the change from negative to zero or above counts, which for a plain tone happens
        // once per period.
        if (a < 0 && b >= 0) {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    // Two crossings are needed to measure a period. This also keeps the division below from having
    // a zero span.
    if (crossings < 2)
        return 0;
    // A number of crossings encloses one period fewer. With 11 crossings over 1000 frames at 44100
    // Hz the result is 10 * 44100 / 1000 = 441 Hz.
    return (crossings - 1) * static_cast<double>(pcm.rate) / static_cast<double>(last - first);
}

int peakOf(const AudioDecoder::Pcm& pcm) {
    int peak = 0;
    // Widened to int before abs, so that -32768 gives 32768, which an int16_t cannot hold.
    for (int16_t s : pcm.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(AudioDecoderTest, AacComesOutAsPcmAtTheRateAndChannelsAskedFor) {
    struct Case {
        int rate, channels;
    };
    const Case cases[] = {{44100, 2}, {22050, 1}, {48000, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " ch");
        AudioDecoder::Pcm pcm;
        std::string error;
        ASSERT_TRUE(AudioDecoder::decodeFile(kTone, c.rate, c.channels, pcm, error)) << error;
        EXPECT_EQ(pcm.rate, c.rate);
        EXPECT_EQ(pcm.channels, c.channels);
        // The sample count has to be a multiple of the channel count, or the last frame would be
        // incomplete.
        EXPECT_EQ(pcm.samples.size() % c.channels, 0u);
        // Half a second of a 440 Hz tone (the encoder adds a little padding).
        EXPECT_NEAR(pcm.seconds(), 0.5, 0.06);
        // Two percent allows 431.2 to 448.8 Hz. Samples at one rate labelled with half of it would
        // come out near 220 Hz and fail.
        EXPECT_NEAR(frequencyOf(pcm), 440.0, 440.0 * 0.02);
        // Rules out a result of the right length that is silent or nearly so.
        EXPECT_GT(peakOf(pcm), 3000);
        if (c.channels == 2) {
            // A mono source fills both sides alike.
            for (size_t i = 0; i < pcm.frames(); i += 97)
                ASSERT_NEAR(pcm.samples[2 * i], pcm.samples[2 * i + 1], 2) << i;
        }
    }
}

TEST(AudioDecoderTest, TheFeverMusicOfThePackageDecodesWhole) {
    const std::string music =
        std::string(MORAVI_SOURCE_DIR) + "/Resources/material/sound/bgm/quirma-inst.m4a";
    AudioDecoder::Pcm pcm;
    std::string error;
    ASSERT_TRUE(AudioDecoder::decodeFile(music, 44100, 2, pcm, error)) << error;
    // The bounds are wide on purpose of the check: they catch a decode that stops early or runs
    // on, without fixing the exact length of the piece.
    EXPECT_GT(pcm.seconds(), 5.0);
    EXPECT_LT(pcm.seconds(), 60.0);
    EXPECT_GT(peakOf(pcm), 1000);
}

TEST(AudioDecoderTest, DamagedOrMissingFilesAreRefusedWithAReason) {
    testing_support::TempDir dir;
    const std::string tone = testing_support::readFile(kTone);
    // Makes sure the fixture was really read, so that the "cut short" case holds a real beginning
    // of a sound and not an empty text.
    ASSERT_GT(tone.size(), 1000u);
    struct Case {
        const char* name;
        std::string path;
    };
    // The files that exist all carry the .m4a ending, so the refusal has to come from their
    // content. The picture is a PNG signature followed by 200 zero bytes.
    const Case cases[] = {
        {"missing", dir.path() + "nothing.m4a"},
        {"empty", dir.write("empty.m4a", "")},
        {"not a sound", dir.write("text.m4a", "this is not a sound file at all")},
        {"cut short", dir.write("cut.m4a", tone.substr(0, tone.size() / 3))},
        {"a picture",
         dir.write("picture.m4a", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, '\0'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioDecoder::Pcm pcm;
        // The buffer is filled beforehand, so finding it empty afterwards shows that a failed
        // decode clears what the caller passed in.
        pcm.samples.assign(10, 1);
        std::string error;
        EXPECT_FALSE(AudioDecoder::decodeFile(c.path, 44100, 2, pcm, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(pcm.samples.empty());
    }
    AudioDecoder::Pcm pcm;
    std::string error;
    // Here the file is good and the request is not: three channels and a rate of 0 are both
    // refused.
    EXPECT_FALSE(AudioDecoder::decodeFile(kTone, 44100, 3, pcm, error));
    EXPECT_FALSE(AudioDecoder::decodeFile(kTone, 0, 2, pcm, error));
}

TEST(AudioDecoderTest, WavImageCarriesTheSamplesBehindAPlainHeader) {
    AudioDecoder::Pcm pcm;
    pcm.rate = 22050;
    pcm.channels = 2;
    // Three stereo frames, with both ends of the 16-bit range among them. Six samples of two bytes
    // make the 12 bytes expected behind the 44-byte header.
    pcm.samples = {1, -1, 300, -300, 32767, -32768};
    const std::string wav = AudioDecoder::toWav(pcm);
    ASSERT_EQ(wav.size(), 44u + 12u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(wav.substr(36, 4), "data");
    // Puts a little-endian number together byte by byte, so the bytes 0x22 0x56 give 0x5622, which
    // is 22050. The cast through unsigned char keeps bytes from 0x80 up from being sign-extended.
    auto le = [&](size_t at, int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= static_cast<uint32_t>(static_cast<unsigned char>(wav[at + i])) << (8 * i);
        return v;
    };
    // The RIFF size leaves out the first 8 bytes of the file: 56 - 8 = 48.
    EXPECT_EQ(le(4, 4), 36u + 12u);
    EXPECT_EQ(le(22, 2), 2u);     // channels
    EXPECT_EQ(le(24, 4), 22050u); // rate
    // Bytes per second: the rate times 2 channels times 2 bytes per sample.
    EXPECT_EQ(le(28, 4), 22050u * 4);
    EXPECT_EQ(le(34, 2), 16u);
    EXPECT_EQ(le(40, 4), 12u);
    EXPECT_EQ(le(44 + 8, 2), 32767u);
    // The last sample, -32768, is 0x8000 in two's complement.
    EXPECT_EQ(le(44 + 10, 2), 0x8000u);
}

TEST(AudioDecoderTest, OnlyTheContainersSdlMixerCannotReadGoToTheDecoder) {
    EXPECT_TRUE(AudioDecoder::needsDecoder("quirma-inst.m4a"));
    // The ending is compared without regard to case, and a directory in front does not matter.
    EXPECT_TRUE(AudioDecoder::needsDecoder("/a/b/THEME.M4A"));
    EXPECT_TRUE(AudioDecoder::needsDecoder("x.aac"));
    EXPECT_TRUE(AudioDecoder::needsDecoder("x.mp4"));
    EXPECT_FALSE(AudioDecoder::needsDecoder("bgm_main.mp3"));
    EXPECT_FALSE(AudioDecoder::needsDecoder("se_theater_loop.wav"));
    // Only an ending of the file name itself counts, neither one on a directory nor, as in the
    // next line, a bare name without a dot.
    EXPECT_FALSE(AudioDecoder::needsDecoder("dir.m4a/file"));
    EXPECT_FALSE(AudioDecoder::needsDecoder("m4a"));
}

} // namespace
