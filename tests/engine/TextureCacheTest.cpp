// The texture cache: one texture per file, images under keys, and removal of what nobody
// uses any more.
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/TextureCache.h>

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

using engine::Image;
using engine::Texture2D;
using engine::TextureCache;

// Checks when TextureCache hands out an existing texture, when it makes a new one and when it lets
// one go. The fixture writes two good PNGs, a text file and a cut-off PNG, and the tests compare
// pointers, counts and first pixel bytes. Loading a file only needs the picture's size; the pixels
// are decoded at the first getPixels, so a file can pass the first stage and fail the second. The
// cache is a singleton and is emptied after every test.
std::string pngBytes(int w, int h, uint8_t shade) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, shade);
    Image img;
    img.initWithRawData(px.data(), w, h);
    std::string out;
    img.encode(Image::kFormat::kPng, out);
    return out;
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(_dir.path());
        fu->setSearchPaths({"csb/material/listener"});
        _dir.write("csb/material/listener/people_a.png", pngBytes(8, 4, 10));
        _dir.write("csb/material/listener/people_b.png", pngBytes(8, 4, 200));
        _dir.write("csb/material/listener/not_a_picture.png", "plain text");
        std::string png = pngBytes(8, 4, 50);
        // A PNG ends with a 12-byte end chunk, so dropping 30 bytes also cuts into the image data,
        // while the header with the size stays whole.
        _dir.write("csb/material/listener/truncated.png", png.substr(0, png.size() - 30));
        _cache = TextureCache::getInstance();
    }
    void TearDown() override { _cache->removeAllTextures(); }

    testing_support::TempDir _dir;
    TextureCache* _cache = nullptr;
};

TEST_F(TextureCacheTest, OneTexturePerFileWithPixelsDecodedOnDemand) {
    Texture2D* a = _cache->addImage("people_a.png");
    ASSERT_NE(a, nullptr);
    // A short name and a longer path lead to the same file, so they must give the same object and
    // not a second copy.
    EXPECT_EQ(_cache->addImage("csb/material/listener/people_a.png"), a);
    EXPECT_EQ(_cache->getTextureForKey("people_a.png"), a);
    EXPECT_EQ(_cache->getTextureForKey(a->getPath()), a);
    EXPECT_EQ(a->getPath(), _dir.path() + "csb/material/listener/people_a.png");
    EXPECT_EQ(a->getPixelsWide(), 8);
    EXPECT_EQ(a->getPixelsHigh(), 4);
    // The width and height above were known without decoding; the pixels arrive with the getPixels
    // call below, 8 x 4 pixels of 4 bytes.
    EXPECT_FALSE(a->hasPixels());
    ASSERT_EQ(a->getPixels().size(), 8u * 4 * 4);
    EXPECT_EQ(a->getPixels()[0], 10);
    EXPECT_EQ(_cache->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, MissingAndBrokenFilesGiveNoTexture) {
    testing_support::LogCapture log;
    EXPECT_EQ(_cache->addImage("people_missing.png"), nullptr);
    EXPECT_EQ(_cache->addImage("not_a_picture.png"), nullptr);
    EXPECT_EQ(_cache->addImage(""), nullptr);
    // Failures leave no entry behind, under any of the three names.
    EXPECT_EQ(_cache->getTextureCount(), 0u);
    EXPECT_TRUE(log.contains("people_missing.png"));
    EXPECT_TRUE(log.contains("not_a_picture.png"));

    // The header is fine, the data is cut off: the texture exists, its pixels do not.
    Texture2D* t = _cache->addImage("truncated.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->getPixels().empty());
    // Asked a second time on purpose: a failed decode is remembered, so this call must not try and
    // log again.
    EXPECT_TRUE(t->getPixels().empty());
    EXPECT_EQ(log.count("Texture2D: cannot decode"), 1) << "logged once, not on every frame";
}

TEST_F(TextureCacheTest, ImagesUnderAKeyAreReplacedInPlace) {
    Image first;
    ASSERT_TRUE(first.initWithImageData(pngBytes(4, 4, 1)));
    Texture2D* t = _cache->addImage(&first, "eventBanner.png");
    ASSERT_NE(t, nullptr);
    // Any shared pointer will do here; it stands for the copy a renderer keeps of the picture.
    t->setRendererData(std::make_shared<int>(7));
    unsigned version = t->getVersion();

    Image second;
    ASSERT_TRUE(second.initWithImageData(pngBytes(6, 2, 99)));
    // The same object comes back with new contents, so whoever holds the texture sees the new
    // picture without asking the cache again.
    EXPECT_EQ(_cache->addImage(&second, "eventBanner.png"), t);
    EXPECT_EQ(t->getPixelsWide(), 6);
    EXPECT_EQ(t->getPixels()[0], 99);
    EXPECT_GT(t->getVersion(), version);
    EXPECT_EQ(t->getRendererData(), nullptr) << "the renderer's copy is stale";

    testing_support::LogCapture log;
    Image empty;
    // An image without data and an empty key are both refused.
    EXPECT_EQ(_cache->addImage(&empty, "other"), nullptr);
    EXPECT_EQ(_cache->addImage(&second, ""), nullptr);
}

TEST_F(TextureCacheTest, RemovingUnusedKeepsTexturesSomeoneHolds) {
    Texture2D* a = _cache->addImage("people_a.png");
    Texture2D* b = _cache->addImage("people_b.png");
    ASSERT_TRUE(a && b);
    engine::RefPtr<Texture2D> held(a);
    // The first texture has two owners, the cache and held; the second has only the cache and is
    // freed here, so b must not be used afterwards.
    _cache->removeUnusedTextures();
    EXPECT_EQ(_cache->getTextureForKey("people_a.png"), a);
    EXPECT_EQ(_cache->getTextureForKey("people_b.png"), nullptr);

    // Removing by key drops the cache's reference only.
    EXPECT_TRUE(_cache->removeTextureForKey("people_a.png"));
    // The key is already gone, so the second removal reports false.
    EXPECT_FALSE(_cache->removeTextureForKey("people_a.png"));
    EXPECT_EQ(held->getReferenceCount(), 1u);
    EXPECT_EQ(held->getPixelsWide(), 8);

    // Adding again makes a new texture.
    Texture2D* again = _cache->addImage("people_a.png");
    // The old texture is still alive through held, so the new one cannot have landed at its
    // address and the comparison means something.
    EXPECT_NE(again, held.get());
    _cache->removeTexture(again);
    _cache->addImage("people_b.png");
    _cache->removeAllTextures();
    EXPECT_EQ(_cache->getTextureCount(), 0u);
}

} // namespace
