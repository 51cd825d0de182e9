// The answers of a choice row: the layout by answer count, the tags reported, answers that
// only work after the in animation, disabled answers that are never registered, answers
// already chosen in a story, and one answer per show.
#include "Element/Talk/TalkAnswer.h"

#include "TalkPiecesFixture.h"

#include <engine/Button.h>
#include <engine/Label.h>

namespace {

// Builds a choice row with a fixed id and route. The isSelect flags keep their defaults, so a test
// that needs one sets it on the returned row before handing the row to place().
TalkDetailDTO choiceRow(const std::string& a, const std::string& b, const std::string& c,
                        TalkDetailDTO::kTalkScene scene = TalkDetailDTO::kTalkScene::kTalk) {
    TalkDetailDTO row;
    row.talkDetailId = 3;
    row.routeId = "1.1";
    row.word = "どうする？";
    row.choice_a = a;
    row.choice_b = b;
    row.choice_c = c;
    row.scene = scene;
    return row;
}

// Each test places a widget, waits for it with showAndWait() and then taps. Reported answers pile
// up in tags, which all widgets of one test share, so a loop over several widgets has to clear it
// first.
class TalkAnswerTest : public talk_test::TalkPiecesFixture {
protected:
    TalkAnswer* place(const TalkDetailDTO& row) {
        TalkAnswer* answer = TalkAnswer::create(row);
        EXPECT_NE(answer, nullptr);
        // ASSERT_NE works only in functions returning void, so the failure is recorded with
        // EXPECT_NE and null goes back to the caller.
        if (!answer)
            return nullptr;
        answer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        answer->setPosition(480, 852);
        scene()->addChild(answer, 18, 4);
        answer->setAnswerCallback([this](TalkAnswer::kBtnTag tag) { tags.push_back(tag); });
        return answer;
    }
    /// Shows the answers and waits until they are in.
    void showAndWait(TalkAnswer* answer) {
        bool shown = false;
        answer->show([&] { shown = true; });
        advance(1.0);
        // A failed ASSERT leaves this helper only; the calling test still goes on to its taps.
        ASSERT_TRUE(shown);
    }
    // Worked out afresh for each tap, since the buttons move while the widget slides in.
    engine::Vec2 button(TalkAnswer* answer, int i) { return centreOf(answer->getAnswerButton(i)); }

    std::vector<TalkAnswer::kBtnTag> tags;
};

} // namespace

TEST_F(TalkAnswerTest, AnswerCountChoosesTheLayoutAndEachButtonReportsItsTag) {
    // Both "0" and an empty choice_c mean that there is no third answer, so the first two rows
    // expect the same layout and the same two texts.
    struct Case {
        TalkDetailDTO row;
        const char* csb;
        std::vector<std::string> texts;
    } cases[] = {
        {choiceRow("カレー", "ラーメン", "0"), TalkAnswer::kCsbTwo, {"カレー", "ラーメン"}},
        {choiceRow("カレー", "ラーメン", ""), TalkAnswer::kCsbTwo, {"カレー", "ラーメン"}},
        {choiceRow("寝ること", "料理", "歌"), TalkAnswer::kCsbThree, {"寝ること", "料理", "歌"}},
    };
    for (const auto& c : cases) {
        tags.clear();
        TalkAnswer* answer = place(c.row);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->getCsbName(), c.csb);
        ASSERT_EQ(answer->getAnswerCount(), static_cast<int>(c.texts.size()));
        for (int i = 0; i < answer->getAnswerCount(); ++i) {
            // Buttons count from 0 but the text nodes from 1: button 0 holds //Text_01.
            auto* label = dynamic_cast<engine::Label*>(
                answer->getAnswerButton(i)->findNode(engine::stringFormat("//Text_0%d", i + 1)));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), c.texts[static_cast<size_t>(i)]);
        }
        showAndWait(answer);
        // Each button of a fresh widget: the first tap answers.
        const int last = answer->getAnswerCount() - 1;
        tap(button(answer, last));
        ASSERT_EQ(tags.size(), 1u) << c.csb;
        // The tag's value is the index of the answer: 1 for the last of two answers, 2 (kBottom)
        // for the last of three.
        EXPECT_EQ(tags[0], static_cast<TalkAnswer::kBtnTag>(last));
        answer->removeFromParent();
        advance(0.6);
    }
}

TEST_F(TalkAnswerTest, AnswersWorkOnlyOnceTheyHaveSlidIn) {
    TalkAnswer* answer = place(choiceRow("はい", "いいえ", "0"));
    bool shown = false;
    answer->show([&] { shown = true; });
    EXPECT_FALSE(answer->getCsb()->isVisible()); // waits for the next tick
    // Three ticks make the widget visible without finishing the slide, so the next tap hits an
    // answer that is on screen but not yet working.
    step(3);
    EXPECT_TRUE(answer->getCsb()->isVisible());
    tap(button(answer, 0));
    EXPECT_TRUE(tags.empty());
    EXPECT_FALSE(shown);
    advance(1.0);
    EXPECT_TRUE(shown);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(answer->getAnswerButton(i)->getOpacity(), 255);
    tap(button(answer, 0));
    EXPECT_EQ(tags, (std::vector<TalkAnswer::kBtnTag>{TalkAnswer::kTop}));
}

