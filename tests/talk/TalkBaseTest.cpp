// The talk script engine played as the player plays it: taps on the window and on the
// answers, the skip button, the backgrounds and their curtains, the speakers' windows, the
// end event, and scripts that are broken in the ways master data can be.
#include "TalkBaseFixture.h"

#include "DataModel/DAO/Player/PlayerDAO.h"
#include "Element/Room/RoomBarHelp.h"
#include "Element/Room/RoomDustBox.h"
#include "Element/Talk/Choices.h"
#include "Element/Talk/StoryEffect.h"
#include "Element/Talk/TalkFrame.h"
#include "MasterFixture.h"
#include "TalkFixture.h"

#include <gtest/gtest.h>

namespace {

using talk_test::scriptLine;

// The tests load a script with play(), then alternate taps with checks of the words, the
// background and the number of ends. Route ids carry the flow: the line after "1.1" is "1.1.1",
// and its answers lead to "1.1.A", "1.1.B" and "1.1.C".
class TalkBaseTest : public talk_test::TalkBaseFixture {
protected:
    std::string background() const { return talk->getCurrTalkBG(); }
};

// --- reading a script line ---------------------------------------------------------------

struct LineCase {
    const char* name;
    // An id of -1 marks a missing line: it has neither words nor choices, whatever its columns
    // hold.
    int detailId;
    const char* word;
    // This column alone switches the choices off: with "0" or an empty text here, a filled
    // choice_b does not count.
    const char* choiceA;
    const char* choiceB;
    bool words;
    bool choices;
};

TEST_F(TalkBaseTest, LineHasWordsOrChoicesByItsColumns) {
    const LineCase cases[] = {
        {"words", 1, "やあ", "0", "0", true, false},
        {"words and answers", 1, "どうする?", "寝る", "起きる", true, true},
        {"answers only", 1, "", "寝る", "起きる", false, true},
        {"choice_a 0 with choice_b filled", 1, "ねえ", "0", "起きる", true, false},
        {"empty choice_a", 1, "ねえ", "", "起きる", true, false},
        {"missing line (id -1)", -1, "やあ", "寝る", "起きる", false, false},
        {"nothing", 3, "", "0", "0", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TalkDetailDTO row;
        row.talkDetailId = c.detailId;
        row.word = c.word;
        row.choice_a = c.choiceA;
        row.choice_b = c.choiceB;
        EXPECT_EQ(TalkBase::hasWords(row), c.words);
        EXPECT_EQ(TalkBase::hasChoices(row), c.choices);
    }
}

TEST_F(TalkBaseTest, RecordIsTheFirstLineWithTheIdOrAnEmptyOne) {
    build();
    // Loads the lines without starting them, which is enough for a lookup.
    talk->setTalkDetailData(
        {scriptLine("1", "first"), scriptLine("1.1", "second"), scriptLine("1.1", "duplicate")},
        "1");
    EXPECT_EQ(talk->getRecord("1.1").word, "second");
    // An unmatched route yields a row with id -1, the value that hasWords() and hasChoices() both
    // reject.
    EXPECT_EQ(talk->getRecord("1.2").talkDetailId, -1);
    EXPECT_EQ(Choices::routeOfAnswer("1.1", 0), "1.1.A");
    EXPECT_EQ(Choices::routeOfAnswer("1.1", 2), "1.1.C");
    // Index 3 lies past the last answer letter, C, so the route comes back unchanged and one
    // assertion is logged. The count is compared with its earlier value, so assertions logged
    // before do not matter.
    const int before = logs().assertionCount();
    EXPECT_EQ(Choices::routeOfAnswer("1.1", 3), "1.1");
    EXPECT_EQ(logs().assertionCount(), before + 1);
}

// --- playing by taps ------------------------------------------------------------------------

TEST_F(TalkBaseTest, SecondAnswerLeadsToItsRouteAndTheScriptEndsOnce) {
    build();
    play({scriptLine("1", "line 1"), scriptLine("1.1", "line 1.1", 2, "0", "寝る", "起きる", "0"),
          scriptLine("1.1.A", "line 1.1.A"), scriptLine("1.1.B", "line 1.1.B")});
    EXPECT_EQ(words(), "line 1");
    tapWindow();
    EXPECT_EQ(words(), "line 1.1");
    // A line with both words and answers takes two taps: the first brings the words alone, the
    // next adds the answers while the words stay up.
    EXPECT_EQ(answers(), nullptr);
    tapWindow();
    ASSERT_NE(answers(), nullptr);
    EXPECT_EQ(answers()->getAnswerCount(), 2);
    EXPECT_EQ(words(), "line 1.1");
    tapAnswer(1);
    EXPECT_EQ(answers(), nullptr);
    EXPECT_EQ(words(), "line 1.1.B");
    EXPECT_EQ(ends, 0);
    tapWindow();
    EXPECT_EQ(ends, 1);
    // The callback and the event are counted separately: ends by the fixture, kSeqEnd by the
    // engine itself.
    EXPECT_EQ(talk->getSentCount(TalkBase::kSeqEnd), 1);
    EXPECT_EQ(words(), "");
    // The window no longer takes taps: nothing more is sent.
    tapWindow();
    tapWindow();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(talk->getSentCount(TalkBase::kSeqEnd), 1);
}

TEST_F(TalkBaseTest, TapsDuringTheWindowsSlideAreIgnored) {
    build();
    talk->setTalkDetailData(
        {scriptLine("1", "a"), scriptLine("1.1", "b"), scriptLine("1.1.1", "c")}, "1");
    // Started directly and not through play(), which would wait until the slide is over.
    talk->startTalk("1", false);
    // The window is still sliding in: the line is not up, the tap goes nowhere.
    tap(engine::Vec2(300, 260));
    step(1);
    settle();
    // Had the early tap been taken, the script would have moved on to "b" by now.
    EXPECT_EQ(words(), "a");
    tapWindow();
    EXPECT_EQ(words(), "b");
}

TEST_F(TalkBaseTest, SameSpeakerReplacesTheTextAndAnotherSlidesTheWindow) {
    build();
    // The gender column picks the window: 2 gives window_talk and 1 the guide's. The test taps
    // without tapWindow(), because that helper settles and would hide the states in between.
    play({scriptLine("1", "two a", 2), scriptLine("1.1", "two b", 2),
          scriptLine("1.1.1", "one", 1)});
    EXPECT_EQ(words(), "two a");
    EXPECT_EQ(windowLook(), "window_talk");
    // Same speaker: the text changes at once, in place.
    tap(engine::Vec2(300, 260));
    EXPECT_EQ(words(), "two b");
    EXPECT_EQ(windowLook(), "window_talk");
    settle();
    // Another speaker: the window empties and slides out, then comes in as the guide's.
    tap(engine::Vec2(300, 260));
    EXPECT_EQ(words(), "");
    step(3);
    EXPECT_EQ(words(), "");
    settle();
    EXPECT_EQ(windowLook(), "window_talk_guide");
    EXPECT_EQ(words(), "one");
}

// In the talk scene: "0", P, P, "0", P: a curtain before the second line only, a plain
// switch back on the fourth, another curtain on the fifth.
TEST_F(TalkBaseTest, NewPictureComesBehindACurtainAndTheCharasBackgroundWithout) {
    build();
    const std::string p = "bg_talk_07.jpg";
    play({scriptLine("1", "one", 2, "0"), scriptLine("1.1", "two", 2, p),
          scriptLine("1.1.1", "three", 2, p), scriptLine("1.1.1.1", "four", 2, "0"),
          scriptLine("1.1.1.1.1", "five", 2, p)});
    struct Seen {
        const char* words;
        // A running total for this engine, not a figure for each line: it stays at 1 through
        // "three" and "four" and reaches 2 at "five".
        int curtains;
        std::string bg;
    };
    // A named picture that differs from the one showing brings a curtain; the same picture again
    // does not. "0" stands for the chara's own background, which returns without one.
    const Seen expected[] = {{"one", 0, kCharaBg},
                             {"two", 1, p},
                             {"three", 1, p},
                             {"four", 1, kCharaBg},
                             {"five", 2, p}};
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].words);
        // play() has already put up the first line, so only the later rows need a tap.
        if (i > 0)
            tapWindow();
        EXPECT_EQ(words(), expected[i].words);
        EXPECT_EQ(stillChanges(), expected[i].curtains);
        EXPECT_EQ(background(), expected[i].bg);
    }
    // The chara steps away for the pictures.
    EXPECT_FALSE(talk->getRoomDustBox()->isVisible());
}

