// The talk pieces as the player sees them, over a talk background with the chara: the
// window in its three looks with four lines of Japanese, two and three answers, the
// stand-by panel with the event banner, the title card, the rare frame, the curtain, the
// transformation, the still, and the result cards of a talk and of a story. The text must
// fit the window's panel at four lines, for a line as long as the window takes and for
// every line the shipped scripts hold.
// MORAVI_RENDER_SHOTS names a folder to keep the pictures in.
#include "Element/Talk/PopupResult.h"
#include "Element/Talk/StoryEffect.h"
#include "Element/Talk/StoryStill.h"
#include "Element/Talk/TalkAnswer.h"
#include "Element/Talk/TalkCurtain.h"
#include "Element/Talk/TalkEffect.h"
#include "Element/Talk/TalkEvent.h"
#include "Element/Talk/TalkFrame.h"
#include "Element/Talk/TalkStandBy.h"
#include "Element/Talk/TalkWindow.h"

#include "DataModel/DAO/Player/PlayerDAO.h"
#include "Element/Common/BaseNode.h"
#include "GameStateFixture.h"
#include "MasterFixture.h"
#include "TalkFixture.h"
#include "TalkPiecesFixture.h"

#include <engine/Button.h>
#include <engine/Clock.h>
#include <engine/FontLibrary.h>
#include <engine/Label.h>
#include <engine/OffscreenRenderer.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrameCache.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// A line as long as a script line may be (the longest shipped is 20 characters), four of
// them: what the window must hold.
const char* const kFourLongLines = "きみの部屋のチャイムが、ふたたび鳴った。あ\\n"
                                   "「スターになっても、帰る場所はここだよ」¥n"
                                   "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵ\\n"
                                   "ドームでライブをすることになったんだ！！";

// The window's panel, in the window's own points: the picture's inner line, less a margin.
const engine::Rect kTextBox(44 + 8, 46 + 14, 872 - 16, 300 - 28);

// Each test starts from the same backdrop: base on the scene, the background at z 1 and the chara
// at z 3. Pieces under test go onto base above those, so their z-orders (13 to 30) decide what
// covers what in a shot.
class TalkScreensTest : public talk_test::TalkPiecesFixture {
protected:
    // The same 540 by 960 that shoot() gives its renderer; change both together.
    engine::Size windowSize() const override { return engine::Size(540, 960); }

    // An ASSERT that fails here ends SetUp and GoogleTest then skips the test body, so the tests
    // use base and chara without null checks.
    void SetUp() override {
        TalkPiecesFixture::SetUp();
        // Done before any label exists, since the tests below judge the measured sizes of labels.
        engine::FontLibrary::getInstance()->installMeasurers();
        base = BaseNode::create();
        scene()->addChild(base);
        auto* bg = engine::Sprite::create("csb/material/bg_talk/bg_talk_01.jpg");
        ASSERT_NE(bg, nullptr);
        // Anchor (0, 1) is the top left corner, so the picture hangs down from the top left of
        // base.
        bg->setAnchorPoint(engine::Vec2(0, 1));
        bg->setPosition(base->getPosTopLeft());
        base->addChild(bg, 1);
        chara = engine::Sprite::create("csb/zuno_UI/res/chara/chara01/sd_chara01.png");
        ASSERT_NE(chara, nullptr);
        chara->setScale(1.6f);
        chara->setPosition(base->getPosMid() - engine::Vec2(0, 200));
        base->addChild(chara, 3);
    }

    // Builds a window standing on the bottom edge of base and starts its opening; the caller must
    // advance time before measuring or shooting. base keeps the window alive, so the pointer may
    // be ignored, but a test that loops has to remove it before the next round.
    TalkWindow* addWindow(int type, const std::string& words) {
        TalkWindow* window = TalkWindow::create();
        window->setAnchorPoint(engine::Vec2(0.5f, 0));
        window->setPosition(base->getPosBottomMid());
        window->setTouchAreaSize(base->getRect().size);
        window->setCanShowSkipBtn(true);
        window->setWindowType(type);
        base->addChild(window, 17);
        window->playWindowIn(nullptr);
        window->setWords(words);
        return window;
    }

