#include "SurfaceBlend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// x * y / 255, rounded, for x, y in 0..255.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Every channel of an ARGB8888 pixel times k / 255 (k in 0..255), two channels at a time.
inline uint32_t scalePixel(uint32_t d, uint32_t k) {
    uint32_t rb = (d & 0x00FF00FFu) * k + 0x00800080u;
    uint32_t ag = ((d >> 8) & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// A picture's texel (R, G, B, A bytes in memory) as a premultiplied ARGB8888 pixel.
inline uint32_t premultiplied(uint32_t rgbaWord) {
    // Bytes in memory R, G, B, A read as a little-endian word: A B G R.
    const uint32_t argb =
        (rgbaWord & 0xFF00FF00u) | ((rgbaWord & 0xFFu) << 16) | ((rgbaWord >> 16) & 0xFFu);
    const uint32_t a = argb >> 24;
    if (a == 255)
        return argb;
    return (scalePixel(argb, a) & 0x00FFFFFFu) | (a << 24);
}

// a + (b - a) * f / 256, every channel, f in 0..255.
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = ((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8;
    const uint32_t ag = ((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f;
    return (rb & 0x00FF00FFu) | (ag & 0xFF00FF00u);
}

// A premultiplied pixel with each channel times its factor / 255 (the colours' factors
// include the fade, so a colour stays within its alpha).
inline uint32_t modulated(uint32_t c, const Color4B& k) {
    const uint32_t a = mul255(c >> 24, k.a);
    const uint32_t r = std::min(a, mul255((c >> 16) & 0xFFu, k.r));
    const uint32_t g = std::min(a, mul255((c >> 8) & 0xFFu, k.g));
    const uint32_t b = std::min(a, mul255(c & 0xFFu, k.b));
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Premultiplied source `s` (ARGB, alpha `a`) over `d`.
inline uint32_t over(uint32_t s, uint32_t a, uint32_t d) {
    return s + scalePixel(d, 255 - a);
}

#if defined(__SSE2__)
// 16-bit lanes x * k / 255 (x * k up to 255 * 255), rounded.
inline __m128i div255(__m128i product) {
    return _mm_mulhi_epu16(_mm_add_epi16(product, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Two texels as 16-bit lanes (r g b a r g b a), premultiplied: each colour times its alpha.
inline __m128i premultiplied16(__m128i t) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(t, _MM_SHUFFLE(3, 3, 3, 3)),
                                    _MM_SHUFFLE(3, 3, 3, 3));
    // The alpha lanes are multiplied by 255, which keeps them.
    a = _mm_or_si128(_mm_and_si128(a, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)),
                     _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    return div255(_mm_mullo_epi16(t, a));
}

// Texels t0 t1 (one register) and t2 t3 (another), as r g b a bytes in memory, mixed at
// fx, fy (0..255) and premultiplied: the 16-bit lanes r g b a of the first half.
inline __m128i bilinear16(const uint32_t* p0, const uint32_t* p1, uint32_t fx, uint32_t fy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = premultiplied16(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0)), zero));
    const __m128i bottom = premultiplied16(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)), zero));
    const __m128i wx = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)),
                                          _mm_set1_epi16(static_cast<short>(fx)));
    __m128i h0 = _mm_mullo_epi16(top, wx), h1 = _mm_mullo_epi16(bottom, wx);
    h0 = _mm_srli_epi16(_mm_add_epi16(h0, _mm_srli_si128(h0, 8)), 8);
    h1 = _mm_srli_epi16(_mm_add_epi16(h1, _mm_srli_si128(h1, 8)), 8);
    const __m128i v =
        _mm_add_epi16(_mm_mullo_epi16(h0, _mm_set1_epi16(static_cast<short>(256 - fy))),
                      _mm_mullo_epi16(h1, _mm_set1_epi16(static_cast<short>(fy))));
    return _mm_srli_epi16(v, 8);
}

// Premultiplied 16-bit lanes b g r a over the ARGB8888 pixel `d`.
inline uint32_t over16(__m128i s, uint32_t d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(d)), zero);
    const __m128i kept = div255(_mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_add_epi16(s, kept), zero)));
}
#endif

// The pixels [x0, x1) of row y that lie within the clip.
struct Span {
    int x0, x1;
};

inline uint32_t* row(const SurfaceBlend::Target& t, int y) {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(t.pixels) +
                                       static_cast<std::ptrdiff_t>(y) * t.pitch);
}