TEST_F(TalkBaseTest, CurtainHidesTheChangeAndTheLineWaitsForIt) {
    build();
    play({scriptLine("1", "one"), scriptLine("1.1", "two", 2, "bg_talk_07.jpg")});
    tap(engine::Vec2(300, 260));
    step(2);
    // Closing: the old line is still up and the window takes no taps.
    EXPECT_FALSE(talk->getTalkWindow()->getTouchEnable());
    ASSERT_NE(talk->getBaseNode()->getChildByTag(TalkBase::kTagCurtain), nullptr);
    // "two" is the last line, so if this tap were taken, the script would end and the window would
    // be empty after settle().
    tap(engine::Vec2(300, 260));
    settle();
    EXPECT_EQ(words(), "two");
    EXPECT_EQ(played(TalkBase::kSeStill), 1);
    EXPECT_TRUE(talk->getTalkWindow()->getTouchEnable());
}

TEST_F(TalkBaseTest, StoryBackgroundsChangeWithoutACurtain) {
    build(TalkBase::kStory);
    play({scriptLine("1", "one", 2, "bg_room_02.jpg"),
          scriptLine("1.1", "two", 2, "bg_room_03.jpg")});
    tapWindow();
    EXPECT_EQ(words(), "two");
    // The two lines name different pictures, which would bring a curtain in the talk scene. The
    // scene kind given to build() turns it off here and also selects the room background folder.
    EXPECT_EQ(stillChanges(), 0);
    EXPECT_EQ(talk->getBgBaseDir(), TalkBase::kRoomBgDir);
}

