/*
 * Shows a line of text in the balloon layout through a timed sequence of in, wait and out.
 * showCareWord picks a random line and hands it to showWord, which replaces the running sequence.
 * The sequence comes from a static builder, so that another node can run the same showing on this
 * balloon. The layout also holds an optional ranking button that reports to a callback.
 */
#include "Element/Room/RoomSpeech.h"

#include "Data/GameData.h"
#include "Data/WordData.h"
#include "Element/Common/CsbUtil.h"
#include "Utils/Util.h"

#include <engine/CallFunc.h>
#include <engine/DelayTime.h>
#include <engine/Label.h>
#include <engine/Log.h>
#include <engine/Sequence.h>

RoomSpeech* RoomSpeech::create() {
    return engine::createAutoreleased<RoomSpeech>();
}

bool RoomSpeech::init() {
    if (!engine::Node::init())
        return false;
    csb = CsbUtil::load(kCsb);
    if (!csb)
        return true;
    csb->setVisible(false);
    setContentSize(csb->getContentSize());
    addChild(csb);
    CsbUtil::timeline(csb, kCsb);
    // Without this label the balloon still opens and closes, but the text is dropped.
    if (engine::Node* balloon = csb->findNode("//baloon_room_speech"))
        setSpeechTextNode(dynamic_cast<engine::Label*>(balloon->getChildByName("text")));
    initBtn();
    if (csb->findNode("//btn_ranking")) {
        addBtnDefaultInfo(kRanking, csb, "//btn_ranking");
        registerBtnFuncEnded(kRanking,
                             [this](engine::Ref*, ButtonVane::TouchType) { pushRanking(); });
    }
    return true;
}

void RoomSpeech::showWord(const std::string& text) {
    if (!csb)
        return;
    // A leftover sequence would close the new word early: for words at 0 s and 1.5 s the first
    // would send the balloon out at 2 s, after half a second. Stopped here, the second word stays
    // until 3.5 s.
    csb->stopActionByTag(kActionTag);
    engine::Sequence* sequence = createShowSequence(csb);
    if (sequence) {
        sequence->setTag(kActionTag);
        csb->runAction(sequence);
    }
    if (speechTextNode)
        speechTextNode->setString(text);
}

// The animation names belong to kCsb, so balloon has to be a node of that layout. afterOut runs in
// the step that starts "baloonout", about two seconds in, and does not wait for that animation to
// finish. Nothing here sets the node invisible again; going out is left to the animation.
engine::Sequence* RoomSpeech::createShowSequence(engine::Node* balloon,
                                                 std::function<void()> afterOut) {
    return engine::Sequence::create(
        {engine::CallFunc::create([balloon] {
             if (!balloon)
                 return;
             CsbUtil::play(balloon, kCsb, "baloonin", false);
             balloon->setVisible(true);
         }),
         engine::DelayTime::create(kShowSeconds), engine::CallFunc::create([balloon] {
             if (balloon)
                 CsbUtil::play(balloon, kCsb, "baloonout", false);
         }),
         engine::CallFunc::create([] {}), engine::CallFunc::create([afterOut] {
             if (afterOut)
                 afterOut();
         })});
}

void RoomSpeech::showCareWord() {
    const PlayerEntity& player = GameData::getInstance()->player;
    const std::vector<std::string> words =
        WordData::getInstance()->getCharaWordList(WordData::kCare, player.charaId, player.stageId);
    // Leaving here keeps randomIndex and the list access away from an empty list; a word already
    // up is not disturbed.
    if (words.empty()) {
        engine::log("!!!!アイテム一定回収の台詞データがありません");
        return;
    }
    showWord(words[BVUtils::Util::randomIndex(words.size())]);
}

void RoomSpeech::pushRanking() {
    if (rankingCB)
        rankingCB();
}