TEST_F(TalkAnswerTest, OnlyTheFirstAnswerCounts) {
    TalkAnswer* answer = place(choiceRow("寝ること", "料理", "歌"));
    showAndWait(answer);
    tap(button(answer, 2));
    advance(0.6); // past the button gate, while the answers fade
    tap(button(answer, 0));
    // The second tap came after the 0.5 s button gate had opened again, so its silence is due to
    // the rule of one answer per show and not to the gate.
    EXPECT_EQ(tags, (std::vector<TalkAnswer::kBtnTag>{TalkAnswer::kBottom}));
}

TEST_F(TalkAnswerTest, DisabledAnswersAreNeverRegistered) {
    // In the scene kind that enables answers by earlier choices, only b is enabled.
    TalkDetailDTO row = choiceRow("寝ること", "料理", "歌", TalkDetailDTO::kTalkScene::kOther);
    // The scene kind decides what this flag means: under kOther it enables the answer, under
    // kStory it marks an answer chosen earlier.
    row.isSelect_b = true;
    TalkAnswer* answer = place(row);
    showAndWait(answer);
    EXPECT_FALSE(answer->isAnswerEnabled(0));
    EXPECT_TRUE(answer->isAnswerEnabled(1));
    EXPECT_FALSE(answer->isAnswerEnabled(2));
    // hasButton() tells whether the answer is registered for presses, not whether its node exists:
    // getAnswerButton(0) still returns the greyed button.
    EXPECT_FALSE(answer->hasButton(0));
    EXPECT_TRUE(answer->hasButton(1));
    EXPECT_FALSE(answer->hasButton(2));
    EXPECT_FALSE(answer->getAnswerButton(0)->isBright()); // greyed
    tap(button(answer, 0));
    // Waits out the button gate; otherwise the gate alone could swallow the next tap and the empty
    // tags would prove nothing about answer 2.
    advance(0.6);
    tap(button(answer, 2));
    advance(0.6);
    EXPECT_TRUE(tags.empty());
    tap(button(answer, 1));
    EXPECT_EQ(tags, (std::vector<TalkAnswer::kBtnTag>{TalkAnswer::kMiddle}));
}

TEST_F(TalkAnswerTest, StoryAnswersChosenBeforeAreTintedAndStillWork) {
    TalkDetailDTO row = choiceRow("行く", "行かない", "0", TalkDetailDTO::kTalkScene::kStory);
    row.isSelect_a = true;
    TalkAnswer* answer = place(row);
    auto text = [&](int i) {
        return dynamic_cast<engine::Label*>(
            answer->getAnswerButton(i)->findNode(engine::stringFormat("//Text_0%d", i + 1)));
    };
    // The tint is already there before show(), so it does not depend on the in animation.
    EXPECT_EQ(text(0)->getTextColor().g, TalkAnswer::kSelectedColor.g);
    EXPECT_EQ(text(0)->getTextColor().b, TalkAnswer::kSelectedColor.b);
    EXPECT_EQ(text(1)->getTextColor().b, 255);
    showAndWait(answer);
    // Neither the set flag of a nor the unset flag of b disables anything in a story, so both
    // answers are registered.
    EXPECT_TRUE(answer->hasButton(0));
    EXPECT_TRUE(answer->hasButton(1));
}

TEST_F(TalkAnswerTest, HideFadesTheAnswersAndRunsTheCallbackAtTheEnd) {
    TalkAnswer* answer = place(choiceRow("はい", "いいえ", "0"));
    showAndWait(answer);
    // The engine hides the widget again with its continuation after the answer.
    int continued = 0;
    // Takes the place of the callback set in place(), so this test counts continuations and leaves
    // tags empty.
    answer->setAnswerCallback([&](TalkAnswer::kBtnTag) { answer->hide([&] { ++continued; }); });
    tap(button(answer, 1));
    EXPECT_EQ(continued, 0);
    advance(1.0);
    // Counted rather than flagged: a continuation run by both hides would show up as 2.
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(answer->getCsb()->isVisible());
    EXPECT_EQ(answer->getAnswerButton(0)->getOpacity(), 0);
}

TEST_F(TalkAnswerTest, ASingleAnswerIsShownAloneAndLogged) {
    TalkAnswer* answer = place(choiceRow("うん", "0", "0"));
    EXPECT_EQ(logs().count("function:initUI"), 1);
    ASSERT_EQ(answer->getAnswerCount(), 1);
    // A single answer has no layout of its own. It uses the one for two answers with the second
    // button hidden and unregistered.
    EXPECT_EQ(answer->getCsbName(), TalkAnswer::kCsbTwo);
    EXPECT_FALSE(answer->getCsb()->findNode("//btn_answer_02")->isVisible());
    showAndWait(answer);
    EXPECT_FALSE(answer->hasButton(1));
    tap(button(answer, 0));
    EXPECT_EQ(tags, (std::vector<TalkAnswer::kBtnTag>{TalkAnswer::kTop}));
}