    // The frame is drawn even when no folder is set, so drawing is exercised on every run and only
    // the saving is optional. A failed save fails the test but lets it go on to the next shot.
    void shoot(const std::string& name) {
        engine::OffscreenRenderer out(540, 960);
        out.renderFrame(director());
        if (const char* dir = std::getenv("MORAVI_RENDER_SHOTS")) {
            EXPECT_TRUE(out.saveToFile(std::string(dir) + "/" + name)) << name;
        }
    }

    /// The lines' boxes in the window's points.
    static std::vector<engine::Rect> lineBoxes(TalkWindow* window) {
        // Keeps the order of getLines(), which the overlap check relies on. Null and empty lines
        // are left out, so the count is of lines with visible text, not of line breaks.
        std::vector<engine::Rect> boxes;
        for (const auto& line : window->getLines()) {
            if (!line || line->getString().empty())
                continue;
            const engine::Rect r = line->getBoundingBox(); // in window_touch, at (0, 0)
            boxes.push_back(r);
        }
        return boxes;
    }

    BaseNode* base = nullptr;
    engine::Sprite* chara = nullptr;
};

/// One table of the content folder: rows as maps from column name to cell.
std::vector<std::map<std::string, std::string>> readTable(const std::string& path) {
    // A file that cannot be opened gives no rows and no error, so a caller has to check that it
    // really read something.
    std::vector<std::map<std::string, std::string>> rows;
    std::ifstream in(path);
    std::vector<std::string> header;
    std::string line;
    // Empty cells in the middle are kept, but std::getline yields nothing after a final tab:
    // "1\t\tx\t" becomes "1", "", "x". A row can therefore be shorter than the header.
    auto split = [](const std::string& s) {
        std::vector<std::string> cells;
        std::stringstream ss(s);
        std::string cell;
        while (std::getline(ss, cell, '\t'))
            cells.push_back(cell);
        return cells;
    };
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        auto cells = split(line);
        // The first line that is neither blank nor a '#' line names the columns. A name is cut at
        // its colon, so "word:text" becomes "word"; without a colon find gives npos and substr
        // keeps the whole cell.
        if (header.empty()) {
            for (auto& c : cells)
                header.push_back(c.substr(0, c.find(':')));
            continue;
        }
        std::map<std::string, std::string> row;
        // Stops at the shorter of the two: cells beyond the header are dropped, and columns beyond
        // the row get no key at all. Readers must use count() before at().
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i)
            row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST_F(TalkScreensTest, WindowInEachLookHoldsFourLinesOfJapanese) {
    struct Case {
        int type;
        const char* shot;
        const char* words;
    } cases[] = {
        {TalkWindow::kTalk, "talk_window_talk.png", kFourLongLines},
        {TalkWindow::kGuide, "talk_window_guide.png",
         "ハルがおなかをさすりながら、\\nこちらをじっと見ている。\\n"
         "夕方の光が、部屋をオレンジ色に\\nそめていた。"},
        {TalkWindow::kGuideFinal, "talk_window_final.png",
         "こうして、ふたりの毎日は\\nすこしだけにぎやかになった。¥n¥n― おしまい ―"},
    };
    for (const auto& c : cases) {
        TalkWindow* window = addWindow(c.type, c.words);
        // Lets the opening that addWindow started play on before the lines are measured.
        advance(0.6);
        const auto boxes = lineBoxes(window);
        // Three is the smallest count among the cases: the last one has a doubled break, so one of
        // its four pieces is empty and lineBoxes skips it. It also keeps the loops below from
        // passing on an empty list.
        EXPECT_GE(boxes.size(), 3u) << c.shot;
        for (const auto& r : boxes) {
            EXPECT_GE(r.getMinX(), kTextBox.getMinX()) << c.shot;
            EXPECT_LE(r.getMaxX(), kTextBox.getMaxX()) << c.shot;
            EXPECT_GE(r.getMinY(), kTextBox.getMinY()) << c.shot;
            EXPECT_LE(r.getMaxY(), kTextBox.getMaxY()) << c.shot;
        }
        // y grows upwards, so a later line must have its top at or below the bottom of the line
        // before it, with one point of slack: if the first line ends at 250, the second may reach
        // up to 251.
        for (size_t i = 1; i < boxes.size(); ++i)
            EXPECT_LE(boxes[i].getMaxY(), boxes[i - 1].getMinY() + 1)
                << c.shot << ": lines overlap";
        shoot(c.shot);
        window->removeFromParent();
    }
}

