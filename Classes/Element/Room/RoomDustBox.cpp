/*
 * Runs the chara at the dust box: its animations, its answer to taps and the points that float up
 * when an item lands. Playback goes through playAnimation, which returns to the waiting loop after
 * a tap, action or ad animation. A press plays the tap animation and sound, and the release shows
 * a random line, with canSpeakFlag holding back further lines until the current one is over.
 */
#include "Element/Room/RoomDustBox.h"

#include "Data/GameData.h"
#include "Data/WordData.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Room/RoomSpeech.h"
#include "Manager/SoundManager.h"
#include "Utils/Util.h"

#include <engine/Label.h>
#include <engine/Log.h>
#include <engine/ParticleSystem.h>
#include <engine/Sequence.h>
#include <engine/Sprite.h>

RoomDustBox* RoomDustBox::create(const std::string& file) {
    return engine::createAutoreleased<RoomDustBox>(file);
}

const char* RoomDustBox::animationName(int animation) {
    switch (animation) {
    case kTap:
        return "chara_tap";
    case kWait:
        return "chara_wait";
    case kAction:
        return "chara_action";
    case kAd:
        return "chara_ad";
    default:
        return "";
    }
}

bool RoomDustBox::init(const std::string& file) {
    if (!engine::Node::init())
        return false;
    csbFile = file;
    csb = CsbUtil::load(file);
    // A missing layout makes init fail, which is why the later methods use csb without a check.
    if (!csb) {
        engine::logError("RoomDustBox: the chara layout %s cannot be loaded", file.c_str());
        return false;
    }
    // The chara's own size replaces the layout's, and the points label is placed by it later.
    if (engine::Node* chara = csb->findNode("//chara_0"))
        csb->setContentSize(chara->getContentSize());
    setContentSize(csb->getContentSize());
    addChild(csb);
    setImage(dynamic_cast<engine::Sprite*>(csb->findNode("//dust_box")));
    setParticle(dynamic_cast<engine::ParticleSystem*>(csb->findNode("//particle")));
    playAnimation(kWait, true);
    collision = dynamic_cast<engine::ui::Widget*>(csb->findNode("//collision"));
    if (collision) {
        collision->setTouchEnabled(true);
        collision->addTouchEventListener(
            [this](engine::Ref* sender, TouchType type) { onTouchChara(sender, type); });
    }
    return true;
}

void RoomDustBox::playAnimation(int animation, bool loop) {
    engine::Node* layout = csb;
    const bool backToWait = animation == kTap || animation == kAction || animation == kAd;
    // Resetting the scale at the end undoes the mirroring that playDustInAnimation sets for items
    // from the left.
    CsbUtil::play(layout, csbFile, animationName(animation), loop, [this, layout, backToWait] {
        layout->setScale(1);
        if (backToWait)
            playAnimation(kWait, true);
    });
}

bool RoomDustBox::pickTapWord(std::string& out) {
    const PlayerEntity& player = GameData::getInstance()->player;
    const std::vector<std::string> words =
        WordData::getInstance()->getCharaWordList(WordData::kTap, player.charaId, player.stageId);
    // The list must have an entry before a random index is drawn from its size.
    if (words.empty()) {
        engine::log("!!!!!キャラクタータップ時の台詞データがありません");
        return false;
    }
    out = words[BVUtils::Util::randomIndex(words.size())];
    return true;
}

void RoomDustBox::onTouchChara(engine::Ref* sender, TouchType type) {
    (void)sender;
    if (type == TouchType::kBegan) {
        playAnimation(kTap, false);
        SoundManager::getInstance()->playSE(GameData::getInstance()->chara.tap_se);
        return;
    }
    // The flag is tested only on release, so a press while a line shows still gets its animation
    // and sound.
    if (type != TouchType::kEnded || !canSpeakFlag)
        return;
    canSpeakFlag = false;
    std::string word;
    if (pickTapWord(word) && speechTextNode)
        speechTextNode->setString(word);
    engine::Sequence* sequence =
        RoomSpeech::createShowSequence(speechNode, [this] { canSpeakFlag = true; });
    // Without a sequence its end callback will not run, so the flag is given back here; otherwise
    // the chara would not speak again.
    if (!sequence) {
        canSpeakFlag = true;
        return;
    }
    sequence->setTag(kSpeechActionTag);
    csb->runAction(sequence);
}

void RoomDustBox::playDustInAnimation(bool startedLeft, int64_t points) {
    SoundManager::getInstance()->playSE(GameData::getInstance()->chara.landing_se);
    csb->setScaleX(startedLeft ? -1.0f : 1.0f);
    playAnimation(kAction, false);
    engine::Node* pt = CsbUtil::load(kPtCsb);
    if (!pt)
        return;
    // The cast matches %lld, because int64_t is plain long on some platforms.
    if (auto* label = dynamic_cast<engine::Label*>(pt->findNode("//Pt")))
        label->setString(engine::stringFormat("+%lld", static_cast<long long>(points)));
    const float side = startedLeft ? -1.0f : 1.0f;
    const int j1 = BVUtils::Util::randomJitter();
    const int j2 = BVUtils::Util::randomJitter();
    // For an item from the left and a chara 400 high, without jitter, the label starts at x -80
    // and y 300.
    pt->setPosition(j1 + 80 * side, getContentSize().height * 3 * 0.25f + j2);
    addChild(pt);
    // The label node is a child of this one and takes itself out when its animation ends.
    CsbUtil::play(pt, kPtCsb, "Pt", false, [pt] { pt->removeFromParent(); });
}

void RoomDustBox::setTouchEnabled(bool enabled) {
    // Touch is switched by showing or hiding the collision widget; the touch flag set in init
    // stays on.
    if (collision)
        collision->setVisible(enabled);
}
