// Sprite sheets into named frames, with the sheet's own texture or a chosen one, and the
// removal rules the scenes rely on.
#include <engine/Base64.h>
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/SpriteFrameCache.h>
#include <engine/TextureCache.h>

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using engine::Rect;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::Texture2D;
using engine::TextureCache;

// Loads plist sheets and PNGs from a temporary resource tree into the shared SpriteFrameCache and
// checks which frames result, whose texture they show and which survive removal. Every PNG is
// filled with one shade, so the first byte of a texture's pixels tells which file it came from.
// The sheets are put together as text, from rectangle to frame to whole plist, which lets a test
// write a bad entry as easily as a good one. The caches are singletons, so the fixture points
// FileUtils at its own folder before a test and empties both caches after it.
std::string pngBytes(int w, int h, uint8_t shade) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, shade);
    engine::Image img;
    img.initWithRawData(px.data(), w, h);
    std::string out;
    img.encode(engine::Image::kFormat::kPng, out);
    return out;
}

// The body is the inside of the frame's dict, so a caller can append keys such as rotated after
// rect(). Nothing is escaped: both strings must already be valid XML text.
std::string frame(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}
// Zero and negative numbers pass through unchanged, which the test of bad frames relies on.
std::string rect(int x, int y, int w, int h) {
    return "<key>x</key><integer>" + std::to_string(x) + "</integer><key>y</key><integer>" +
           std::to_string(y) + "</integer><key>w</key><integer>" + std::to_string(w) +
           "</integer><key>h</key><integer>" + std::to_string(h) + "</integer>";
}
// The texture name written here counts when a sheet is loaded without a chosen texture; a second
// argument to addSpriteFramesWithFile takes its place.
std::string sheet(const std::string& frames, const std::string& texture) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict><key>textureFileName</key><string>" + texture +
           "</string></dict></dict></plist>\n";
}

const char* kPeople = "csb/zuno_UI/res/images/people_sprite.plist";

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    // The search paths let tests use short names: "people_a.png" is found under
    // csb/material/listener and "other.plist" under csb. The shades 1, 2 and 3 differ and none is
    // 0, which shadeOf keeps for a missing frame.
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(_dir.path());
        fu->setSearchPaths({"csb", "csb/zuno_UI/res/images", "csb/material/listener"});
        _dir.write("csb/zuno_UI/res/images/people_sprite.png", pngBytes(256, 128, 1));
        _dir.write("csb/material/listener/people_a.png", pngBytes(256, 128, 2));
        _dir.write("csb/material/listener/people_b.png", pngBytes(256, 128, 3));
        // Both frames lie inside the 256 x 128 picture: the face is 60 x 40 but rotated, so it
        // covers x 100 to 140 and y 0 to 60.
        _dir.write(kPeople, sheet(frame("images/people_body_0.png", rect(0, 0, 100, 120)) +
                                      frame("images/people_face_0.png",
                                            rect(100, 0, 60, 40) + "<key>rotated</key><true/>"),
                                  "people_sprite.png"));
        _cache = SpriteFrameCache::getInstance();
    }
    void TearDown() override {
        // Users go before what they use: autoreleased objects first, then the cached frames, then
        // the textures those frames refer to.
        engine::AutoreleasePool::getInstance()->drain();
        _cache->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
    }
    // The end of a frame: autoreleased objects are let go.
    void endFrame() { engine::AutoreleasePool::getInstance()->drain(); }
    // Reads the first byte of the whole texture, not of the frame's rectangle, which is enough
    // because a file has a single shade. It goes through the logging lookup, so a missing name
    // gives 0 and a log line.
    uint8_t shadeOf(const std::string& name) {
        SpriteFrame* f = _cache->getSpriteFrameByName(name);
        return f ? f->getTexture()->getPixels().at(0) : 0;
    }

    testing_support::TempDir _dir;
    // Points to the singleton, which the fixture does not own.
    SpriteFrameCache* _cache = nullptr;
};