// The open interval of x where lo < c + x * d < hi, widened by a pixel (the loop checks
// each pixel again), within [left, right).
Span within(double c, double d, double lo, double hi, Span s) {
    if (std::fabs(d) < 1e-12) {
        if (c <= lo || c >= hi)
            return Span{0, 0};
        return s;
    }
    double a = (lo - c) / d, b = (hi - c) / d;
    if (a > b)
        std::swap(a, b);
    const double left = std::max<double>(s.x0, std::floor(a) - 1);
    const double right = std::min<double>(s.x1, std::ceil(b) + 1);
    if (right <= left)
        return Span{0, 0};
    return Span{static_cast<int>(left), static_cast<int>(right)};
}

} // namespace

void SurfaceBlend::fill(const Target& target, int x, int y, int w, int h, const Color4B& color) {
    if (!target.pixels || color.a == 0)
        return;
    const int x0 = std::max(x, target.clipX), x1 = std::min(x + w, target.clipX + target.clipW);
    const int y0 = std::max(y, target.clipY), y1 = std::min(y + h, target.clipY + target.clipH);
    if (x0 >= x1 || y0 >= y1)
        return;
    const uint32_t a = color.a;
    const uint32_t s =
        (a << 24) | (mul255(color.r, a) << 16) | (mul255(color.g, a) << 8) | mul255(color.b, a);
    for (int yy = y0; yy < y1; ++yy) {
        uint32_t* p = row(target, yy);
        if (a == 255) {
            std::fill(p + x0, p + x1, s);
            continue;
        }
        int xx = x0;
#if defined(__SSE2__)
        // Four pixels at a time: each channel kept at (255 - a) / 255, then the colour added.
        const __m128i zero = _mm_setzero_si128();
        const __m128i keep = _mm_set1_epi16(static_cast<short>(255 - a));
        const __m128i add = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(s)), zero);
        for (; xx + 4 <= x1; xx += 4) {
            __m128i* q = reinterpret_cast<__m128i*>(p + xx);
            const __m128i d = _mm_loadu_si128(q);
            const __m128i lo =
                _mm_add_epi16(div255(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep)), add);
            const __m128i hi =
                _mm_add_epi16(div255(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep)), add);
            _mm_storeu_si128(q, _mm_packus_epi16(lo, hi));
        }
#endif
        for (; xx < x1; ++xx)
            p[xx] = over(s, a, p[xx]);
    }
}

