// Pictures decoded on the worker thread: asked for through the texture cache
// (addImageAsync) or by a texture itself, answered on the main thread, each file decoded
// once, broken files answered with nothing, and the decoder or the cache going away while
// decodes are on their way.
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/PictureDecoder.h>
#include <engine/TextureCache.h>

#include "HeadlessFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using engine::Image;
using engine::PictureDecoder;
using engine::RefPtr;
using engine::Texture2D;
using engine::TextureCache;

std::string pngBytes(int w, int h, uint8_t shade) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, shade);
    // Some variety, so the encoder cannot make the file tiny and the decode instant.
    for (size_t i = 0; i < px.size(); i += 4)
        px[i + 1] = static_cast<uint8_t>(i * 2654435761u >> 24);
    Image img;
    img.initWithRawData(px.data(), w, h);
    std::string out;
    img.encode(Image::kFormat::kPng, out);
    return out;
}

class PictureDecodeTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        auto* fu = engine::FileUtils::getInstance();
        fu->setResourceRoot(tempDir().path());
        fu->setSearchPaths({"pictures"});
        tempDir().write("pictures/small_a.png", pngBytes(8, 4, 10));
        tempDir().write("pictures/small_b.png", pngBytes(6, 6, 200));
        tempDir().write("pictures/not_a_picture.png", "plain text");
        const std::string png = pngBytes(8, 4, 50);
        tempDir().write("pictures/truncated.png", png.substr(0, png.size() - 30));
        _cache = TextureCache::getInstance();
    }
    void TearDown() override {
        PictureDecoder::destroyInstance();
        _cache->removeAllTextures();
        HeadlessFixture::TearDown();
    }

    // Steps frames until `done` (a guard against hanging, not a speed check).
    bool stepUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    struct Answer {
        int calls = 0;
        Texture2D* texture = nullptr;
        std::thread::id thread;
    };
    void ask(const std::string& name, Answer& answer) {
        _cache->addImageAsync(name, [&answer](Texture2D* t) {
            ++answer.calls;
            answer.texture = t;
            answer.thread = std::this_thread::get_id();
        });
    }

    TextureCache* _cache = nullptr;
};

TEST_F(PictureDecodeTest, APictureAskedForTwiceIsDecodedOnceAndAnswersBothOnTheMainThread) {
    const unsigned long before = PictureDecoder::getDecodedCount();
    Answer first, second;
    ask("small_a.png", first);
    ask("pictures/small_a.png", second);
    EXPECT_EQ(first.calls, 0) << "answers come at a later frame, never inside the call";
    ASSERT_TRUE(stepUntil([&] { return first.calls && second.calls; }));
    step(2);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    ASSERT_NE(first.texture, nullptr);
    EXPECT_EQ(first.texture, second.texture);
    EXPECT_EQ(first.texture, _cache->getTextureForKey("small_a.png"));
    EXPECT_EQ(first.thread, std::this_thread::get_id());
    EXPECT_EQ(second.thread, std::this_thread::get_id());
    ASSERT_TRUE(first.texture->hasPixels());
    EXPECT_EQ(first.texture->getPixels().size(), 8u * 4 * 4);
    EXPECT_EQ(first.texture->getPixels()[0], 10);
    EXPECT_EQ(PictureDecoder::getDecodedCount() - before, 1u);

    // Asked for once more when it is in: answered at the next frame, nothing decoded.
    Answer third;
    ask("small_a.png", third);
    step();
    EXPECT_EQ(third.calls, 1);
    EXPECT_EQ(third.texture, first.texture);
    EXPECT_EQ(PictureDecoder::getDecodedCount() - before, 1u);
}