TEST_F(SpriteFrameCacheTest, SheetWithItsOwnTexture) {
    ASSERT_TRUE(_cache->addSpriteFramesWithFile(kPeople));
    EXPECT_TRUE(_cache->isSpriteFramesWithFileLoaded(kPeople));
    SpriteFrame* body = _cache->getSpriteFrameByName("images/people_body_0.png");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getRect(), Rect(0, 0, 100, 120));
    EXPECT_FALSE(body->isRotated());
    // The sheet gives no original size, so the size of the rectangle stands in for it.
    EXPECT_EQ(body->getOriginalSize(), engine::Size(100, 120));
    EXPECT_EQ(body->getTexture()->getPath(),
              _dir.path() + "csb/zuno_UI/res/images/people_sprite.png");
    SpriteFrame* face = _cache->getSpriteFrameByName("images/people_face_0.png");
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->isRotated());
    // Rotation is only a flag: the rectangle keeps the 60 x 40 written in the sheet and is not
    // turned to 40 x 60.
    EXPECT_EQ(face->getRect(), Rect(100, 0, 60, 40));
    EXPECT_EQ(shadeOf("images/people_body_0.png"), 1);

    // Capturing starts only now, so the empty log speaks for the two lookups below.
    // findSpriteFrame is the quiet way to ask; getSpriteFrameByName logs a name it does not know.
    testing_support::LogCapture log;
    EXPECT_EQ(_cache->findSpriteFrame("images/people_body_0.png"), body);
    EXPECT_EQ(_cache->findSpriteFrame("images/nobody.png"), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SpriteFrameCacheTest, RemoveAndAddAgainWithAChosenTexture) {
    // What a listener does: the shared layout, each with its own texture.
    ASSERT_TRUE(_cache->addSpriteFramesWithFile(kPeople, "csb/material/listener/people_a.png"));
    // This reference plays the part of a sprite on screen: it keeps the frame, and through it the
    // texture, alive after the cache lets go.
    engine::RefPtr<SpriteFrame> shownByA(_cache->getSpriteFrameByName("images/people_body_0.png"));
    EXPECT_EQ(shadeOf("images/people_body_0.png"), 2);

    _cache->removeSpriteFramesFromFile(kPeople);
    EXPECT_FALSE(_cache->isSpriteFramesWithFileLoaded(kPeople));
    {
        testing_support::LogCapture log;
        EXPECT_EQ(_cache->getSpriteFrameByName("images/people_body_0.png"), nullptr);
        EXPECT_TRUE(log.contains("images/people_body_0.png"));
    }
    ASSERT_TRUE(_cache->addSpriteFramesWithFile(kPeople, "csb/material/listener/people_b.png"));
    EXPECT_EQ(shadeOf("images/people_body_0.png"), 3);
    // The sprite that still shows A's frame keeps A's texture.
    EXPECT_EQ(shownByA->getTexture()->getPixels().at(0), 2);

    // Adding again without removing first also switches the texture.
    ASSERT_TRUE(_cache->addSpriteFramesWithFile(kPeople, "people_a.png"));
    // Looks at the other frame this time, to show that the switch reaches the whole sheet. The
    // count stays at 2 because the frames are replaced under their names, not added beside the old
    // ones.
    EXPECT_EQ(shadeOf("images/people_face_0.png"), 2);
    EXPECT_EQ(_cache->getSpriteFrameCount(), 2u);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetLeavesFramesAddedLaterByOthers) {
    ASSERT_TRUE(_cache->addSpriteFramesWithFile(kPeople));
    _dir.write("csb/other.plist",
               sheet(frame("images/people_face_0.png", rect(0, 0, 10, 10)), "people_a.png"));
    // This sheet reuses the name of the face, so from here on that name belongs to other.plist.
    ASSERT_TRUE(_cache->addSpriteFramesWithFile("other.plist", "people_a.png"));
    Texture2D* banner = TextureCache::getInstance()->addImage("people_b.png");
    _cache->addSpriteFrame(SpriteFrame::createWithTexture(banner), "images/people_body_0.png");

    // Both names are listed in this sheet, but the frames now under them came from elsewhere.
    // Removal must go by who added a frame, not by name alone; the shades 2 and 3 show that the
    // newcomers stayed.
    _cache->removeSpriteFramesFromFile(kPeople);
    EXPECT_EQ(shadeOf("images/people_face_0.png"), 2);
    EXPECT_EQ(shadeOf("images/people_body_0.png"), 3);
}