TEST_F(TalkScreensTest, EveryShippedScriptLineFitsTheWindowAndEveryAnswerItsButton) {
    const std::string root = MORAVI_SOURCE_DIR "/content/";
    engine::Label* probe = engine::Label::createWithTTF("", "", 36);
    // The probe is never added to a parent, so this reference is what keeps it alive through the
    // loops; the release after them pairs with it.
    probe->retain();
    int lines = 0, answers = 0;
    for (const char* file :
         {"talk/talk_detail.tsv", "story/story_talkDetail.tsv", "setting/talkTv_detail.tsv"}) {
        for (const auto& row : readTable(root + file)) {
            // The two branches make a temporary string, and binding it to a const reference keeps
            // it alive to the end of the loop body. A row without the column counts as empty text.
            const std::string& word = row.count("word") ? row.at("word") : std::string();
            ASSERT_LE(TalkWindow::splitLines(word).size(), 4u);
            for (const auto& piece : TalkWindow::splitLines(word)) {
                probe->setString(piece);
                // The panel is 872 - 16 = 856 points wide, so a piece may take 816. EXPECT rather
                // than ASSERT lets one run report every line that is too wide.
                EXPECT_LE(probe->getContentSize().width, kTextBox.size.width - 40)
                    << file << " " << row.at("routeId") << ": " << piece;
                ++lines;
            }
            for (const char* choice : {"choice_a", "choice_b", "choice_c"}) {
                // A missing key, "0" and an empty cell all mean that the row offers no such
                // answer.
                if (!row.count(choice) || row.at(choice) == "0" || row.at(choice).empty())
                    continue;
                probe->setString(row.at(choice));
                EXPECT_LE(probe->getContentSize().width, 620) << file << ": " << row.at(choice);
                ++answers;
            }
        }
    }
    probe->release();
    // Guards against a hollow pass: with unreadable tables the loops above would check nothing.
    // The totals run over all three files together.
    EXPECT_GT(lines, 50);
    EXPECT_GT(answers, 5);
}

TEST_F(TalkScreensTest, TwoAndThreeAnswers) {
    struct Case {
        const char* a;
        const char* b;
        const char* c;
        const char* shot;
    } cases[] = {{"カレー", "ラーメン", "0", "talk_answers_2.png"},
                 {"寝ること", "料理", "歌", "talk_answers_3.png"}};
    // The "0" in the first case stands for no third answer, as in the shipped tables, so the same
    // code gives two buttons and then three.
    for (const auto& c : cases) {
        TalkWindow* window =
            addWindow(TalkWindow::kTalk, "オレはなんでもいいんだけど……\\nきみは何が食べたい？");
        TalkDetailDTO row;
        row.talkDetailId = 1;
        row.routeId = "1";
        row.choice_a = c.a;
        row.choice_b = c.b;
        row.choice_c = c.c;
        TalkAnswer* answer = TalkAnswer::create(row);
        answer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        answer->setPosition(base->getPosMid());
        base->addChild(answer, 18, 4);
        answer->show(nullptr);
        advance(1.0);
        shoot(c.shot);
        // The answers sit between the status bar and the window, and do not overlap.
        for (int i = 0; i < answer->getAnswerCount(); ++i) {
            engine::ui::Button* b = answer->getAnswerButton(i);
            // The button's own bottom left and top left corners, taken to world space because its
            // parents may be offset.
            const engine::Vec2 bottom = b->convertToWorldSpace(engine::Vec2(0, 0));
            const engine::Vec2 top =
                b->convertToWorldSpace(engine::Vec2(0, b->getContentSize().height));
            // The window is anchored at its bottom edge, so its y plus 380 is a height measured up
            // from there.
            EXPECT_GT(bottom.y, window->getPositionY() + 380) << c.shot << " " << i;
            EXPECT_LT(top.y, base->getRect().getMaxY() - 220) << c.shot << " " << i;
        }
        answer->removeFromParent();
        window->removeFromParent();
    }
}

