// The tutorial popup: its text broken into lines and pages, the taps that turn the pages
// once it is in, and the close at the last page.
#include "RoomFixture.h"

#include "Element/Room/IconArrow.h"
#include "Element/Tutorial/PopupTutorial.h"

namespace {

class PopupTutorialTest : public room_fixture::RoomFixture {
protected:
    PopupTutorial* open(const std::string& text) {
        popup = PopupTutorial::create();
        EXPECT_NE(popup, nullptr);
        base->addChild(popup, 1823, "popupTutorial");
        popup->setText(text);
        popup->show([this] { ++shown; }, [this] { ++closed; });
        return popup;
    }
    void tapBox() { tap(engine::Vec2(480, 852)); }

    PopupTutorial* popup = nullptr;
    int shown = 0;
    int closed = 0;
};

TEST_F(PopupTutorialTest, TextBreaksIntoLinesAtEveryKindOfLineBreak) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ひとこと", {"ひとこと", "", "", "", "", ""}},
        {"a\nb", {"a", "b", "", "", "", ""}},
        {"a\\nb\\nc", {"a", "b", "c", "", "", ""}},
        {"a\xC2\xA5nb", {"a", "b", "", "", "", ""}},
        {"", {"", "", "", "", "", ""}},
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
    open("1\n2\n3\n4\n5\n6\n7\n8");
    EXPECT_EQ(popup->getShownLines()[0], "1");
    EXPECT_EQ(popup->getPendingLines(), (std::vector<std::string>{"7", "8"}));
    EXPECT_TRUE(popup->getCsb()->isVisible());
    // Taps while it scales in, and in the half second after, do nothing.
    tapBox();
    advance(0.5);
    EXPECT_EQ(shown, 1);
    tapBox();
    EXPECT_EQ(popup->getShownLines()[0], "1");
    advance(0.5);
    ASSERT_NE(popup->getIconArrow(), nullptr);
    audio->clear();
    tapBox();
    EXPECT_EQ(popup->getShownLines(), (std::vector<std::string>{"7", "8", "", "", "", ""}));
    EXPECT_EQ(effects(), std::vector<std::string>{"se_tap.mp3"});
    EXPECT_EQ(closed, 0);
    tapBox();
    advance(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popup->getCsb()->isVisible());
    // Closed: no more taps reach it.
    tapBox();
    advance(0.5);
    EXPECT_EQ(closed, 1);
}

} // namespace