TEST_F(SpriteFrameCacheTest, UnusedFramesAndThenUnusedTexturesGo) {
    ASSERT_TRUE(_cache->addSpriteFramesWithFile(kPeople));
    // References left in the autorelease pool would make frames count as used, so the pool is
    // drained before anything is judged unused.
    endFrame();
    engine::RefPtr<SpriteFrame> held(_cache->getSpriteFrameByName("images/people_face_0.png"));
    auto* textures = TextureCache::getInstance();

    // The order a scene clears caches in: frames first, then textures.
    _cache->removeUnusedSpriteFrames();
    // A frame holds its texture, so clearing textures first would find this one still in use and
    // leave it behind.
    textures->removeUnusedTextures();
    EXPECT_EQ(_cache->getSpriteFrameCount(), 1u);
    EXPECT_EQ(textures->getTextureCount(), 1u) << "the held frame keeps its texture";

    held.reset();
    _cache->removeUnusedSpriteFrames();
    textures->removeUnusedTextures();
    EXPECT_EQ(_cache->getSpriteFrameCount(), 0u);
    EXPECT_EQ(textures->getTextureCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, OneFrameFromABase64Picture) {
    // An event banner: Base64 text -> image -> texture -> a frame under a name.
    std::string base64 = engine::Base64::encode(pngBytes(12, 6, 77));
    engine::Image image;
    ASSERT_TRUE(image.initWithImageData(engine::Base64::decode(base64)));
    engine::RefPtr<Texture2D> texture(new Texture2D());
    // The new object starts with a count of 1 and RefPtr makes it 2, so this brings it back to 1;
    // without it the texture would never be freed.
    texture->release(); // RefPtr holds the only reference
    ASSERT_TRUE(texture->initWithImage(&image));
    SpriteFrame* f = SpriteFrame::create(texture.get(), Rect(0, 0, 12, 6));
    _cache->addSpriteFrame(f, "eventBanner.png");
    // After the drain the frame lives only by the cache's reference, so finding it below shows
    // that addSpriteFrame retained it.
    endFrame();
    SpriteFrame* got = _cache->getSpriteFrameByName("eventBanner.png");
    ASSERT_EQ(got, f);
    EXPECT_EQ(got->getTexture()->getPixels().at(0), 77);
}

TEST_F(SpriteFrameCacheTest, BadSheetsAndFramesAreLoggedAndSkipped) {
    _dir.write("csb/broken.plist", "<plist><dict><key>frames</key>");
    _dir.write("csb/noframes.plist",
               "<plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>");
    _dir.write("csb/notexture.plist", sheet(frame("a.png", rect(0, 0, 4, 4)), "nowhere.png"));
    _dir.write(
        "csb/frames.plist",
        sheet(frame("ok.png", rect(0, 0, 4, 4)) +
                  frame("no_h.png", "<key>x</key><integer>0</integer><key>y</key>"
                                    "<integer>0</integer><key>w</key><integer>4</integer>") +
                  frame("text.png",
                        "<key>x</key><string>left</string><key>y</key><integer>0</integer>"
                        "<key>w</key><integer>4</integer><key>h</key>"
                        "<integer>4</integer>") +
                  frame("zero.png", rect(0, 0, 0, 4)) + frame("negative.png", rect(-5, 0, 4, 4)) +
                  frame("outside.png", rect(300, 0, 10, 10)) +
                  frame("edge.png", rect(250, 120, 10, 10)) +
                  frame("edge_rotated.png", rect(240, 100, 40, 20) + "<key>rotated</key><true/>"),
              "people_a.png"));
    testing_support::LogCapture log;
    EXPECT_FALSE(_cache->addSpriteFramesWithFile("csb/missing.plist"));
    EXPECT_FALSE(_cache->addSpriteFramesWithFile("broken.plist"));
    EXPECT_FALSE(_cache->addSpriteFramesWithFile("noframes.plist"));
    EXPECT_FALSE(_cache->addSpriteFramesWithFile("notexture.plist"));
    // The sheet itself is good here. A chosen texture that is missing fails the load, with no
    // fallback to the texture the sheet names.
    EXPECT_FALSE(_cache->addSpriteFramesWithFile(kPeople, "csb/material/listener/gone.png"));
    EXPECT_EQ(_cache->getSpriteFrameCount(), 0u);

    // The load succeeds although five of the eight frames are skipped: a bad frame does not take
    // its neighbours with it.
    EXPECT_TRUE(_cache->addSpriteFramesWithFile("frames.plist"));
    EXPECT_NE(_cache->getSpriteFrameByName("ok.png"), nullptr);
    for (const char* skipped :
         {"no_h.png", "text.png", "zero.png", "negative.png", "outside.png"}) {
        SCOPED_TRACE(skipped);
        EXPECT_EQ(_cache->getSpriteFrameByName(skipped), nullptr);
        EXPECT_TRUE(log.contains(std::string("\"") + skipped + "\""));
    }
    // Clipped to the 256 x 128 texture.
    ASSERT_NE(_cache->getSpriteFrameByName("edge.png"), nullptr);
    // 250 + 10 passes 256 by 4 and 120 + 10 passes 128 by 2, which leaves 6 x 8.
    EXPECT_EQ(_cache->getSpriteFrameByName("edge.png")->getRect(), Rect(250, 120, 6, 8));
    ASSERT_NE(_cache->getSpriteFrameByName("edge_rotated.png"), nullptr);
    // Rotated 40 x 20 occupies 20 across and 40 down: 20 x 28 fits, so 28 x 16 shown.
    EXPECT_EQ(_cache->getSpriteFrameByName("edge_rotated.png")->getRect(), Rect(240, 100, 28, 16));
    for (const char* name :
         {"missing.plist", "broken.plist", "noframes.plist", "nowhere.png", "gone.png"})
        EXPECT_TRUE(log.contains(name)) << name;
}

} // namespace
