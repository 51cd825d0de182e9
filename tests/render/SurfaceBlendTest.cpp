// Blending straight into a surface's pixels: the translucent fill and the picture drawn at
// any scale and angle must give what the blend and a bilinear filter give, computed here
// the slow way, pixel by pixel, in doubles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "../../engine/render/src/SurfaceBlend.h"

using namespace engine;

namespace {

constexpr int kW = 61, kH = 47; // odd sizes: rows are not whole groups of four pixels

// A background of varying opaque colours, ARGB8888.
std::vector<uint32_t> background() {
    std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            px[static_cast<size_t>(y) * kW + x] =
                0xFF000000u | (uint32_t(x * 4) << 16) | (uint32_t(y * 5) << 8) | uint32_t(200 - x);
    return px;
}

SurfaceBlend::Target targetOf(std::vector<uint32_t>& px, int cx = 0, int cy = 0, int cw = kW,
                              int ch = kH) {
    SurfaceBlend::Target t;
    t.pixels = px.data();
    t.pitch = kW * 4;
    t.clipX = cx;
    t.clipY = cy;
    t.clipW = cw;
    t.clipH = ch;
    return t;
}

int channel(uint32_t p, int shift) {
    return static_cast<int>((p >> shift) & 0xFFu);
}

// Premultiplied r, g, b, a in 0..255 over an ARGB8888 pixel.
uint32_t overRef(const double s[4], uint32_t d) {
    const double keep = 1.0 - s[3] / 255.0;
    auto mix = [&](double c, int shift) {
        return static_cast<uint32_t>(std::lround(c + channel(d, shift) * keep)) << shift;
    };
    return mix(s[3], 24) | mix(s[0], 16) | mix(s[1], 8) | mix(s[2], 0);
}

// Largest difference of any channel between two pictures, and where it is.
struct Worst {
    int diff = 0, x = -1, y = -1;
};
Worst compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    Worst w;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                const size_t i = static_cast<size_t>(y) * kW + x;
                const int d = std::abs(channel(a[i], shift) - channel(b[i], shift));
                if (d > w.diff)
                    w = Worst{d, x, y};
            }
    return w;
}

TEST(SurfaceBlendFill, BlendsWithinTheClipAsTheRendererDoes) {
    struct Case {
        const char* name;
        int x, y, w, h;
        Color4B color;
        int clipX, clipY, clipW, clipH;
    };
    const Case cases[] = {
        {"half over all", 0, 0, kW, kH, Color4B(20, 40, 250, 128), 0, 0, kW, kH},
        {"faint, odd edges", 3, 5, 37, 11, Color4B(255, 255, 255, 9), 0, 0, kW, kH},
        {"opaque", 10, 10, 7, 30, Color4B(1, 2, 3, 255), 0, 0, kW, kH},
        {"cut by the clip", -20, -20, 200, 200, Color4B(200, 0, 100, 70), 5, 7, 13, 21},
        {"outside the clip", 0, 0, 10, 10, Color4B(0, 0, 0, 200), 20, 20, 5, 5},
        {"nothing to blend", 0, 0, kW, kH, Color4B(255, 0, 0, 0), 0, 0, kW, kH},
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got = background(), want = background();
        SurfaceBlend::fill(targetOf(got, c.clipX, c.clipY, c.clipW, c.clipH), c.x, c.y, c.w, c.h,
                           c.color);
        const double a = c.color.a;
        const double s[4] = {c.color.r * a / 255, c.color.g * a / 255, c.color.b * a / 255, a};
        for (int y = std::max({0, c.y, c.clipY}); y < std::min({kH, c.y + c.h, c.clipY + c.clipH});
             ++y)
            for (int x = std::max({0, c.x, c.clipX});
                 x < std::min({kW, c.x + c.w, c.clipX + c.clipW}); ++x)
                want[static_cast<size_t>(y) * kW + x] =
                    overRef(s, want[static_cast<size_t>(y) * kW + x]);
        const Worst w = compare(got, want);
        EXPECT_LE(w.diff, 1) << c.name << " at " << w.x << "," << w.y;
    }
}

// A picture of varying colour and alpha (some texels fully transparent), inside a larger
// one: the part drawn starts at (3, 2) of a picture kStride texels wide.
constexpr int kStride = 40, kRows = 30, kPartX = 3, kPartY = 2, kPartW = 31, kPartH = 23;

std::vector<uint8_t> picture() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kStride) * kRows * 4);
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kStride; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * kStride + x) * 4];
            p[0] = static_cast<uint8_t>(x * 8);
            p[1] = static_cast<uint8_t>(255 - y * 9);
            p[2] = static_cast<uint8_t>((x * y * 7) & 255);
            p[3] = (x + y) % 7 == 0 ? 0 : static_cast<uint8_t>(255 - ((x * 13 + y * 3) % 160));
        }
    return rgba;
}

struct Mapping {
    const char* name;
    float originX, originY, duX, duY, dvX, dvY;
    Color4B modulate;
};

