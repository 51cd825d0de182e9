// Any mapping, part, tint and clip into the blending of pictures and fills straight into a
// surface's pixels: whatever the numbers (not a number, infinite, huge, of no area), it
// reads only the part of the picture it is given, writes only within the clip, and ends.
#include "../../engine/render/src/SurfaceBlend.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kW = 48, kH = 40;       // the surface
constexpr int kPicW = 37, kPicH = 29; // the picture the part is taken from

// Reads the next n bytes (zeros once the input is used up).
struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    void read(void* out, size_t n) {
        auto* o = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < n; ++i)
            o[i] = at < size ? data[at++] : 0;
    }
    template <typename T> T next() {
        T v{};
        read(&v, sizeof v);
        return v;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    float m[6];
    for (float& f : m)
        f = in.next<float>();
    const int sw = 1 + in.next<uint8_t>() % kPicW, sh = 1 + in.next<uint8_t>() % kPicH;
    const int sx = in.next<uint8_t>() % (kPicW - sw + 1),
              sy = in.next<uint8_t>() % (kPicH - sh + 1);
    const engine::Color4B tint(in.next<uint8_t>(), in.next<uint8_t>(), in.next<uint8_t>(),
                               in.next<uint8_t>());
    const int cx = in.next<uint8_t>() % kW, cy = in.next<uint8_t>() % kH;
    const int cw = in.next<uint8_t>() % (kW - cx + 1), ch = in.next<uint8_t>() % (kH - cy + 1);
    const int fx = in.next<int16_t>(), fy = in.next<int16_t>();
    const int fw = in.next<int16_t>(), fh = in.next<int16_t>();

    // Exactly the picture's pixels, so that a read outside them is caught.
    std::vector<uint8_t> picture(static_cast<size_t>(kPicW) * kPicH * 4);
    in.read(picture.data(), picture.size());
    std::vector<uint32_t> pixels(static_cast<size_t>(kW) * kH, 0xFF204060u);
    const std::vector<uint32_t> before = pixels;
    engine::SurfaceBlend::Target target;
    target.pixels = pixels.data();
    target.pitch = kW * 4;
    target.clipX = cx;
    target.clipY = cy;
    target.clipW = cw;
    target.clipH = ch;
    engine::SurfaceBlend::picture(target, picture.data(), kPicW, sx, sy, sw, sh, m[0], m[1], m[2],
                                  m[3], m[4], m[5], tint);
    engine::SurfaceBlend::fill(target, fx, fy, fw, fh, tint);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= cx && x < cx + cw && y >= cy && y < cy + ch;
            const size_t i = static_cast<size_t>(y) * kW + x;
            if (!inside && pixels[i] != before[i])
                std::abort(); // drawn outside the clip
        }
    return 0;
}