// --- skip ------------------------------------------------------------------------------------

TEST_F(TalkBaseTest, SkipFromTheFirstLineStopsAtTheAnswersFiveLinesOn) {
    build();
    // The skip passes l2 to l5, which offer no choice, and must stop at l6, because only the
    // player can pick between routes A and B.
    play({scriptLine("1", "l1"), scriptLine("1.1", "l2"), scriptLine("1.1.1", "l3"),
          scriptLine("1.1.1.1", "l4"), scriptLine("1.1.1.1.1", "l5"),
          scriptLine("1.1.1.1.1.1", "l6 asks", 2, "0", "はい", "いいえ"),
          scriptLine("1.1.1.1.1.1.A", "yes"), scriptLine("1.1.1.1.1.1.B", "no")});
    EXPECT_EQ(words(), "l1");
    tapSkip();
    // The skip raises the answers together with the words of l6, without the extra tap that normal
    // play needs.
    ASSERT_NE(answers(), nullptr);
    EXPECT_EQ(words(), "l6 asks");
    EXPECT_FALSE(talk->getIsSkipping());
    EXPECT_EQ(ends, 0);
    tapAnswer(0);
    EXPECT_EQ(words(), "yes");
    tapWindow();
    EXPECT_EQ(ends, 1);
}

TEST_F(TalkBaseTest, SkipWithoutAnswersEndsTheScript) {
    build();
    play({scriptLine("1", "l1"), scriptLine("1.1", "l2"), scriptLine("1.1.1", "l3")});
    // No line on the way has answers, so the skip runs past l3 to the end and clears its own flag
    // there.
    tapSkip();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(talk->getSentCount(TalkBase::kSeqEnd), 1);
    EXPECT_FALSE(talk->getIsSkipping());
}

TEST_F(TalkBaseTest, SkipAfterTheEndSendsNothingMore) {
    build();
    play({scriptLine("1", "l1"), scriptLine("1.1", "l2")});
    tapWindow();
    tapWindow();
    ASSERT_EQ(ends, 1);
    tapSkip();
    // Calls the engine directly as well, so the check does not rest on the skip button alone,
    // which may no longer react after the end.
    talk->skipTalk();
    settle();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(talk->getSentCount(TalkBase::kSeqEnd), 1);
}

TEST_F(TalkBaseTest, SecondSkipWhileSkippingIsIgnored) {
    build();
    play({scriptLine("1", "l1"), scriptLine("1.1", "l2")});
    // The flag is set by hand because a finished skip clears it. skipTalk() must then return
    // early: otherwise this script without answers would end, and ends would be 1.
    talk->setIsSkipping(true);
    talk->skipTalk();
    EXPECT_TRUE(logs().contains("skip canceld!!!!!!!!"));
    EXPECT_EQ(ends, 0);
}

