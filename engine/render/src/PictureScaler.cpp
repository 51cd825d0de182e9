/*
 * Resamples RGBA pixels on the CPU, either by area-averaged shrinking or by a bilinear mapping
 * onto a parallelogram. The two functions that return a picture allocate a zeroed output and run
 * their row-range counterparts over its full height. Both kinds sum colours weighted by alpha and
 * divide by the summed alpha at the end. No state is kept between calls apart from a caller's
 * scratch buffer, whose old contents are not used, so bands can be made in any order.
 */
#include "PictureScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// For each output index along one axis: the first input index it covers and the weights
// of the input indices from there, all spans' weights in one array (a span per output row
// or column would be an allocation each, for every band of every copy).
struct Spans {
    std::vector<int> first;
    std::vector<size_t> begin; // into weights; one more than there are spans
    std::vector<float> weights;

    size_t count(int o) const {
        return begin[static_cast<size_t>(o) + 1] - begin[static_cast<size_t>(o)];
    }
    const float* of(int o) const { return weights.data() + begin[static_cast<size_t>(o)]; }
};

// For in = 5 and out = 2 the step is 2.5: output 0 covers inputs 0 to 2 with weights 0.4, 0.4,
// 0.2, and output 1 covers inputs 2 to 4 with 0.2, 0.4, 0.4. Input 2 is shared between them.
Spans spans(int in, int out) {
    Spans result;
    result.first.resize(static_cast<size_t>(out));
    result.begin.reserve(static_cast<size_t>(out) + 1);
    // Each output covers in / out inputs, plus one it only partly covers at either end.
    result.weights.reserve(static_cast<size_t>(out) * (static_cast<size_t>(in / out) + 2));
    const double step = static_cast<double>(in) / out;
    for (int o = 0; o < out; ++o) {
        const double a = o * step, b = (o + 1) * step;
        const int first = static_cast<int>(std::floor(a));
        result.first[static_cast<size_t>(o)] = first;
        result.begin.push_back(result.weights.size());
        // Subtracting 1 from ceil(b) leaves out an input that starts exactly at b. The min keeps a
        // b rounded slightly above `in` from reaching past the last input.
        const int last = std::min(in - 1, static_cast<int>(std::ceil(b)) - 1);
        for (int i = first; i <= last; ++i) {
            const double cover = std::min<double>(b, i + 1) - std::max<double>(a, i);
            // Dividing by the step makes a span's weights add up to 1, so a flat colour keeps its
            // value.
            result.weights.push_back(static_cast<float>(cover / step));
        }
    }
    // The closing offset lets count() work for the last span too.
    result.begin.push_back(result.weights.size());
    return result;
}

} // namespace

std::vector<uint8_t> PictureScaler::shrink(const uint8_t* rgba, int stride, int x, int y, int w,
                                           int h, int outW, int outH) {
    // A negative size gives an empty vector, and shrinkRows then returns before writing.
    std::vector<uint8_t> out(static_cast<size_t>(std::max(outW, 0)) * std::max(outH, 0) * 4, 0);
    shrinkRows(rgba, stride, x, y, w, h, outW, outH, 0, outH, out.data());
    return out;
}

void PictureScaler::shrinkRows(const uint8_t* rgba, int stride, int x, int y, int w, int h,
                               int outW, int outH, int rowBegin, int rowEnd, uint8_t* out,
                               std::vector<float>* scratch) {
    rowBegin = std::max(rowBegin, 0);
    rowEnd = std::min(rowEnd, outH);
    if (!rgba || !out || w <= 0 || h <= 0 || outW <= 0 || outH <= 0 || rowBegin >= rowEnd)
        return;
    // Spans are computed for the whole output rather than the band, so a row gets the same weights
    // whichever band it falls in.
    const Spans cols = spans(w, outW), rows = spans(h, outH);
    // The input rows the band covers.
    const int inBegin = rows.first[static_cast<size_t>(rowBegin)];
    // One past the last input row needed. With h = 5 and outH = 2, the band [1, 2) reads input
    // rows 2 to 4; row 2 is also read by the band before it.
    const int inEnd =
        std::min(h, rows.first[static_cast<size_t>(rowEnd - 1)] +
                        static_cast<int>(std::max<size_t>(rows.count(rowEnd - 1), 1)));
    // Horizontal pass into premultiplied floats, then vertical.
    std::vector<float> own;
    std::vector<float>& mid = scratch ? *scratch : own;
    // A reused buffer may hold old values, but the horizontal pass overwrites each float in this
    // range. Row 0 here is input row inBegin.
    mid.resize(static_cast<size_t>(outW) * std::max(inEnd - inBegin, 0) * 4);
    for (int r = inBegin; r < inEnd; ++r) {
        const uint8_t* line = rgba + (static_cast<size_t>(y + r) * stride + x) * 4;
        float* dst = &mid[static_cast<size_t>(r - inBegin) * outW * 4];
        for (int c = 0; c < outW; ++c) {
            const int first = cols.first[static_cast<size_t>(c)];
            const size_t n = cols.count(c);
            const float* weights = cols.of(c);
            float acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < n; ++k) {
                const uint8_t* p = line + (first + static_cast<int>(k)) * 4;
                // Colours become weight * alpha * colour while acc[3] holds weight * alpha, so the
                // later division gives back straight colour.
                const float wa = weights[k] * p[3];
                acc[0] += wa * p[0];
                acc[1] += wa * p[1];
                acc[2] += wa * p[2];
                acc[3] += wa;
            }
            std::copy(acc, acc + 4, dst + c * 4);
        }
    }
    for (int r = rowBegin; r < rowEnd; ++r) {
        const int first = rows.first[static_cast<size_t>(r)];
        const size_t n = rows.count(r);
        const float* weights = rows.of(r);
        // `out` points at row 0 of the whole picture, not at the band's first row.
        uint8_t* dst = out + static_cast<size_t>(r) * outW * 4;
        for (int c = 0; c < outW; ++c) {
            float acc[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < n; ++k) {
                const float* p =
                    &mid[(static_cast<size_t>(first + static_cast<int>(k) - inBegin) * outW + c) *
                         4];
                for (int i = 0; i < 4; ++i)
                    acc[i] += weights[k] * p[i];
            }
            uint8_t* q = dst + c * 4;
            // Nothing visible was covered, and dividing by the zero alpha must be avoided.
            if (acc[3] <= 0) {
                q[0] = q[1] = q[2] = q[3] = 0;
                continue;
            }
            // An opaque red pixel averaged equally with a clear one sums to red 32512.5 and alpha
            // 127.5, giving red 255 at alpha 128 instead of a darkened red.
            for (int i = 0; i < 3; ++i)
                q[i] = static_cast<uint8_t>(std::clamp(acc[i] / acc[3] + 0.5f, 0.0f, 255.0f));
            q[3] = static_cast<uint8_t>(std::clamp(acc[3] + 0.5f, 0.0f, 255.0f));
        }
    }
}

