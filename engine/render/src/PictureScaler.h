#pragma once
// Private to the render module: shrinks part of an RGBA picture by averaging the area each
// new pixel covers (a box filter, with alpha weighting so transparent pixels do not darken
// the edges). Used to make pictures at the size they are shown.
#include <cstdint>
#include <vector>

namespace engine {

class PictureScaler final {
public:
    /// The part (x, y, w, h) of a picture `stride` pixels wide, shrunk to outW x outH
    /// (each no larger than the part). Straight-alpha RGBA in and out.
    static std::vector<uint8_t> shrink(const uint8_t* rgba, int stride, int x, int y, int w, int h,
                                       int outW, int outH);
    /// The same shrink, output rows [rowBegin, rowEnd) only, written into `out` (outW x
    /// outH RGBA, the other rows left as they are): a large picture can be made a band at a
    /// time, the bands giving exactly the pixels of the whole. The band's intermediate rows
    /// go into `scratch` when given (kept by the caller and reused from band to band, its
    /// capacity growing to the largest band), else into a buffer of the call's own.
    static void shrinkRows(const uint8_t* rgba, int stride, int x, int y, int w, int h, int outW,
                           int outH, int rowBegin, int rowEnd, uint8_t* out,
                           std::vector<float>* scratch = nullptr);
    /// A w x h picture mapped onto the parallelogram origin + u * du + v * dv (u, v in
    /// 0..1 across and down the picture), drawn into outW x outH pixels; bilinear, with
    /// anti-aliased edges. Straight-alpha RGBA in and out.
    static std::vector<uint8_t> transform(const uint8_t* rgba, int w, int h, float originX,
                                          float originY, float duX, float duY, float dvX, float dvY,
                                          int outW, int outH);
    /// The same mapping, output rows [rowBegin, rowEnd) only, written into `out` (outW x
    /// outH RGBA, zeroed by the caller; the other rows left as they are), so that a large
    /// turned picture can be made a band at a time with exactly the pixels of the whole.
    static void transformRows(const uint8_t* rgba, int w, int h, float originX, float originY,
                              float duX, float duY, float dvX, float dvY, int outW, int outH,
                              int rowBegin, int rowEnd, uint8_t* out);
};

} // namespace engine
