// Sprites: a picture file or a sprite frame, their sizes and rectangles, flips, and a
// missing picture leaving an empty sprite and a log line. Also sprites in layout files
// and a timeline switching a sprite's picture.
#include <engine/FileUtils.h>
#include <engine/Image.h>
#include <engine/ImageView.h>
#include <engine/LayoutLoader.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrame.h>
#include <engine/SpriteFrameCache.h>
#include <engine/Texture2D.h>
#include <engine/TextureCache.h>
#include <engine/Timeline.h>

#include <vector>

#include "HeadlessFixture.h"

using namespace engine;

namespace {

// Checks what a Sprite shows and how large it is when its picture comes from a file, a named
// frame, a layout or a timeline key. Set-up writes two PNGs, loads one as a sheet and registers
// two parts of it as frames, so a test can name a picture either way. Missing pictures are judged
// by the empty sprite and by the captured log. The frame and texture caches are shared singletons
// and are emptied before the base fixture shuts down.
class SpriteTest : public testing_support::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        FileUtils::getInstance()->addSearchPath(tempDir().path(), true);
        writePng("pictures/room.png", 64, 32);
        writePng("sheet.png", 128, 128);
        // Drops what FileUtils remembered from before the two files were written, so that the
        // names below are looked up afresh.
        FileUtils::getInstance()->purgeCachedEntries();
        Texture2D* sheet = TextureCache::getInstance()->addImage("sheet.png");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can count on the
        // frames being there.
        ASSERT_NE(sheet, nullptr);
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::create(sheet, Rect(10, 20, 30, 40)), "images/body_0.png");
        // Rotated, and with an original size of 24 x 14 around a 20 x 10 rectangle, so a test can
        // tell which of the two sizes a sprite takes.
        SpriteFrameCache::getInstance()->addSpriteFrame(
            SpriteFrame::create(sheet, Rect(50, 0, 20, 10), true, Vec2(1, 1), Size(24, 14)),
            "images/body_1.png");
        LayoutLoader::purgeCache();
    }
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        HeadlessFixture::TearDown();
    }
    // The assertions return only from this helper; SetUp goes on after a failed write, though the
    // test is already marked as failed.
    void writePng(const std::string& name, int w, int h) {
        std::vector<unsigned char> rgba(static_cast<size_t>(w * h * 4), 200);
        Image image;
        ASSERT_TRUE(image.initWithRawData(rgba.data(), w, h));
        ASSERT_TRUE(image.saveToFile(tempDir().file(name)));
    }
};

TEST_F(SpriteTest, AFileShowsTheWholeTexture) {
    Sprite* s = Sprite::create("pictures/room.png");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->getTexture(), nullptr);
    // A sprite made from a file has a texture but no frame; setImage below relies on the same
    // distinction.
    EXPECT_EQ(s->getSpriteFrame(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getImageName(), "pictures/room.png");
}

TEST_F(SpriteTest, AFrameShowsItsPartAtItsOriginalSize) {
    Sprite* s = Sprite::createWithSpriteFrameName("images/body_0.png");
    ASSERT_NE(s->getSpriteFrame(), nullptr);
    // The sprite shares the cached sheet and holds no copy of it.
    EXPECT_EQ(s->getTexture(), TextureCache::getInstance()->getTextureForKey("sheet.png"));
    EXPECT_EQ(s->getTextureRect(), Rect(10, 20, 30, 40));
    EXPECT_EQ(s->getContentSize(), Size(30, 40));
    s->setSpriteFrame("images/body_1.png");
    EXPECT_TRUE(s->isTextureRectRotated());
    // The original size counts, not the 20 x 10 rectangle, and the rotation in the sheet does not
    // swap width and height.
    EXPECT_EQ(s->getContentSize(), Size(24, 14));
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("images/body_0.png");
    Sprite* t = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(t->getSpriteFrame(), frame);
    EXPECT_FALSE(t->isTextureRectRotated());
}

// One way to ask for a picture that is not there. The name becomes part of the test's name, and
// make is a plain function pointer, so the lambdas in the table cannot capture anything.
struct MissingCase {
    const char* name;
    Sprite* (*make)();
    const char* logged;
};