void SurfaceBlend::picture(const Target& target, const uint8_t* rgba, int stride, int sx, int sy,
                           int sw, int sh, float originX, float originY, float duX, float duY,
                           float dvX, float dvY, const Color4B& modulate) {
    const double det = static_cast<double>(duX) * dvY - static_cast<double>(duY) * dvX;
    if (!target.pixels || !rgba || sw <= 0 || sh <= 0 || modulate.a == 0 || std::fabs(det) < 1e-6 ||
        !std::isfinite(det) || !std::isfinite(originX) || !std::isfinite(originY) ||
        !std::isfinite(duX) || !std::isfinite(duY) || !std::isfinite(dvX) || !std::isfinite(dvY))
        return;
    // The parallelogram's box, a pixel wider for the soft edges, within the clip (in
    // doubles: the corners of a huge one are beyond what a float or an int holds).
    const double ox = originX, oy = originY;
    const double xs[4] = {ox, ox + duX, ox + dvX, ox + duX + dvX};
    const double ys[4] = {oy, oy + duY, oy + dvY, oy + duY + dvY};
    auto clamped = [](double v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
    };
    const int clipRight = target.clipX + target.clipW, clipBottom = target.clipY + target.clipH;
    const int left =
        clamped(std::floor(*std::min_element(xs, xs + 4)) - 1, target.clipX, clipRight);
    const int right =
        clamped(std::ceil(*std::max_element(xs, xs + 4)) + 1, target.clipX, clipRight);
    const int top =
        clamped(std::floor(*std::min_element(ys, ys + 4)) - 1, target.clipY, clipBottom);
    const int bottom =
        clamped(std::ceil(*std::max_element(ys, ys + 4)) + 1, target.clipY, clipBottom);
    if (left >= right || top >= bottom)
        return;
    // Window pixel -> texel of the part: the inverse of [du dv], scaled to the part's size,
    // sampled at pixel centres and texel centres.
    const double iux = dvY / det * sw, iuy = -dvX / det * sw;
    const double ivx = -duY / det * sh, ivy = duX / det * sh;
    // Shrunk beyond a millionth it is not seen, and the texel steps would not fit the
    // fixed-point counters below.
    if (std::fabs(iux) > 1e6 || std::fabs(iuy) > 1e6 || std::fabs(ivx) > 1e6 ||
        std::fabs(ivy) > 1e6)
        return;
    // Tint and fade, applied to the premultiplied colour: each channel's factor, the
    // colours' including the fade.
    const bool plain = modulate == Color4B(255, 255, 255, 255);
    const uint32_t ma = modulate.a;
    const Color4B factors(static_cast<uint8_t>(mul255(modulate.r, ma)),
                          static_cast<uint8_t>(mul255(modulate.g, ma)),
                          static_cast<uint8_t>(mul255(modulate.b, ma)), modulate.a);
    const int64_t limitU = static_cast<int64_t>(sw) << 16, limitV = static_cast<int64_t>(sh) << 16;
    const int64_t stepU = std::llround(iux * 65536.0), stepV = std::llround(ivx * 65536.0);
    const uint32_t* pic = reinterpret_cast<const uint32_t*>(rgba);
#if defined(__SSE2__)
    // The factors as 16-bit lanes r g b a.
    const __m128i factors16 = _mm_set_epi16(0, 0, 0, 0, factors.a, factors.b, factors.g, factors.r);
#endif
    const size_t rowStride = static_cast<size_t>(stride);
    for (int y = top; y < bottom; ++y) {
        const double qy = y + 0.5 - originY;
        // Texel coordinates at x = 0, then the pixels where they fall on the part.
        const double u0 = iux * (0.5 - originX) + iuy * qy - 0.5;
        const double v0 = ivx * (0.5 - originX) + ivy * qy - 0.5;
        Span span = within(u0, iux, -1.0, sw, Span{left, right});
        span = within(v0, ivx, -1.0, sh, span);
        if (span.x0 >= span.x1)
            continue;
        const double uStart = u0 + iux * span.x0, vStart = v0 + ivx * span.x0;
        if (!(std::fabs(uStart) < 1e9 && std::fabs(vStart) < 1e9))
            continue; // lost to rounding in a mapping of extreme numbers: not on the part
        int64_t u = std::llround(uStart * 65536.0);
        int64_t v = std::llround(vStart * 65536.0);
        uint32_t* out = row(target, y);
        for (int x = span.x0; x < span.x1; ++x, u += stepU, v += stepV) {
            if (u <= -65536 || v <= -65536 || u >= limitU || v >= limitV)
                continue;
            const int tx = static_cast<int>(u >> 16), ty = static_cast<int>(v >> 16);
            const uint32_t fx = static_cast<uint32_t>(u >> 8) & 255u;
            const uint32_t fy = static_cast<uint32_t>(v >> 8) & 255u;
#if defined(__SSE2__)
            if (tx >= 0 && ty >= 0 && tx + 1 < sw && ty + 1 < sh) {
                const uint32_t* p =
                    pic + (static_cast<size_t>(sy + ty) * rowStride + static_cast<size_t>(sx + tx));
                __m128i c16 = bilinear16(p, p + rowStride, fx, fy);
                if (!plain)
                    c16 = div255(_mm_mullo_epi16(c16, factors16));
                if (_mm_extract_epi16(c16, 3) == 0)
                    continue;
                // r g b a lanes as the window's b g r a.
                out[x] = over16(_mm_shufflelo_epi16(c16, _MM_SHUFFLE(3, 0, 1, 2)), out[x]);
                continue;
            }
#endif
            // The four texels around the sample, premultiplied; outside the part they are
            // transparent, which softens the edges.
            uint32_t t[4];
            for (int k = 0; k < 4; ++k) {
                const int cx = tx + (k & 1), cy = ty + (k >> 1);
                t[k] = cx < 0 || cy < 0 || cx >= sw || cy >= sh
                           ? 0u
                           : premultiplied(pic[static_cast<size_t>(sy + cy) * rowStride +
                                               static_cast<size_t>(sx + cx)]);
            }
            uint32_t c = lerp(lerp(t[0], t[1], fx), lerp(t[2], t[3], fx), fy);
            if (!plain)
                c = modulated(c, factors);
            const uint32_t a = c >> 24;
            if (a == 0)
                continue;
            out[x] = over(c, a, out[x]);
        }
    }
}

} // namespace engine
