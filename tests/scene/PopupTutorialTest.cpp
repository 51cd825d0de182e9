// The guide's popup of the tutorial: pages of as many lines as it has labels, taps that
// count only once the box has settled, and a popup without its layout that does not hold
// the tutorial up.
#include "Element/Tutorial/PopupTutorial.h"
#include "Element/Room/IconArrow.h"

#include "RoomFixture.h"

#include <engine/FileUtils.h>
#include <engine/Label.h>
#include <engine/LayoutLoader.h>
#include <engine/Widget.h>

#include <filesystem>
#include <fstream>

namespace {

using room_fixture::RoomFixture;

class PopupTutorialTest : public RoomFixture {
protected:
    PopupTutorial* open(const std::string& text) {
        PopupTutorial* popup = PopupTutorial::create();
        EXPECT_NE(popup, nullptr);
        base->addChild(popup, 100, "popupTutorial");
        popup->setText(text);
        popup->show([this] { ++shown; }, [this] { ++closed; });
        return popup;
    }
    std::vector<std::string> texts(PopupTutorial* popup) {
        std::vector<std::string> out;
        for (engine::Label* label : popup->getLabels())
            out.push_back(label->getString());
        return out;
    }
    void tapBox(PopupTutorial* popup) {
        engine::ui::Widget* box = popup->getTouchArea();
        tap(box->convertToWorldSpace(engine::Vec2(box->getContentSize().width / 2, 120)));
        step();
    }
    int shown = 0;
    int closed = 0;
};

TEST(PopupTutorialLines, BothSpellingsOfALineBreakSplitTheText) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"one line", {"one line"}},
        {"a\\nb", {"a", "b"}},
        {"a\xC2\xA5nb\nc", {"a", "b", "c"}},
        {"a\\n\\nb", {"a", "", "b"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PopupTutorial::splitLines(c.text), c.lines) << c.text;
}

TEST_F(PopupTutorialTest, PagesHoldAsManyLinesAsTheBoxHasLabelsThenItCloses) {
    PopupTutorial* popup = open("1\\n2\\n3\\n4");
    ASSERT_EQ(popup->getLabels().size(), 3u); // the layout's three lines
    EXPECT_EQ(texts(popup), (std::vector<std::string>{"1", "2", "3"}));
    advance(1.0); // in, and the half second after it
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(popup->isTouchable());

    tapBox(popup);
    EXPECT_EQ(texts(popup), (std::vector<std::string>{"4", "", ""}));
    EXPECT_EQ(closed, 0);
    tapBox(popup);
    EXPECT_FALSE(popup->isTouchable());
    advance(0.5); // the out-animation
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->getCsb()->isVisible());
    tapBox(popup); // gone: nothing more
    advance(0.5);
    EXPECT_EQ(closed, 1);
    // Every counted tap sounds.
    int taps = 0;
    for (const auto& name : effects())
        taps += name == "se_tap.mp3";
    EXPECT_EQ(taps, 2);
}

TEST_F(PopupTutorialTest, TapsDuringTheInAnimationAndTheHalfSecondAfterItDoNothing) {
    PopupTutorial* popup = open("1\\n2\\n3\\n4");
    step(3);
    tapBox(popup); // coming in
    EXPECT_EQ(texts(popup)[0], "1");
    advance(0.4); // in has ended (0.33 s), the half second runs
    EXPECT_EQ(shown, 1);
    tapBox(popup);
    EXPECT_EQ(texts(popup)[0], "1");
    EXPECT_FALSE(popup->getIconArrow()->getCsb()->isVisible());
    advance(0.5);
    EXPECT_TRUE(popup->getIconArrow()->getCsb()->isVisible());
    tapBox(popup);
    EXPECT_EQ(texts(popup)[0], "4");
}

TEST_F(PopupTutorialTest, APopupWithoutABoxToTapDoesNotHoldTheTutorialUp) {
    struct Case {
        const char* name;
        const char* layout; // "" writes no file over the shipped one
    } cases[] = {
        {"no box", R"({"format": "moravi-layout", "version": 1,
                       "root": {"type": "Node", "name": "popup_tutorial", "size": [960, 1704]}})"},
        {"broken file", "{\"format\": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = tempDir().path() + "/" + c.name + "/";
        std::filesystem::create_directories(dir + "csb/zuno_UI/res");
        std::ofstream(dir + PopupTutorial::kCsb) << c.layout;
        engine::FileUtils::getInstance()->addSearchPath(dir, true);
        engine::FileUtils::getInstance()->purgeCachedEntries();
        engine::LayoutLoader::purgeCache();
        shown = closed = 0;
        open("1\\n2");
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(closed, 1);
    }
}

// The room's notices use the popup too: every kind of line break, pages of the layout's
// three lines, taps only once it is in, the close at the last page.
TEST_F(PopupTutorialTest, TextBreaksIntoLinesAtEveryKindOfLineBreak) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ひとこと", {"ひとこと", "", ""}},
        {"a\nb", {"a", "b", ""}},
        {"a\\nb\\nc", {"a", "b", "c"}},
        {"a\xC2\xA5nb", {"a", "b", ""}},
        {"", {"", "", ""}},
    };
    for (const auto& c : cases) {
        PopupTutorial* p = PopupTutorial::create();
        ASSERT_NE(p, nullptr);
        p->setText(c.text);
        EXPECT_EQ(p->getShownLines(), c.lines) << c.text;
        EXPECT_TRUE(p->getPendingLines().empty()) << c.text;
    }
}

TEST_F(PopupTutorialTest, TapsTurnThePagesOnceInAndTheLastOneCloses) {
    PopupTutorial* popup = open("1\n2\n3\n4\n5\n6\n7\n8");
    EXPECT_EQ(popup->getShownLines()[0], "1");
    EXPECT_EQ(popup->getPendingLines(), (std::vector<std::string>{"4", "5", "6", "7", "8"}));
    EXPECT_TRUE(popup->getCsb()->isVisible());
    // Taps while it scales in, and in the half second after, do nothing.
    tapBox(popup);
    advance(0.5);
    EXPECT_EQ(shown, 1);
    tapBox(popup);
    EXPECT_EQ(popup->getShownLines()[0], "1");
    advance(0.5);
    ASSERT_NE(popup->getIconArrow(), nullptr);
    audio->clear();
    tapBox(popup);
    EXPECT_EQ(popup->getShownLines(), (std::vector<std::string>{"4", "5", "6"}));
    EXPECT_EQ(effects(), std::vector<std::string>{"se_tap.mp3"});
    tapBox(popup);
    EXPECT_EQ(popup->getShownLines(), (std::vector<std::string>{"7", "8", ""}));
    EXPECT_EQ(closed, 0);
    tapBox(popup);
    advance(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->getCsb()->isVisible());
    // Closed: no more taps reach it.
    tapBox(popup);
    advance(0.5);
    EXPECT_EQ(closed, 1);
}

} // namespace
