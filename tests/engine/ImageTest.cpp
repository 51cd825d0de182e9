// Decoding PNG and JPEG with stb: good pictures decode to RGBA8, bad bytes are refused.
#include <engine/Image.h>

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <engine/FileUtils.h>

namespace {

using engine::Image;

// A picture with a different colour in every pixel, and some transparency.
std::vector<uint8_t> testPixels(int w, int h) {
    // Bytes go in row by row from the top, four per pixel in R, G, B, A order, so pixel (x, y)
    // starts at (y * w + x) * 4. The tests below compare and index decoded data in the same
    // layout.
    std::vector<uint8_t> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red climbs from 0 in the first column to 255 in the last: with w = 37 the divisor is
            // 36, so x = 1 gives 7 and x = 36 gives 255. The max keeps a one-pixel-wide picture
            // from dividing by zero.
            p.push_back(static_cast<uint8_t>(x * 255 / std::max(1, w - 1)));
            p.push_back(static_cast<uint8_t>(y * 255 / std::max(1, h - 1)));
            p.push_back(128);
            // The left half is opaque and the rest has alpha 64. With w = 37 the split is at 18,
            // so columns 0 to 17 are opaque; a decoder that dropped alpha or multiplied it into
            // the colours would not match.
            p.push_back(static_cast<uint8_t>(x < w / 2 ? 255 : 64));
        }
    return p;
}

// Test input comes from Image's own encoder, so the decoding tests are round trips and need no
// picture files. The checks are EXPECT because ASSERT can only be used in functions returning
// void; after a failure the caller goes on with whatever is in out.
std::string encoded(int w, int h, Image::kFormat format) {
    auto pixels = testPixels(w, h);
    Image raw;
    EXPECT_TRUE(raw.initWithRawData(pixels.data(), w, h));
    std::string out;
    EXPECT_TRUE(raw.encode(format, out));
    return out;
}

// PNG is lossless, so the whole buffer can be compared. The unequal sides would also reveal
// swapped width and height.
TEST(Image, PngDecodesToTheSamePixels) {
    std::string png = encoded(37, 21, Image::kFormat::kPng);
    Image img;
    ASSERT_TRUE(img.initWithImageData(png));
    EXPECT_EQ(img.getWidth(), 37);
    EXPECT_EQ(img.getHeight(), 21);
    EXPECT_EQ(img.getFileType(), Image::kFormat::kPng);
    EXPECT_EQ(img.getData(), testPixels(37, 21));
}

// A texture takes the decoded pixels over instead of copying a picture-sized buffer.
TEST(Image, TakeDataHandsThePixelsOverAndEmptiesTheImage) {
    std::string png = encoded(37, 21, Image::kFormat::kPng);
    Image img;
    ASSERT_TRUE(img.initWithImageData(png));
    // The address is noted before the handover: a moved vector keeps its storage, so an equal
    // address afterwards proves that nothing was copied.
    const uint8_t* decoded = img.getData().data();
    std::vector<uint8_t> taken = img.takeData();
    EXPECT_EQ(taken.data(), decoded);
    EXPECT_EQ(taken, testPixels(37, 21));
    // Size and pixels must go together, or the image would claim 37 x 21 pixels with no data
    // behind them. Taking a second time gives an empty vector.
    EXPECT_TRUE(img.isEmpty());
    EXPECT_EQ(img.getWidth(), 0);
    EXPECT_EQ(img.getHeight(), 0);
    EXPECT_TRUE(img.takeData().empty());
}

// JPEG stores no alpha and changes colours slightly, so this checks size, format and opacity, then
// two red values with wide margins instead of the whole buffer.
TEST(Image, JpegDecodesToOpaquePixelsOfTheRightSize) {
    std::string jpg = encoded(64, 48, Image::kFormat::kJpeg);
    Image img;
    ASSERT_TRUE(img.initWithImageData(jpg));
    EXPECT_EQ(img.getWidth(), 64);
    EXPECT_EQ(img.getHeight(), 48);
    EXPECT_EQ(img.getFileType(), Image::kFormat::kJpeg);
    // ASSERT guards the indexing below; RGBA8 needs 64 * 48 * 4 = 12288 bytes.
    ASSERT_EQ(img.getDataLen(), 64u * 48 * 4);
    EXPECT_EQ(img.getData()[3], 255);
    // Lossy, but close: the top-left pixel is dark red-free, the far right is red.
    EXPECT_LT(img.getData()[0], 40);
    // Pixel 63 ends the top row, so its red byte is at index 252. The source value there was 63 *
    // 255 / 63 = 255.
    EXPECT_GT(img.getData()[(63) * 4], 200);
}