// The picture drawn pixel by pixel: each pixel's centre mapped back onto the part, the four
// texels around it mixed by their distance (premultiplied, transparent beyond the part).
std::vector<uint32_t> reference(const std::vector<uint8_t>& rgba, const Mapping& m) {
    std::vector<uint32_t> out = background();
    const double det = double(m.duX) * m.dvY - double(m.duY) * m.dvX;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double qx = x + 0.5 - m.originX, qy = y + 0.5 - m.originY;
            const double u = (m.dvY * qx - m.dvX * qy) / det * kPartW - 0.5;
            const double v = (-m.duY * qx + m.duX * qy) / det * kPartH - 0.5;
            if (u <= -1 || v <= -1 || u >= kPartW || v >= kPartH)
                continue;
            const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            const double fx = u - x0, fy = v - y0;
            double s[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const int tx = x0 + (k & 1), ty = y0 + (k >> 1);
                if (tx < 0 || ty < 0 || tx >= kPartW || ty >= kPartH)
                    continue;
                const uint8_t* p =
                    &rgba[(static_cast<size_t>(kPartY + ty) * kStride + kPartX + tx) * 4];
                const double w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
                for (int c = 0; c < 3; ++c)
                    s[c] += w * p[c] * p[3] / 255.0;
                s[3] += w * p[3];
            }
            const double fade = m.modulate.a / 255.0;
            s[0] *= m.modulate.r / 255.0 * fade;
            s[1] *= m.modulate.g / 255.0 * fade;
            s[2] *= m.modulate.b / 255.0 * fade;
            s[3] *= fade;
            out[static_cast<size_t>(y) * kW + x] = overRef(s, out[static_cast<size_t>(y) * kW + x]);
        }
    return out;
}

TEST(SurfaceBlendPicture, GivesTheBilinearPictureAtAnyScaleAndAngle) {
    const float c30 = std::cos(0.5236f), s30 = std::sin(0.5236f);
    const Mapping cases[] = {
        {"as it is", 7, 9, kPartW, 0, 0, kPartH, Color4B(255, 255, 255, 255)},
        {"shrunk", 4.3f, 5.6f, 13.2f, 0, 0, 9.7f, Color4B(255, 255, 255, 255)},
        {"enlarged past the edges", -20, -10, 95, 0, 0, 70, Color4B(255, 255, 255, 255)},
        {"mirrored and upside down", 50, 40, -kPartW, 0, 0, -kPartH, Color4B(255, 255, 255, 255)},
        {"turned", 30, 2, 40 * c30, 40 * s30, -30 * s30, 30 * c30, Color4B(255, 255, 255, 255)},
        {"sheared", 5, 5, 35, 8, 12, 30, Color4B(255, 255, 255, 255)},
        {"faded", 7, 9, kPartW, 0, 0, kPartH, Color4B(255, 255, 255, 100)},
        {"tinted and faded, turned", 30, 2, 40 * c30, 40 * s30, -30 * s30, 30 * c30,
         Color4B(255, 138, 30, 180)},
    };
    const std::vector<uint8_t> rgba = picture();
    for (const Mapping& m : cases) {
        std::vector<uint32_t> got = background();
        SurfaceBlend::picture(targetOf(got), rgba.data(), kStride, kPartX, kPartY, kPartW, kPartH,
                              m.originX, m.originY, m.duX, m.duY, m.dvX, m.dvY, m.modulate);
        // The filter's weights are kept in 1/256ths and each step rounds: a few levels.
        const Worst w = compare(got, reference(rgba, m));
        EXPECT_LE(w.diff, 3) << m.name << " at " << w.x << "," << w.y;
    }
}

TEST(SurfaceBlendPicture, KeepsWithinTheClip) {
    const std::vector<uint8_t> rgba = picture();
    std::vector<uint32_t> got = background();
    SurfaceBlend::picture(targetOf(got, 10, 12, 20, 9), rgba.data(), kStride, kPartX, kPartY,
                          kPartW, kPartH, -5, -5, 80, 10, -10, 70, Color4B(255, 255, 255, 255));
    const std::vector<uint32_t> before = background();
    int changedInside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const size_t i = static_cast<size_t>(y) * kW + x;
            const bool inside = x >= 10 && x < 30 && y >= 12 && y < 21;
            if (!inside) {
                EXPECT_EQ(got[i], before[i]) << x << "," << y;
            }
            changedInside += inside && got[i] != before[i];
        }
    EXPECT_GT(changedInside, 100);
}

// A transform of no area, or not a number, or far too large draws nothing and returns.
TEST(SurfaceBlendPicture, DegenerateMappingsDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Mapping cases[] = {
        {"flat", 5, 5, 30, 0, 60, 0, Color4B(255, 255, 255, 255)},
        {"a point", 5, 5, 0, 0, 0, 0, Color4B(255, 255, 255, 255)},
        {"not a number", nan, 5, 30, 0, 0, 30, Color4B(255, 255, 255, 255)},
        {"infinite", 5, 5, inf, 0, 0, 30, Color4B(255, 255, 255, 255)},
        {"invisible", 5, 5, 30, 0, 0, 30, Color4B(255, 255, 255, 0)},
        {"far beyond the output", 1.7e34f, 5, 30, 0, 0, 30, Color4B(255, 255, 255, 255)},
    };
    const std::vector<uint8_t> rgba = picture();
    for (const Mapping& m : cases) {
        std::vector<uint32_t> got = background();
        SurfaceBlend::picture(targetOf(got), rgba.data(), kStride, kPartX, kPartY, kPartW, kPartH,
                              m.originX, m.originY, m.duX, m.duY, m.dvX, m.dvY, m.modulate);
        EXPECT_EQ(got, background()) << m.name;
    }
    // Far too large to draw pixel by pixel: clipped to the output and drawn, quickly.
    std::vector<uint32_t> got = background();
    SurfaceBlend::picture(targetOf(got), rgba.data(), kStride, kPartX, kPartY, kPartW, kPartH,
                          -1e9f, -1e9f, 3e9f, 0, 0, 3e9f, Color4B(255, 255, 255, 255));
    EXPECT_NE(got, background());
    // Corners beyond what a float holds (the edges' sum is infinite): drawn, and ends.
    SurfaceBlend::picture(targetOf(got), rgba.data(), kStride, kPartX, kPartY, kPartW, kPartH,
                          -1e38f, -1e38f, 3e38f, 3e38f, 3e38f, -3e38f, Color4B(255, 255, 255, 255));
}

} // namespace