TEST_F(PictureDecodeTest, MissingAndBrokenFilesAnswerNothingWithALogLine) {
    struct Case {
        const char* name;
        bool texture; // the header is fine, so the cache keeps a texture
        const char* logged;
    };
    const Case cases[] = {
        {"missing.png", false, "picture missing.png not found"},
        {"not_a_picture.png", false, "not_a_picture.png is not a readable PNG or JPEG"},
        {"truncated.png", true, "Texture2D: cannot decode"},
        {"", false, "TextureCache: no file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs().clear();
        Answer a;
        ask(c.name, a);
        ASSERT_TRUE(stepUntil([&] { return a.calls > 0; }));
        step(2);
        EXPECT_EQ(a.calls, 1);
        EXPECT_EQ(a.texture, nullptr);
        EXPECT_TRUE(logs().contains(c.logged));
        Texture2D* t = _cache->getTextureForKey(c.name);
        EXPECT_EQ(t != nullptr, c.texture);
        if (t) {
            EXPECT_TRUE(t->getPixels().empty());
            EXPECT_FALSE(t->decodeInBackground()) << "an undecodable file is not tried again";
            EXPECT_EQ(logs().count("Texture2D: cannot decode"), 1);
        }
    }
}

TEST_F(PictureDecodeTest, PixelsWantedAtOnceAreTakenWhateverTheWorkerIsAt) {
    // Queued behind each other: getPixels finds them queued, being decoded or finished,
    // and gives the same pixels in each case.
    std::vector<RefPtr<Texture2D>> textures;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "pictures/many_" + std::to_string(i) + ".png";
        tempDir().write(name, pngBytes(64 + i, 48, static_cast<uint8_t>(i * 20)));
        RefPtr<Texture2D> t(new Texture2D());
        t->release();
        ASSERT_TRUE(t->initWithFile(engine::FileUtils::getInstance()->fullPathForFilename(name)));
        EXPECT_TRUE(t->decodeInBackground());
        textures.push_back(t);
    }
    for (size_t i = textures.size(); i-- > 0;) {
        const auto& px = textures[i]->getPixels();
        ASSERT_EQ(px.size(), static_cast<size_t>(64 + i) * 48 * 4);
        EXPECT_EQ(px[0], static_cast<uint8_t>(i * 20));
        EXPECT_FALSE(textures[i]->isDecoding());
    }
    PictureDecoder::getInstance()->waitForIdle();
    EXPECT_EQ(PictureDecoder::getInstance()->getPendingCount(), 0u);
}

TEST_F(PictureDecodeTest, TheCacheOrTheDecoderGoingAwayWhileDecodesAreOnTheirWayIsSafe) {
    for (int i = 0; i < 8; ++i)
        tempDir().write("pictures/big_" + std::to_string(i) + ".png", pngBytes(400, 300, 7));

    // The cache drops every texture while they decode: the answers still come, each with
    // its texture (held until answered) and its pixels.
    std::vector<Answer> answers(8);
    for (int i = 0; i < 8; ++i)
        ask("big_" + std::to_string(i) + ".png", answers[static_cast<size_t>(i)]);
    _cache->removeAllTextures();
    ASSERT_TRUE(stepUntil([&] {
        for (const Answer& a : answers)
            if (!a.calls)
                return false;
        return true;
    }));
    for (const Answer& a : answers) {
        ASSERT_NE(a.texture, nullptr);
        EXPECT_EQ(a.calls, 1);
    }
    step();

    // The decoder stops with decodes queued: their answers are dropped, the textures still
    // give their pixels when wanted, and a texture asked for again is decoded by the next
    // decoder.
    std::vector<RefPtr<Texture2D>> textures;
    for (int i = 0; i < 8; ++i) {
        Texture2D* t = _cache->addImage("big_" + std::to_string(i) + ".png");
        ASSERT_NE(t, nullptr);
        textures.emplace_back(t);
        EXPECT_TRUE(t->decodeInBackground([] {}));
    }
    PictureDecoder::destroyInstance();
    EXPECT_EQ(textures[0]->getPixels().size(), 400u * 300 * 4);
    Answer late;
    ask("big_7.png", late);
    ASSERT_TRUE(stepUntil([&] { return late.calls > 0; }));
    EXPECT_EQ(late.texture, textures[7].get());
    for (const auto& t : textures)
        EXPECT_EQ(t->getPixels().size(), 400u * 300 * 4);
    step(3);
    EXPECT_EQ(late.calls, 1);

    // A texture that takes another picture drops the decode on its way for the old one.
    Texture2D* t = _cache->addImage("small_a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->decodeInBackground());
    ASSERT_TRUE(
        t->initWithFile(engine::FileUtils::getInstance()->fullPathForFilename("small_b.png")));
    EXPECT_FALSE(t->isDecoding());
    ASSERT_EQ(t->getPixels().size(), 6u * 6 * 4);
    EXPECT_EQ(t->getPixels()[0], 200);
}

} // namespace