TEST_F(TalkBaseTest, SkipWhileTheAnswersAreUpKeepsThem) {
    build();
    play({scriptLine("1", "asks", 2, "0", "はい", "いいえ"), scriptLine("1.A", "yes"),
          scriptLine("1.B", "no")});
    tapWindow();
    ASSERT_NE(answers(), nullptr);
    talk->skipTalk();
    settle();
    int answerWidgets = 0;
    // Counts the children by tag because answers() returns a single match and would not reveal a
    // second widget laid over the first.
    for (engine::Node* n : talk->getBaseNode()->getChildren())
        answerWidgets += n->getTag() == TalkBase::kTagAnswer;
    EXPECT_EQ(answerWidgets, 1);
    tapAnswer(1);
    EXPECT_EQ(words(), "no");
}

// --- talk and talk TV ------------------------------------------------------------------------

TEST_F(TalkBaseTest, TalkPlaysTheTheatreSoundsAndTheFrameButATvTalkNeither) {
    for (bool tv : {false, true}) {
        SCOPED_TRACE(tv ? "talk TV" : "talk");
        // The sound record outlives each engine, so without this the theatre sounds of the first
        // round would be counted in the TV round, which expects none.
        audio->clear();
        build();
        talk->initTalkFrame(true);
        play({scriptLine("1", "l1")}, "1", tv);
        advance(2.5);
        EXPECT_EQ(played(TalkBase::kSeTheater), tv ? 0 : 1);
        EXPECT_EQ(played(TalkBase::kSeTheaterLoop), tv ? 0 : 1);
        EXPECT_EQ(talk->getTalkFrame()->isVisible(), !tv);
        // The loop's handle is nonzero while the engine holds a theatre loop and stays 0 for a TV
        // talk.
        EXPECT_EQ(talk->getSeTheaterLoop() != 0, !tv);
        talk->removeFromParent();
    }
}

TEST_F(TalkBaseTest, ResetBringsBackTheStandByLookBehindTheCurtain) {
    build();
    talk->initTalkFrame(false);
    // Starts from a picture that differs from the stand-by one and makes the chara step away, so
    // the reset has something to bring back.
    play({scriptLine("1", "l1", 2, "bg_talk_05.jpg")});
    int resets = 0;
    talk->talkSceneReset([&resets] { ++resets; });
    settle();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(words(), "");
    EXPECT_EQ(talk->getPrevBGImg(), TalkBase::kStandByBg);
    EXPECT_TRUE(talk->getRoomDustBox()->isVisible());
    EXPECT_FALSE(talk->getTalkFrame()->isVisible());
}

TEST_F(TalkBaseTest, NextTalkAfterAResetShowsItsBackgroundAgain) {
    build();
    play({scriptLine("1", "one", 2, "0")});
    EXPECT_EQ(background(), kCharaBg);
    tapWindow();
    // The callback is optional: with null the reset runs the same way and nothing follows it.
    talk->talkSceneReset(nullptr);
    settle();
    EXPECT_EQ(background(), TalkBase::kStandByBg);
    // The next talk also opens on the chara's background: it is shown again.
    play({scriptLine("1", "again", 2, "0")});
    EXPECT_EQ(words(), "again");
    EXPECT_EQ(background(), kCharaBg);
    // background() returns the name the engine keeps, while the texture's path shows what is
    // really drawn. Only the end of the path is compared, so a leading resource folder does not
    // matter.
    const std::string shown = talk->getTalkBgSprite()->getTexture()->getPath();
    const std::string wanted = std::string(TalkBase::kTalkBgDir) + kCharaBg;
    // Guards the subtraction below: with a shorter path the unsigned difference would wrap round
    // and substr would throw.
    ASSERT_GE(shown.size(), wanted.size());
    EXPECT_EQ(shown.substr(shown.size() - wanted.size()), wanted);
}

// --- broken scripts --------------------------------------------------------------------------

