#pragma once
// Decodes a sound file to PCM with FFmpeg's libraries: the formats SDL2_mixer cannot read
// (AAC in ".m4a" above all) are turned into 16-bit samples once, when they are loaded, and
// handed to the mixer from memory.
//
// Damaged or unknown files, files without a sound stream and sounds longer than
// kMaxSeconds are refused with the reason; nothing is printed by FFmpeg itself.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioDecoder final {
public:
    /// The longest sound decoded (a bound on the memory one file can take).
    static constexpr int kMaxSeconds = 600;

    /// Interleaved signed 16-bit samples at a rate and channel count.
    struct Pcm {
        int rate = 0;
        int channels = 0;
        std::vector<int16_t> samples;
        /// Frames (one sample per channel).
        size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
        double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0; }
    };

    /// Decodes the first sound stream of `path`, resampled to `rate` and `channels` (1 or
    /// 2). False with `error` set when it cannot.
    static bool decodeFile(const std::string& path, int rate, int channels, Pcm& out,
                           std::string& error);

    /// The samples as a complete WAV file (RIFF, 16-bit PCM), what SDL2_mixer reads from
    /// memory.
    static std::string toWav(const Pcm& pcm);

    /// Whether a file name is of a kind SDL2_mixer does not decode (".m4a", ".aac",
    /// ".mp4", any case), which goes straight to decodeFile.
    static bool needsDecoder(const std::string& path);
};

} // namespace engine
