// Sound loading on the main thread: the fever music (AAC in ".m4a") decoded by FFmpeg when
// the room's fever starts it for the first time.
#include <benchmark/benchmark.h>

#include <engine/AudioDecoder.h>

#include <string>

namespace {

void BM_DecodeFeverMusic(benchmark::State& state) {
    const std::string music =
        std::string(MORAVI_SOURCE_DIR) + "/Resources/material/sound/bgm/quirma-inst.m4a";
    for (auto _ : state) {
        engine::AudioDecoder::Pcm pcm;
        std::string error;
        if (!engine::AudioDecoder::decodeFile(music, 44100, 2, pcm, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(pcm.samples.data());
    }
}
BENCHMARK(BM_DecodeFeverMusic)->Unit(benchmark::kMillisecond);

} // namespace