TEST_F(TalkBaseTest, AnswerToARouteWithoutLinesEndsTheTalkOnceWithALogLine) {
    build();
    play({scriptLine("4", "asks", 2, "0", "はい", "いいえ"), scriptLine("4.A", "yes")}, "4");
    tapWindow();
    tapAnswer(1);
    EXPECT_EQ(ends, 1);
    // The log names the start route, then the route that was not found, and last the line whose
    // answer led there.
    EXPECT_TRUE(logs().contains("talk[4] route[4.B] line[4]: the answer \"いいえ\" leads to a "
                                "route with no line"));
    tapWindow();
    EXPECT_EQ(ends, 1);
}

TEST_F(TalkBaseTest, UnknownSpeakerKeepsTheWindowAndIsLogged) {
    build();
    play({scriptLine("5", "guide", 1), scriptLine("5.1", "who?", 7),
          scriptLine("5.1.1", "again", 7)},
         "5");
    tapWindow();
    EXPECT_EQ(words(), "who?");
    EXPECT_EQ(windowLook(), "window_talk_guide");
    EXPECT_TRUE(logs().contains("talk[5] route[5.1] line[5.1]: unknown speaker 7"));
    tapWindow();
    EXPECT_EQ(words(), "again");
    tapWindow();
    EXPECT_EQ(ends, 1);
}

TEST_F(TalkBaseTest, BackgroundNotInThePackageShowsTheCharasAndIsLogged) {
    build();
    play({scriptLine("6", "one", 2, "bg_talk_99.jpg"), scriptLine("6.1", "two")}, "6");
    EXPECT_EQ(words(), "one");
    // The missing picture is replaced by the chara's own background, the one that "0" would give,
    // and the line is shown as usual.
    EXPECT_EQ(background(), kCharaBg);
    EXPECT_TRUE(logs().contains("talk[6] route[6] line[6]: the background "
                                "csb/material/bg_talk/bg_talk_99.jpg is not in the package"));
    tapWindow();
    tapWindow();
    EXPECT_EQ(ends, 1);
}

TEST_F(TalkBaseTest, RouteWithoutLinesEndsAtOnce) {
    struct Case {
        const char* name;
        std::vector<TalkDetailDTO> rows;
        // A part of the expected message is enough, since it is searched for within the log.
        const char* log;
    };
    // In the last case the row exists, but it has empty words and "0" for each answer, so it
    // cannot start the talk any more than a missing row could.
    const Case cases[] = {
        {"no lines", {}, "talk[8] route[8] line[8]: the talk has no lines"},
        {"no first line", {scriptLine("8.1", "orphan")}, "the route has no first line"},
        {"first line shows nothing", {scriptLine("8", "")}, "the line has neither words"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter and the log belong to the fixture and carry over between cases. The count of
        // sent events starts afresh with each engine that build() makes.
        ends = 0;
        logs().clear();
        build();
        play(c.rows, "8");
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(talk->getSentCount(TalkBase::kSeqEnd), 1);
        EXPECT_TRUE(logs().contains(c.log));
        talk->removeFromParent();
    }
}

TEST_F(TalkBaseTest, EventsReachOnlyATalkOnTheStage) {
    build();
    TalkBase* offStage = TalkBase::create();
    int offStageEnds = 0;
    offStage->setEndCallback([&offStageEnds] { ++offStageEnds; });
    // Nothing else holds this engine, as it is never added to the stage. Without the retain it
    // could be freed during the frames below; the release at the end balances it.
    offStage->retain();
    play({scriptLine("1", "l1")});
    tapWindow();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(offStageEnds, 0);
    offStage->release();
}

} // namespace