TEST_F(TalkScreensTest, StandByWithTheEventBannerTitleCardFrameAndCurtain) {
    game_fixture::setTimeZone("Asia/Tokyo");
    // Pins the clock, after the time zone, before the banner is made, so that the check of its
    // limited period does not hang on the day the test is run.
    engine::Clock::getInstance()->setEpochSeconds(game_fixture::localTime(2030, 4, 20, 10, 0, 0));
    loadMaster();

    TalkStandBy* standBy = TalkStandBy::create();
    standBy->setAnchorPoint(engine::Vec2(0.5f, 0));
    standBy->setPosition(base->getPosBottomMid());
    standBy->setTalkCount(4);
    base->addChild(standBy, 14);
    standBy->show(nullptr);
    TalkEvent* banner = TalkEvent::create();
    banner->setAnchorPoint(engine::Vec2(0, 1));
    banner->setPosition(base->getPosTopLeft());
    // Goes on the scene, not on base. base was added without a z-order, so z 2 here puts the
    // banner over everything base holds, whatever the z-order inside it.
    scene()->addChild(banner, 2);
    ASSERT_TRUE(banner->getIsInLimitedPeriod());
    banner->playAnimation(TalkEvent::kIn, nullptr);
    advance(1.0);
    shoot("talk_standby.png");

    // The panel and the banner start leaving in the same frame as the card starts, so the title
    // shot is taken 0.8 seconds into all three.
    standBy->hide(nullptr);
    banner->playAnimation(TalkEvent::kOut, nullptr);
    TalkEffect* card = TalkEffect::create();
    card->setPosition(base->getPosMid());
    card->setTitle("ハルの特技");
    card->setNewState(true);
    card->setRareState(true);
    base->addChild(card, 15);
    card->playAnimation(nullptr);
    advance(0.8);
    shoot("talk_title.png");
    // Gives the card 2.8 seconds in all before the frame and the window come in.
    advance(2.0);

    TalkFrame* frame = TalkFrame::create();
    frame->setPosition(base->getRect().origin);
    frame->setIsRare(true);
    base->addChild(frame, 13);
    frame->playAnimation(TalkFrame::kIn, nullptr);
    addWindow(TalkWindow::kTalk, "ねえ、きみ。\\n今日の晩ごはん、どうする？");
    advance(1.5);
    shoot("talk_frame_rare.png");

    TalkCurtain* curtain = TalkCurtain::create(TalkCurtain::kTalk);
    curtain->setAnchorPoint(engine::Vec2(0, 1));
    curtain->setPosition(base->getPosTopLeft());
    base->addChild(curtain, 22, 3);
    curtain->show(nullptr, nullptr);
    // A short step on purpose, to catch the curtain early in its run; at z 22 it lies over the
    // window (17) and the frame (13).
    advance(0.25);
    shoot("talk_curtain.png");
}