TEST(Image, SizeFromTheHeaderOnly) {
    for (auto format : {Image::kFormat::kPng, Image::kFormat::kJpeg}) {
        std::string bytes = encoded(300, 20, format);
        int w = 0, h = 0;
        // The first few hundred bytes are enough.
        EXPECT_TRUE(Image::readSize(reinterpret_cast<const unsigned char*>(bytes.data()),
                                    std::min<size_t>(bytes.size(), 400), w, h));
        EXPECT_EQ(w, 300);
        EXPECT_EQ(h, 20);
    }
}

TEST(Image, BadBytesAreRefusedWithALogLine) {
    std::string png = encoded(40, 40, Image::kFormat::kPng);
    std::string jpg = encoded(40, 40, Image::kFormat::kJpeg);
    // A PNG whose header claims 100000 x 100000 pixels.
    std::string huge = png;
    // A PNG's width is at bytes 16 to 19, after the 8-byte signature and the header chunk's length
    // and type, highest byte first: 0x000186A0 is 100000.
    huge[16] = 0, huge[17] = 1, huge[18] = static_cast<char>(0x86),
    huge[19] = static_cast<char>(0xA0);
    // The height follows in the same form. Decoded to RGBA8, such a picture would need 40 GB, so
    // the claim has to be refused before memory is reserved for it.
    huge[20] = 0, huge[21] = 1, huge[22] = static_cast<char>(0x86),
    huge[23] = static_cast<char>(0xA0);
    struct Case {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "<html>not found</html>"},
        {"GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;"},
        {"PNG signature only", png.substr(0, 8)},
        {"PNG cut in half", png.substr(0, png.size() / 2)},
        {"PNG without its last chunks", png.substr(0, png.size() - 20)},
        {"JPEG signature only", jpg.substr(0, 3)},
        {"JPEG cut before the image data", jpg.substr(0, 200)},
        {"JPEG without its end marker", jpg.substr(0, jpg.size() - 2)},
        {"PNG larger than the limit", huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own capture, so a line logged for an earlier case cannot satisfy the
        // check for this one.
        testing_support::LogCapture log;
        Image img;
        EXPECT_FALSE(img.initWithImageData(c.bytes));
        EXPECT_TRUE(img.isEmpty());
        EXPECT_EQ(img.getWidth(), 0);
        EXPECT_TRUE(log.contains("Image"));
    }
}

// The extension chooses the format: upper-case JPG works, while bmp is refused. An image without
// pixels cannot be saved, even under a good name.
TEST(Image, SavesPngAndJpegFilesThatReadBack) {
    testing_support::TempDir dir;
    auto pixels = testPixels(16, 8);
    Image img;
    ASSERT_TRUE(img.initWithRawData(pixels.data(), 16, 8));
    ASSERT_TRUE(img.saveToFile(dir.path() + "capture.png"));
    ASSERT_TRUE(img.saveToFile(dir.path() + "capture.JPG"));
    testing_support::LogCapture log;
    EXPECT_FALSE(img.saveToFile(dir.path() + "capture.bmp"));
    EXPECT_FALSE(Image().saveToFile(dir.path() + "empty.png"));

    Image png, jpg;
    ASSERT_TRUE(png.initWithImageFile(dir.path() + "capture.png"));
    // Only the PNG can match the source exactly; for the lossy JPEG the width is enough to show
    // that it was read back.
    EXPECT_EQ(png.getData(), pixels);
    EXPECT_EQ(png.getFilePath(), dir.path() + "capture.png");
    ASSERT_TRUE(jpg.initWithImageFile(dir.path() + "capture.JPG"));
    EXPECT_EQ(jpg.getWidth(), 16);
    EXPECT_FALSE(Image().initWithImageFile(dir.path() + "missing.png"));
}

} // namespace