namespace {

// --- the story's transformation -------------------------------------------------------------

class StoryEffectInTalkTest : public talk_test::TalkBaseFixture {
protected:
    // Adds a story for the chara after the player's on the same stage. Phase 2 takes the title on
    // the room bar from it, so it must be in the master data before the script runs.
    void SetUp() override {
        TalkBaseFixture::SetUp();
        const PlayerEntity& p = game->getPlayerInfo();
        master_fixture::importDocument(
            kMasterType::story,
            master_fixture::document({master_fixture::table(
                "story", talk_fixture::storyColumns(),
                {talk_fixture::story(2, "N", p.charaId + 1, p.stageId,
                                     {{"title", talk_fixture::text("弾き語りのハル")}})})}),
            PlayerDAO::getInstance()->getDBPath());
    }
    // The number of stop calls so far. Other sounds can add to it, so tests compare it before and
    // after a step.
    int stops() const {
        return static_cast<int>(audio->calls(talk_test::Call::kStopEffect).size());
    }
};

TEST_F(StoryEffectInTalkTest, PhaseOneStartsTheTransformationAndPhaseTwoEndsIt) {
    build(TalkBase::kStory);
    const std::string room = "bg_room_01.jpg";
    // The last argument of each line is its phase, here 0, 1, 1, 2. The transformation reacts to a
    // change of phase, so the second line with phase 1 starts nothing new.
    play({scriptLine("1", "いつもの夜。", 1, room, "0", "0", "0", 0),
          scriptLine("1.1", "ハルが光りはじめた。", 2, room, "0", "0", "0", 1),
          scriptLine("1.1.1", "まぶしい！", 2, room, "0", "0", "0", 1),
          scriptLine("1.1.1.1", "新しいすがたに！", 2, "bg_room_02.jpg", "0", "0", "0", 2)});
    StoryEffect* effect = talk->getStoryEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->isVisible());
    EXPECT_EQ(words(), "いつもの夜。");

    // Phase 1: the window makes way for the light; the line comes when it has shone.
    tap(engine::Vec2(300, 260));
    EXPECT_TRUE(effect->isVisible());
    EXPECT_FALSE(talk->getTalkWindow()->isVisible());
    // The evolution sound has started by 0.6 s, while the line and the loop are checked only after
    // the light, 3 s later.
    advance(0.6);
    EXPECT_EQ(played(TalkBase::kSeEvolution), 1);
    advance(3);
    EXPECT_TRUE(talk->getTalkWindow()->isVisible());
    EXPECT_EQ(words(), "ハルが光りはじめた。");
    EXPECT_FALSE(talk->getRoomDustBox()->isVisible());
    EXPECT_EQ(played(TalkBase::kSeEvolutionLoop), 1);
    // The handle is kept so that phase 2 can stop this loop.
    EXPECT_NE(talk->getSeEvolutionLoop(), 0u);

    // The same phase again: a plain line.
    tapWindow();
    EXPECT_EQ(words(), "まぶしい！");
    EXPECT_EQ(played(TalkBase::kSeEvolution), 1);

    // Phase 2: the new chara; the loop ends and the bar shows the next story's chara.
    const int stopsBefore = stops();
    tap(engine::Vec2(300, 260));
    // Phase 2 is checked in stages: by 0.6 s the loop has stopped and its end sound has played,
    // but kSeEvolutionB comes only between 0.6 s and 2.8 s, and the words are read at 4.8 s.
    advance(0.6);
    EXPECT_EQ(stops(), stopsBefore + 1);
    EXPECT_EQ(played(TalkBase::kSeEvolutionLoopEnd), 1);
    EXPECT_EQ(played(TalkBase::kSeEvolutionB), 0);
    advance(2.2);
    EXPECT_EQ(played(TalkBase::kSeEvolutionB), 1);
    advance(2);
    EXPECT_EQ(words(), "新しいすがたに！");
    EXPECT_EQ(background(), "bg_room_02.jpg");
    EXPECT_EQ(talk->getRoomBarHelp()->getGradeName()->getString(), "弾き語りのハル");
    // The level is the next chara's id, one above the player's, which matches the story imported
    // in SetUp(). The player's own charaId is not changed by the effect.
    EXPECT_EQ(talk->getRoomBarHelp()->getLevel()->getString(),
              std::to_string(game->getPlayerInfo().charaId + 1));
    EXPECT_EQ(stillChanges(), 0);
    tapWindow();
    EXPECT_EQ(ends, 1);
}

TEST_F(StoryEffectInTalkTest, PhaseThatRunsNoTransformationStillShowsItsLine) {
    build(TalkBase::kStory);
    play({scriptLine("1", "いつもの夜。", 1, "bg_room_01.jpg", "0", "0", "0", 0),
          scriptLine("1.1", "……", 2, "bg_room_01.jpg", "0", "0", "0", 3)});
    // Phase 3 is neither the start nor the end of a transformation. The line must not wait for a
    // light that never comes, so it appears like a plain one and the next tap ends the script.
    tapWindow();
    EXPECT_EQ(words(), "……");
    EXPECT_TRUE(logs().contains("phase 3 runs no transformation"));
    tapWindow();
    EXPECT_EQ(ends, 1);
}

} // namespace
