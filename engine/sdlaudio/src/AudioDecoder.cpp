/*
 * Turns one sound stream of a file into interleaved 16-bit samples and can wrap them as a WAV file
 * in memory. decodeFile opens the file, the decoder and the resampler, then loops: packets of the
 * chosen stream go to the decoder, drain takes the finished frames out, and convert resamples them
 * onto the end of out.samples. When the file ends, the decoder and then the resampler are emptied
 * the same way. A failure leaves out empty and a reason in error.
 */
#include "engine/AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// These deleters let every early return in decodeFile release what it has opened. FFmpeg's free
// functions take the address of a pointer and null it, so each deleter passes its own by-value
// copy.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrFreer {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FormatPtr = std::unique_ptr<AVFormatContext, FormatCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFreer>;
using SwrPtr = std::unique_ptr<SwrContext, SwrFreer>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFreer>;
using FramePtr = std::unique_ptr<AVFrame, FrameFreer>;

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

// FFmpeg's own messages would go to stderr; our callers log the reason once instead.
void quietOnce() {
    // The log level is global to the process, so one call covers later decodes too; call_once also
    // holds if two threads decode first at the same time.
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

// Appends the low bytes of v, lowest first, whatever the machine's byte order: 44100 (0xAC44) in 4
// bytes becomes 44 AC 00 00.
void putLe(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Converts the samples of one decoded frame (or, with a null frame, what the resampler
// still holds) and appends them. False when the sound grows past the limit.
bool convert(SwrContext* swr, const AVFrame* frame, int channels, size_t maxSamples,
             AudioDecoder::Pcm& out, std::string& error) {
    const int inSamples = frame ? frame->nb_samples : 0;
    // An upper bound on the frames this call can produce, counting input the resampler still holds
    // from earlier calls.
    const int room = swr_get_out_samples(swr, inSamples);
    if (room < 0) {
        error = "resampling failed: " + avError(room);
        return false;
    }
    if (room == 0)
        return true;
    const size_t at = out.samples.size();
    // Counts samples, not frames, hence the factor of channels. Testing the upper bound before the
    // resize keeps the vector from growing past the limit.
    if (at + static_cast<size_t>(room) * channels > maxSamples) {
        error = "longer than " + std::to_string(AudioDecoder::kMaxSeconds) + " seconds";
        return false;
    }
    out.samples.resize(at + static_cast<size_t>(room) * channels);
    uint8_t* dst = reinterpret_cast<uint8_t*>(out.samples.data() + at);
    const uint8_t** in = nullptr;
    // A null input tells swr_convert to flush what it holds. extended_data has one pointer per
    // channel for planar formats, however many channels there are.
    if (frame)
        in = const_cast<const uint8_t**>(
            reinterpret_cast<const uint8_t* const*>(frame->extended_data));
    const int made = swr_convert(swr, &dst, room, in, inSamples);
    if (made < 0) {
        out.samples.resize(at);
        error = "resampling failed: " + avError(made);
        return false;
    }
    // Cuts the buffer back to what was really made. With stereo, room 1100 and made 1024, it
    // shrinks from at + 2200 to at + 2048; the zeros left otherwise would be heard as gaps between
    // frames.
    out.samples.resize(at + static_cast<size_t>(made) * channels);
    return true;
}

// Hands every frame the decoder has ready to the resampler.
bool drain(AVCodecContext* codec, AVFrame* frame, SwrContext* swr, int channels, size_t maxSamples,
           AudioDecoder::Pcm& out, std::string& error) {
    for (;;) {
        // One packet may give no frame or several. EAGAIN means the decoder wants more input, EOF
        // that it has been flushed to the end; stopping only there leaves it ready for the next
        // packet.
        const int rc = avcodec_receive_frame(codec, frame);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0) {
            error = "decoding failed: " + avError(rc);
            return false;
        }
        const bool ok = convert(swr, frame, channels, maxSamples, out, error);
        av_frame_unref(frame);
        if (!ok)
            return false;
    }
}

} // namespace

bool AudioDecoder::needsDecoder(const std::string& path) {
    // A dot before the last slash belongs to a directory: "pack.m4a/theme" gives false,
    // "pack/theme.M4A" true.
    const auto dot = path.rfind('.');
    const auto slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext == "m4a" || ext == "aac" || ext == "mp4";
}

bool AudioDecoder::decodeFile(const std::string& path, int rate, int channels, Pcm& out,
                              std::string& error) {
    quietOnce();
    out = Pcm();
    if (rate <= 0 || (channels != 1 && channels != 2)) {
        error = "unsupported output (" + std::to_string(rate) + " Hz, " + std::to_string(channels) +
                " channels)";
        return false;
    }
    AVFormatContext* rawFormat = nullptr;
    int rc = avformat_open_input(&rawFormat, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = "cannot open: " + avError(rc);
        return false;
    }
    // Ownership starts only here, as a failed open leaves no context to close.
    FormatPtr format(rawFormat);
    if ((rc = avformat_find_stream_info(format.get(), nullptr)) < 0) {
        error = "cannot read the streams: " + avError(rc);
        return false;
    }
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) {
        error = "no sound stream";
        return false;
    }
    CodecPtr codec(avcodec_alloc_context3(decoder));
    if (!codec) {
        error = "out of memory";
        return false;
    }
    if ((rc = avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar)) < 0 ||
        (rc = avcodec_open2(codec.get(), decoder, nullptr)) < 0) {
        error = "cannot start the decoder: " + avError(rc);
        return false;
    }
    if (codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0) {
        error = "the sound stream has no rate or channels";
        return false;
    }
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    SwrContext* rawSwr = nullptr;
    rc = swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_S16, rate, &codec->ch_layout,
                             codec->sample_fmt, codec->sample_rate, 0, nullptr);
    // Takes ownership before the checks, so that a context whose swr_init fails is freed too. The
    // resampler has its own copy of the layout by now, so outLayout can go.
    SwrPtr swr(rawSwr);
    av_channel_layout_uninit(&outLayout);
    if (rc < 0 || !swr || (rc = swr_init(swr.get())) < 0) {
        error = "cannot set up resampling: " + avError(rc);
        return false;
    }
    PacketPtr packet(av_packet_alloc());
    FramePtr frame(av_frame_alloc());
    if (!packet || !frame) {
        error = "out of memory";
        return false;
    }
    out.rate = rate;
    out.channels = channels;
    // For 44100 Hz stereo this is 600 * 44100 * 2 = 52,920,000 samples, about 106 MB.
    const size_t maxSamples = static_cast<size_t>(kMaxSeconds) * rate * channels;
    for (;;) {
        rc = av_read_frame(format.get(), packet.get());
        if (rc == AVERROR_EOF)
            break;
        if (rc < 0) {
            error = "cannot read: " + avError(rc);
            out = Pcm();
            return false;
        }
        // Packets of other streams, such as the video of an ".mp4", must not reach the sound
        // decoder.
        if (packet->stream_index != stream) {
            av_packet_unref(packet.get());
            continue;
        }
        rc = avcodec_send_packet(codec.get(), packet.get());
        av_packet_unref(packet.get());
        // A damaged packet is skipped, as a player would; the rest still plays.
        if (rc < 0 && rc != AVERROR(EAGAIN) && rc != AVERROR_INVALIDDATA) {
            error = "decoding failed: " + avError(rc);
            out = Pcm();
            return false;
        }
        if (!drain(codec.get(), frame.get(), swr.get(), channels, maxSamples, out, error)) {
            out = Pcm();
            return false;
        }
    }
    // The null packet makes the decoder release frames it was delaying. The order matters: drain
    // feeds these to the resampler first, and only then does convert with a null frame fetch the
    // resampler's tail, or the end of the sound would be lost.
    avcodec_send_packet(codec.get(), nullptr); // flush the decoder
    if (!drain(codec.get(), frame.get(), swr.get(), channels, maxSamples, out, error) ||
        !convert(swr.get(), nullptr, channels, maxSamples, out, error)) {
        out = Pcm();
        return false;
    }
    // A stream that yielded nothing counts as a failure, so callers never get an empty sound with
    // a true result.
    if (out.samples.empty()) {
        error = "no sound decoded";
        out = Pcm();
        return false;
    }
    return true;
}

std::string AudioDecoder::toWav(const Pcm& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * sizeof(int16_t));
    const uint32_t channels = static_cast<uint32_t>(pcm.channels);
    std::string wav;
    wav.reserve(44 + dataBytes);
    wav += "RIFF";
    // The RIFF size leaves out the first 8 bytes, the tag and this field: 44 header bytes - 8 =
    // 36, plus the samples.
    putLe(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    putLe(wav, 16, 4);
    putLe(wav, 1, 2); // PCM
    putLe(wav, channels, 2);
    putLe(wav, static_cast<uint32_t>(pcm.rate), 4);
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 44100 * 2 * 2 = 176400 and 4.
    putLe(wav, static_cast<uint32_t>(pcm.rate) * channels * 2, 4);
    putLe(wav, channels * 2, 2);
    putLe(wav, 16, 2);
    wav += "data";
    putLe(wav, dataBytes, 4);
    const size_t head = wav.size();
    wav.resize(head + dataBytes);
    // Samples are little-endian in a WAV file, as they are in memory on this machine.
    std::memcpy(&wav[head], pcm.samples.data(), dataBytes);
    return wav;
}

} // namespace engine