std::vector<uint8_t> PictureScaler::transform(const uint8_t* rgba, int w, int h, float originX,
                                              float originY, float duX, float duY, float dvX,
                                              float dvY, int outW, int outH) {
    std::vector<uint8_t> out(static_cast<size_t>(std::max(0, outW)) * std::max(0, outH) * 4, 0);
    transformRows(rgba, w, h, originX, originY, duX, duY, dvX, dvY, outW, outH, 0, outH,
                  out.data());
    return out;
}

void PictureScaler::transformRows(const uint8_t* rgba, int w, int h, float originX, float originY,
                                  float duX, float duY, float dvX, float dvY, int outW, int outH,
                                  int rowBegin, int rowEnd, uint8_t* out) {
    // The signed area of the parallelogram. It is negative for a mirrored mapping, which is fine;
    // near zero the mapping has no usable inverse.
    const float det = duX * dvY - duY * dvX;
    if (!rgba || !out || w <= 0 || h <= 0 || outW <= 0 || std::fabs(det) < 1e-6f)
        return;
    rowBegin = std::max(0, rowBegin);
    rowEnd = std::min(outH, rowEnd);
    // Window pixel -> (u, v): the inverse of [du dv].
    const float iux = dvY / det, iuy = -dvX / det, ivx = -duY / det, ivy = duX / det;
    // A texel outside the picture counts as transparent, which anti-aliases the edges.
    auto texel = [&](int x, int y, float* acc, float weight) {
        if (x < 0 || y < 0 || x >= w || y >= h || weight <= 0)
            return;
        const uint8_t* p = rgba + (static_cast<size_t>(y) * w + x) * 4;
        const float wa = weight * p[3];
        acc[0] += wa * p[0];
        acc[1] += wa * p[1];
        acc[2] += wa * p[2];
        acc[3] += wa;
    };
    for (int oy = rowBegin; oy < rowEnd; ++oy) {
        for (int ox = 0; ox < outW; ++ox) {
            const float qx = ox + 0.5f - originX, qy = oy + 0.5f - originY;
            // Pixels are sampled at their centres, and the final half shifts to texel centres. A
            // 4-wide picture drawn unscaled at origin 0 gives u = 0.5 / 4 * 4 - 0.5 = 0 for the
            // first pixel, exactly texel 0.
            const float u = (iux * qx + iuy * qy) * w - 0.5f;
            const float v = (ivx * qx + ivy * qy) * h - 0.5f;
            // Beyond these limits all four taps fall outside the picture. Between -1 and 0 some
            // still hit it, which makes the soft edge.
            if (u < -1 || v < -1 || u > w || v > h)
                continue;
            // floor, not a plain cast, because u can be negative: -0.25 must give x0 = -1 and fx =
            // 0.75, where truncation would give 0 and a negative weight.
            const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            const float fx = u - x0, fy = v - y0;
            float acc[4] = {0, 0, 0, 0};
            texel(x0, y0, acc, (1 - fx) * (1 - fy));
            texel(x0 + 1, y0, acc, fx * (1 - fy));
            texel(x0, y0 + 1, acc, (1 - fx) * fy);
            texel(x0 + 1, y0 + 1, acc, fx * fy);
            if (acc[3] <= 0)
                continue;
            uint8_t* q = out + (static_cast<size_t>(oy) * outW + ox) * 4;
            for (int i = 0; i < 3; ++i)
                q[i] = static_cast<uint8_t>(std::clamp(acc[i] / acc[3] + 0.5f, 0.0f, 255.0f));
            // Alpha is not divided by the coverage, so an opaque edge pixel with 0.75 of its
            // weight inside gets alpha 191.
            q[3] = static_cast<uint8_t>(std::clamp(acc[3] + 0.5f, 0.0f, 255.0f));
        }
    }
}

} // namespace engine