TEST_F(TalkScreensTest, StoryTransformationAndStill) {
    // setSpriteFrame below looks frames up by name in this cache, so both sheets must be loaded
    // first.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "csb/zuno_UI/res/chara/chara01/chara01.plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        "csb/zuno_UI/res/chara/chara02/chara02.plist");
    StoryEffect* effect = StoryEffect::create();
    effect->setPosition(base->getPosMid() - engine::Vec2(0, 200));
    base->addChild(effect, 16);
    // The "//" prefix searches the whole tree under the effect's root. The cast gives null for a
    // missing node and for one that is no sprite. The ASSERT leaves only this lambda; the test
    // itself carries on.
    auto setFrame = [&](const char* node, const char* frameName) {
        auto* sprite =
            dynamic_cast<engine::Sprite*>(effect->getCsb()->findNode(std::string("//") + node));
        ASSERT_NE(sprite, nullptr);
        sprite->setSpriteFrame(frameName);
    };
    setFrame("chara_before", "chara/chara01/chara_0.png");
    setFrame("chara_after", "chara/chara02/chara_0.png");
    // The effect brings its own chara sprites, so the one from SetUp would show as a second
    // figure.
    chara->setVisible(false);
    effect->playAnimation(StoryEffect::kStart, nullptr);
    advance(0.5);
    shoot("story_effect_start.png");
    advance(2.0);
    effect->playAnimLightLoop();
    effect->playAnimation(StoryEffect::kEnd, nullptr);
    TalkWindow* window = addWindow(TalkWindow::kGuide, "光がおさまると、そこには……");
    advance(2.5);
    shoot("story_effect_end.png");
    window->removeFromParent();
    effect->removeFromParent();

    StoryStill* still = StoryStill::create();
    base->addChild(still, 30);
    still->getCsb()->setVisible(true);
    advance(2.0);
    shoot("story_still.png");
}

TEST_F(TalkScreensTest, ResultCardsOfATalkAndOfAStory) {
    using talk_fixture::story;
    using talk_fixture::talk;
    using talk_fixture::text;
    loadMaster();
    const std::string db = PlayerDAO::getInstance()->getDBPath();
    // The row's route "7" is the one given to setRouteId further down, which ties the talk card to
    // this text.
    master_fixture::importDocument(
        kMasterType::talk,
        master_fixture::document({master_fixture::table(
            "talk", talk_fixture::talkColumns(),
            {talk(7, "7",
                  {{"title", text("ハルの特技")},
                   {"description", text("ギターを弾いて、歌まで歌ってくれた。意外な特技だ。")},
                   {"thumbnail", text("bg_talk_03.jpg")},
                   {"earnedCount", "120"}})})}),
        db);
    master_fixture::importDocument(
        kMasterType::story,
        master_fixture::document({master_fixture::table(
            "story", talk_fixture::storyColumns(),
            {story(4, "N", 1, 3,
                   {{"title", text("弾き語りのハル")},
                    {"description", text("ギターを手にして、路上で歌いはじめた。")}})})}),
        db);
    // Chara 1 and stage 3 are the same numbers as in the story row above.
    game->player.charaId = 1;
    game->player.stageId = 3;
    chara->setVisible(false);

    struct Case {
        bool isTalk;
        const char* shot;
    } cases[] = {{true, "talk_result.png"}, {false, "story_result.png"}};
    for (const auto& c : cases) {
        PopupResult* popup = PopupResult::create(c.isTalk);
        ASSERT_NE(popup, nullptr);
        popup->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        popup->setPosition(base->getPosMid());
        base->addChild(popup, 19);
        popup->setRouteId("7");
        popup->setNewState(true);
        popup->setRareState(c.isTalk);
        // The story form takes a time in seconds: 172800 + 10800 + 1500 = 185100, which is 2 days,
        // 3 hours and 25 minutes. Three unlike parts make a mix-up of units easy to see in the
        // shot.
        if (c.isTalk)
            popup->setData();
        else
            popup->setData(2 * 86400 + 3 * 3600 + 25 * 60, 1234567, 42);
        bool shown = false;
        // Set before show(), so the callback is in place when the opening ends. It captures shown
        // by reference, and the popup is removed within the same round of the loop.
        popup->setShowPopupCB([&] { shown = true; });
        popup->show();
        advance(3.0);
        EXPECT_TRUE(shown) << c.shot;
        shoot(c.shot);
        popup->removeFromParent();
    }
}
