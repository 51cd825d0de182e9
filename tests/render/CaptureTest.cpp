// Saving pictures and the engine's screen capture.
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/OffscreenRenderer.h>
#include <engine/RenderTarget.h>
#include <engine/ScreenCapture.h>

#include <stb/stb_image.h>

#include <filesystem>

#include "LogCapture.h"
#include "RenderFixture.h"
#include "TempDir.h"

using namespace engine;

namespace {

// Checks that drawn pixels survive being written to a picture file, first from a RenderTarget
// directly and then through captureScreen. Files are read back by decode() into a Decoded, whose
// pixels are compared with the drawn colours; a width of 0 marks a failed decode, so ok() has to
// be checked before at() indexes the buffer. The capture tests run a scene in the director, ask
// for a picture and then turn mainLoop(), since the callback comes from there and not from the
// request.
struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool ok() const { return width > 0; }
    Color4B at(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    }
};

// Decoded with stb (strict about truncated files, unlike SDL_image).
Decoded decode(const std::string& path) {
    Decoded d;
    std::string bytes = testing_support::readFile(path);
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb expand a JPEG's three to RGBA, so at() can step by 4
    // whatever the file held; n receives the file's own channel count and is not needed.
    unsigned char* px = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!px)
        return d;
    d.width = w;
    d.height = h;
    d.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    return d;
}

struct SaveCase {
    const char* name;
    const char* file;
    int tolerance;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

// PNG is lossless, so its colours must come back exactly, while JPEG may shift a channel by up to
// 12.
const SaveCase kSaves[] = {
    {"Png", "pic.png", 0}, {"Jpeg", "pic.jpg", 12}, {"UpperCaseJpeg", "PIC.JPEG", 12}};

class PictureSaving : public ::testing::TestWithParam<SaveCase> {};

TEST_P(PictureSaving, DecodesBackToWhatWasDrawn) {
    testing_support::TempDir dir;
    RenderTarget target(64, 48);
    target.clear(Color4B(255, 244, 230, 255));
    // The dark block fills the top-left quarter. Both sample points, (8, 8) and (56, 40), lie 16
    // pixels or more from its edge, where JPEG smears colours into each other.
    target.fillRect(0, 0, 32, 24, Color4B(58, 58, 92, 255));
    const std::string path = dir.path() + GetParam().file;
    ASSERT_TRUE(target.saveToFile(path));
    Decoded d = decode(path);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.width, 64);
    EXPECT_EQ(d.height, 48);
    const int tol = GetParam().tolerance;
    EXPECT_TRUE(render_test::colorNear(d.at(8, 8), 58, 58, 92, tol));
    EXPECT_TRUE(render_test::colorNear(d.at(56, 40), 255, 244, 230, tol));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureSaving, ::testing::ValuesIn(kSaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureSavingErrors, UnknownFormatOrUnwritablePlaceFailsWithALogLine) {
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    RenderTarget target(8, 8);
    EXPECT_FALSE(target.saveToFile(dir.path() + "pic.gif"));
    EXPECT_FALSE(target.saveToFile(dir.path() + "missing/folder/pic.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "pic.gif"));
    EXPECT_GE(log.count("render:"), 2);

    // A target without width is invalid, so saving fails although this path is a good one, and
    // reading a pixel gives transparent black.
    RenderTarget nothing(0, 10);
    EXPECT_FALSE(nothing.isValid());
    EXPECT_FALSE(nothing.saveToFile(dir.path() + "pic.png"));
    EXPECT_EQ(nothing.readPixel(0, 0), Color4B(0, 0, 0, 0));
}

// The window is 540 pixels wide for a 960-point design, 0.5625 pixels a point, so the 480 x 400
// panel comes out at 270 x 225. Captures are written to the writable path, which is why it is
// pointed at the temporary folder first; TearDown ends the director while that folder still
// exists.
class ScreenCapture : public ::testing::Test {
protected:
    void SetUp() override {
        render_test::teachFixtureKinds();
        FileUtils::getInstance()->setWritablePath(dir.path());
        render_test::makeView(540, 960, 960);
        Scene* scene = Scene::create();
        auto* panel = render_test::Swatch::create(480, 400, Color3B(255, 138, 128));
        scene->addChild(panel);
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->end(); }
    testing_support::TempDir dir;
};

TEST_F(ScreenCapture, SavesADecodableJpegOfTheWindowSizeAndCallsBackNextFrame) {
    int calls = 0;
    bool succeeded = false;
    std::string fullPath;
    // The callback writes to locals by reference, so mainLoop() has to run before they go out of
    // scope.
    captureScreen(
        [&](bool ok, const std::string& path) {
            ++calls;
            succeeded = ok;
            fullPath = path;
        },
        "screenshot.jpg");
    EXPECT_EQ(calls, 0); // not from inside the call
    Director::getInstance()->mainLoop();
    ASSERT_EQ(calls, 1);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(fullPath, dir.path() + "screenshot.jpg");
    Decoded d = decode(fullPath);
    ASSERT_TRUE(d.ok());
    EXPECT_EQ(d.width, 540);
    EXPECT_EQ(d.height, 960);
    // The panel covers the bottom-left 270 x 225 pixels.
    EXPECT_TRUE(render_test::colorNear(d.at(100, 900), 255, 138, 128, 12));
    EXPECT_TRUE(render_test::colorNear(d.at(400, 200), 0, 0, 0, 12));
    // A second turn shows that the request was used up by the first.
    Director::getInstance()->mainLoop();
    EXPECT_EQ(calls, 1);
}

TEST_F(ScreenCapture, NamesThatAreNotPlainPictureFilesFailWithoutWriting) {
    const char* const bad[] = {"",   "../escape.jpg", "sub/shot.png", "/tmp/abs.png", "shot.gif",
                               "..", "noext"};
    for (const char* name : bad) {
        testing_support::LogCapture log;
        int calls = 0;
        // Starts as true, so a callback that reports failure is needed to clear it.
        bool succeeded = true;
        captureScreen(
            [&](bool ok, const std::string&) {
                ++calls;
                succeeded = ok;
            },
            name);
        Director::getInstance()->mainLoop();
        EXPECT_EQ(calls, 1) << name;
        EXPECT_FALSE(succeeded) << name;
        EXPECT_TRUE(log.contains("captureScreen")) << name;
    }
    // This name would land beside the temporary folder, where the emptiness check below cannot see
    // it.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "../escape.jpg"));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(ScreenCapture, PngNameGivesAPng) {
    bool succeeded = false;
    std::string fullPath;
    captureScreen(
        [&](bool ok, const std::string& path) {
            succeeded = ok;
            fullPath = path;
        },
        "shot.png");
    Director::getInstance()->mainLoop();
    ASSERT_TRUE(succeeded);
    std::string bytes = testing_support::readFile(fullPath);
    ASSERT_GT(bytes.size(), 8u);
    // A PNG file begins with the byte 0x89 followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

} // namespace