class MissingPictures : public SpriteTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPictures, GiveAnEmptySpriteAndALogLine) {
    Sprite* s = GetParam().make();
    // A failed create still returns a sprite, so callers can add it to a scene without a null
    // check.
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getSpriteFrame(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_TRUE(logs().contains(GetParam().logged));
    scene()->addChild(s);
    step(2); // and nothing breaks while it is shown
}

// /dev/null can be opened but holds no data, which makes it a bad picture and not a missing file.
// Files, frames and textures have log texts of their own.
const MissingCase kMissing[] = {
    {"File", [] { return Sprite::create("nowhere.png"); }, "no picture \"nowhere.png\""},
    {"NotAPicture", [] { return Sprite::create("/dev/null"); }, "no picture \"/dev/null\""},
    {"EmptyName", [] { return Sprite::create(""); }, "no picture \"\""},
    {"Frame", [] { return Sprite::createWithSpriteFrameName("images/none.png"); },
     "no sprite frame \"images/none.png\""},
    {"NullFrame", [] { return Sprite::createWithSpriteFrame(nullptr); }, "no sprite frame given"},
    {"NullTexture", [] { return Sprite::createWithTexture(nullptr); }, "no texture given"},
};

// gtest accepts only unique names of letters, digits and underscores here, which limits what the
// name field may hold.
INSTANTIATE_TEST_SUITE_P(Cases, MissingPictures, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteTest, ReplacingAPictureWithAMissingOneKeepsTheSize) {
    Sprite* s = Sprite::create("pictures/room.png");
    s->setTexture("gone.png");
    EXPECT_EQ(s->getTexture(), nullptr);
    // A sprite that once had a picture keeps its 64 x 32, whereas one created without a picture
    // starts at 0 x 0.
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
}

TEST_F(SpriteTest, SetImagePrefersAFrameThenAFile) {
    Sprite* s = Sprite::create();
    s->setImage("images/body_0.png");
    EXPECT_NE(s->getSpriteFrame(), nullptr);
    s->setImage("pictures/room.png");
    // Going over to a file must also clear the old frame, or the sprite would report a frame it no
    // longer shows.
    EXPECT_EQ(s->getSpriteFrame(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    // The file name is tried as a frame first and misses; that miss is normal and must not fill
    // the log.
    EXPECT_FALSE(logs().contains("SpriteFrameCache: no frame")) << "asked quietly";
}

TEST_F(SpriteTest, FlipsAreKept) {
    Sprite* s = Sprite::create("pictures/room.png");
    EXPECT_FALSE(s->isFlippedX());
    s->setFlippedX(true);
    s->setFlippedY(true);
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_TRUE(s->isFlippedY());
}

TEST_F(SpriteTest, LayoutSpritesAndTimelineImages) {
    tempDir().write("people.csb", R"({"format": "moravi-layout", "version": 1,
      "root": {"type": "Node", "tag": 8, "children": [
        {"type": "Sprite", "name": "body", "image": "images/body_0.png", "flipX": true},
        {"type": "Sprite", "name": "bg", "image": "pictures/room.png", "anchor": [0, 0]},
        {"type": "Sprite", "name": "sized", "image": "pictures/room.png", "size": [10, 10]},
        {"type": "Sprite", "name": "lost", "image": "lost.png"}]},
      "timeline": {"fps": 30, "duration": 10,
        "animations": [{"name": "blink", "start": 0, "end": 10}],
        "tracks": [{"node": "body", "property": "image", "keys": [
            {"frame": 0, "value": "images/body_0.png"}, {"frame": 5, "value": "images/body_1.png"}]}]}})");
    // The layout was written after the purge in SetUp, so the remembered entries are dropped once
    // more.
    FileUtils::getInstance()->purgeCachedEntries();
    Node* root = LayoutLoader::createNode("people.csb");
    ASSERT_NE(root, nullptr);
    scene()->addChild(root);
    auto* body = dynamic_cast<Sprite*>(root->getChildByName("body"));
    auto* bg = dynamic_cast<Sprite*>(root->getChildByName("bg"));
    ASSERT_NE(body, nullptr);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(body->getContentSize(), Size(30, 40));
    EXPECT_TRUE(body->isFlippedX());
    EXPECT_EQ(bg->getContentSize(), Size(64, 32));
    EXPECT_EQ(bg->getAnchorPoint(), Vec2(0, 0));
    // A size in the layout wins over the picture's 64 x 32.
    EXPECT_EQ(root->getChildByName("sized")->getContentSize(), Size(10, 10));
    // A lost picture does not stop the layout: the node is there, only without a texture.
    EXPECT_EQ(dynamic_cast<Sprite*>(root->getChildByName("lost"))->getTexture(), nullptr);
    EXPECT_TRUE(logs().contains("no picture \"lost.png\""));

    Timeline* t = LayoutLoader::createTimeline("people.csb");
    root->runAction(t);
    t->play("blink", false);
    EXPECT_EQ(body->getImageName(), "images/body_0.png");
    // The timeline runs at 30 frames per second like the director, so five steps reach the key at
    // frame 5.
    step(5);
    EXPECT_EQ(body->getImageName(), "images/body_1.png");
    // The size follows the new frame, from 30 x 40 to the original size 24 x 14.
    EXPECT_EQ(body->getContentSize(), Size(24, 14));
}

TEST_F(SpriteTest, TimelineImageKeysReachImageViews) {
    auto data = std::make_shared<Timeline::Data>();
    data->file = "icons.csb";
    data->duration = 10;
    Timeline::Track track;
    track.node = "icon";
    track.property = Timeline::kProperty::kImage;
    Timeline::Key k0, k1;
    k0.frame = 0;
    k0.image = "images/body_0.png";
    k1.frame = 4;
    k1.image = "pictures/room.png";
    track.keys = {k0, k1};
    // The track is copied into the data here, so its keys have to be complete by now.
    data->tracks.push_back(track);
    Node* root = Node::create();
    auto* icon = ui::ImageView::create();
    // The track finds its node by this name, so it is set before the timeline runs.
    icon->setName("icon");
    root->addChild(icon);
    scene()->addChild(root);
    Timeline* t = Timeline::create(data);
    root->runAction(t);
    t->gotoFrameAndPause(0);
    EXPECT_EQ(icon->getTextureName(), "images/body_0.png");
    // The key holds only a name; whether a frame or a file is meant is settled when it is applied,
    // and the resource type records the answer.
    EXPECT_EQ(icon->getTextureResType(), ui::Widget::kTextureResType::kPlist);
    // Frame 5 lies past the last key at 4, so that key's picture holds; pictures switch at a key
    // and are not blended.
    t->gotoFrameAndPause(5);
    EXPECT_EQ(icon->getTextureName(), "pictures/room.png");
    EXPECT_EQ(icon->getTextureResType(), ui::Widget::kTextureResType::kLocal);
}

} // namespace
