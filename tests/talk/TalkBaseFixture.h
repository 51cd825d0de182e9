#pragma once
// A talk script engine on the stage of a running scene, built for chara 1 (talk background
// bg_talk_01.jpg), with helpers that play it as the player does: tap the window, tap an
// answer, tap the skip button, and read what the window and the background show.
#include "TalkPiecesFixture.h"

#include "DataModel/DAO/TalkDetailDTO.h"
#include "Element/Common/BaseNode.h"
#include "Element/Talk/TalkAnswer.h"
#include "Element/Talk/TalkBase.h"
#include "Element/Talk/TalkWindow.h"

#include <engine/Button.h>
#include <engine/Label.h>
#include <engine/Layout.h>
#include <engine/Sprite.h>
#include <engine/Texture2D.h>

#include <string>
#include <vector>

namespace talk_test {

/// A script line: id, words, speaker, background, and up to three answers ("0" for none).
inline TalkDetailDTO scriptLine(const std::string& route, const std::string& word, int gender = 2,
                                const std::string& bg = "0", const std::string& a = "0",
                                const std::string& b = "0", const std::string& c = "0",
                                int phase = 0) {
    static int nextId = 1;
    TalkDetailDTO row;
    row.talkDetailId = nextId++;
    row.routeId = route;
    row.word = word;
    row.gender = gender;
    row.phase = phase;
    row.choice_a = a;
    row.choice_b = b;
    row.choice_c = c;
    row.image_talkBG = bg;
    return row;
}

class TalkBaseFixture : public TalkPiecesFixture {
protected:
    static constexpr const char* kCharaBg = "bg_talk_01.jpg";

    void SetUp() override {
        TalkPiecesFixture::SetUp();
        loadMaster();
        game->chara.image_sd = "chara01/sd_chara01.csb";
        game->chara.folder_name = "chara01";
        game->chara.plist_name = "chara01.plist";
    }

    /// A new engine of the scene kind on the stage, for chara 1.
    TalkBase* build(TalkBase::kScene kind = TalkBase::kTalk) {
        talk = TalkBase::create();
        EXPECT_NE(talk, nullptr);
        scene()->addChild(talk, 1);
        CharaEntity chara = game->chara;
        chara.image_talkBG = kCharaBg;
        talk->initUI(kind, chara);
        talk->setEndCallback([this] { ++ends; });
        return talk;
    }

    /// Loads the lines as route `route` and starts them; waits until the window is in.
    void play(const std::vector<TalkDetailDTO>& rows, const std::string& route = "1",
              bool isTv = false) {
        talk->setTalkDetailData(rows, route);
        talk->startTalk(route, isTv);
        settle();
    }

    /// Long enough for any window slide, curtain or answer animation to end, and for the
    /// button gate (one press per 0.5 s) to open again.
    void settle() { advance(2.5); }

    /// A tap on the talk window, then the animations it starts.
    void tapWindow() {
        tap(engine::Vec2(300, 260));
        settle();
    }

    TalkAnswer* answers() const {
        return dynamic_cast<TalkAnswer*>(talk->getBaseNode()->getChildByTag(TalkBase::kTagAnswer));
    }
    void tapAnswer(int i) {
        TalkAnswer* a = answers();
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->getAnswerButton(i), nullptr);
        tap(centreOf(a->getAnswerButton(i)));
        settle();
    }
    void tapSkip() {
        tap(centreOf(talk->getTalkWindow()->getBtnSkip()));
        settle();
    }

    /// The window's lines joined by "|" (empty lines dropped).
    std::string words() const {
        std::string s;
        for (const auto& line : talk->getTalkWindow()->getLines())
            if (line && !line->getString().empty())
                s += (s.empty() ? "" : "|") + line->getString();
        return s;
    }
    /// The window look showing ("window_talk", "window_talk_guide", ...).
    std::string windowLook() const {
        for (const char* name : {"window_talk", "window_talk_guide", "window_talk_guide_final"})
            if (engine::Node* n =
                    talk->getTalkWindow()->getWindowTouch()->findNode(std::string("//") + name))
                if (n->isVisible())
                    return name;
        return "";
    }
    /// The picture the background shows.
    std::string background() const { return talk->getCurrTalkBG(); }
    int stillChanges() const { return talk->getSentCount(TalkBase::kSeqStillChange); }

    TalkBase* talk = nullptr;
    int ends = 0;
};

} // namespace talk_test
