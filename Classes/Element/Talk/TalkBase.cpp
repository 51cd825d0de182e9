/*
 * Puts the pieces of a conversation on one base node and drives its script step by step. initUI
 * must come first, because the other methods reach the pieces through the pointers it sets; then
 * setTalkDetailData stores the lines behind a first step, and startTalk runs that step once the
 * window is in. The current step is shared state: startTalk, continueTalk and skipTalk run it or
 * replace it. dispatchEvent and eventHandler form a second path, by which an event ends the talk
 * or closes a curtain, changes the background behind it and runs the current step again.
 */
#include "Element/Talk/TalkBase.h"

#include "Data/GameData.h"
#include "Element/Common/BaseNode.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Room/IconArrow.h"
#include "Element/Room/RoomBarHelp.h"
#include "Element/Room/RoomDustBox.h"
#include "Element/Talk/Choices.h"
#include "Element/Talk/End.h"
#include "Element/Talk/PopupResult.h"
#include "Element/Talk/Root.h"
#include "Element/Talk/StoryEffect.h"
#include "Element/Talk/TalkComponent.h"
#include "Element/Talk/TalkCurtain.h"
#include "Element/Talk/TalkEffect.h"
#include "Element/Talk/TalkFrame.h"
#include "Element/Talk/TalkStandBy.h"
#include "Element/Talk/TalkWindow.h"
#include "Manager/RankingManager.h"
#include "Manager/SoundManager.h"

#include <engine/CallFunc.h>
#include <engine/Director.h>
#include <engine/EventDispatcher.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/Sprite.h>
#include <engine/Timeline.h>

namespace {

constexpr float kFigureScale = 1.6f;
// Distances from the right and bottom edges of the base rect: with a right edge at 640 and a
// bottom edge at 0, the arrow stands at (440, 340).
constexpr float kArrowFromRight = 200;
constexpr float kArrowFromBottom = 340;

} // namespace

TalkBase* TalkBase::create() {
    return engine::createAutoreleased<TalkBase>();
}

TalkBase::~TalkBase() {
    // Gives back the one reference that setTalkComponent took; the pointer is plain, so nothing
    // else would.
    if (talkComponent)
        talkComponent->release();
}

bool TalkBase::init() {
    if (!engine::Node::init())
        return false;
    // Both managers are borrowed, not retained, and the methods below test them for null before
    // use.
    gameData = GameData::getInstance();
    soundManager = SoundManager::getInstance();
    return true;
}

void TalkBase::setTalkComponent(TalkComponent* component) {
    if (component == talkComponent)
        return;
    // The new step is retained before the old one is let go. Null is allowed and leaves the talk
    // without a step.
    if (component)
        component->retain();
    TalkComponent* previous = talkComponent;
    talkComponent = component;
    // Released last: the previous step may be the one running now.
    if (previous)
        previous->autorelease();
}

void TalkBase::initUI(kScene scene, const CharaEntity& charaEntity) {
    // Kept as a copy, because updateTalkView needs the chara's picture for each line that names
    // "0", long after this call.
    chara = charaEntity;
    bgBaseDir = scene == kTalk ? kTalkBgDir : kRoomBgDir;
    sceneType = scene;

    // Z-orders on this node decide what covers what: background 1, figure 3, rare frame 13,
    // stand-by panel 14, title card 15, transformation 16, window 17, help bar 20, curtain 22,
    // arrow 23. The curtain must stay above all that changes behind it.
    baseNode = BaseNode::create();
    addChild(baseNode);
    setContentSize(baseNode->getContentSize());
    const engine::Rect area = baseNode->getRect();
    const engine::Vec2 topLeft = baseNode->getPosTopLeft();
    const engine::Vec2 mid = baseNode->getPosMid();
    const engine::Vec2 bottomMid = baseNode->getPosBottomMid();

    talkBG = CsbUtil::load(kBgCsb);
    if (talkBG) {
        talkBG->setAnchorPoint(engine::Vec2(0, 1));
        talkBG->setPosition(topLeft);
        talkBG->setTag(kTagBg);
        baseNode->addChild(talkBG, 1);
        // Looked up by name and type inside the loaded layout. If it is missing the talk still
        // runs, but its background texture is not changed.
        talkBgSprite = dynamic_cast<engine::Sprite*>(talkBG->getChildByName(kBgSpriteName));
        if (!talkBgSprite)
            engine::logError("%s: no sprite \"%s\"", kBgCsb, kBgSpriteName);
    }

    // The figure is that of the game data's chara, while the backgrounds use the chara passed in.
    // Without game data the path is just "chara/".
    const std::string figureFile = "chara/" + (gameData ? gameData->chara.image_sd : "");
    roomDustBox = RoomDustBox::create(figureFile);
    if (roomDustBox) {
        roomDustBox->setScale(kFigureScale);
        roomDustBox->setPosition(mid + engine::Vec2(0, -kFigureDrop));
        roomDustBox->setTouchEnabled(false);
        baseNode->addChild(roomDustBox, 3);
    }

    // The bar is left out in one case: a story played while the game data says the tutorial is
    // unfinished. roomBarHelp then stays null, so users of the getter must test it.
    if (!(scene == kStory && gameData && !gameData->isTutorialFinish())) {
        roomBarHelp = RoomBarHelp::create();
        if (roomBarHelp) {
            roomBarHelp->setAnchorPoint(engine::Vec2(0, 1));
            roomBarHelp->setPosition(topLeft);
            baseNode->addChild(roomBarHelp, 20);
            roomBarHelp->initView(gameData ? gameData->getCarePointGuagePercent() : 0);
            roomBarHelp->setRankingCallback(
                [] { RankingManager::getInstance()->presentRanking(); });
        }
    }

    talkWindow = TalkWindow::create();
    if (talkWindow) {
        talkWindow->setAnchorPoint(engine::Vec2(0.5f, 0));
        talkWindow->setPosition(bottomMid);
        talkWindow->setTouchAreaSize(area.size);
        baseNode->addChild(talkWindow, 17);
        talkWindow->setCanShowSkipBtn(scene == kTalk);
        talkWindow->setWindowType(TalkWindow::kTalk);
        talkWindow->setSkipCallback([this] { skipTalk(); });
        // The window starts inert. startTalk turns touch on at once, and the skip button only when
        // the window has finished coming in.
        talkWindow->setSkipButtonEnable(false);
        talkWindow->setWords("");
        talkWindow->setTouchEnable(false);
        talkWindow->playNoWindow();
    }

    talkStandBy = TalkStandBy::create();
    if (talkStandBy) {
        talkStandBy->setAnchorPoint(engine::Vec2(0.5f, 0));
        talkStandBy->setPosition(bottomMid);
        baseNode->addChild(talkStandBy, 14);
        // The member callback is read at the press, so setBackCallback may be called after initUI.
        talkStandBy->setCancelCallback([this] { pressedBackBtn(); });
    }

    talkEffect = TalkEffect::create();
    if (talkEffect) {
        talkEffect->setPosition(mid);
        baseNode->addChild(talkEffect, 15);
    }

    popupResult = PopupResult::create(scene == kTalk);
    if (popupResult) {
        popupResult->setVisible(false);
        popupResult->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        // In a talk the card is centred and lies below the help bar (19 against 20); in a story it
        // sits 200 lower and above the bar (21).
        if (scene == kTalk) {
            popupResult->setPosition(mid);
            baseNode->addChild(popupResult, 19);
        } else if (scene == kStory) {
            popupResult->setPosition(mid + engine::Vec2(0, -kFigureDrop));
            baseNode->addChild(popupResult, 21);
        } else {
            popupResult->setPosition(engine::Vec2(0, 0));
            baseNode->addChild(popupResult, 0);
        }
    }

    // Only a story has this piece; in a talk the pointer stays null.
    if (scene == kStory) {
        storyEffect = StoryEffect::create();
        if (storyEffect) {
            storyEffect->setVisible(false);
            storyEffect->setPosition(mid + engine::Vec2(0, -kFigureDrop));
            baseNode->addChild(storyEffect, 16);
        }
    }
    // Comes last because it works on the pieces built above; a new talk thus starts with the same
    // look as one that has been reset.
    resetUI();
}

void TalkBase::resetUI() {
    if (talkWindow) {
        talkWindow->setWords("");
        talkWindow->playNoWindow();
    }
    if (talkStandBy && gameData)
        talkStandBy->setTalkCount(gameData->getTalkRemainCount());
    if (talkFrame) {
        talkFrame->setVisible(false);
        talkFrame->setIsRare(false);
    }
    prevBGImg = kStandByBg;
    // What the sprite shows is what updateTalkView compares with: the next talk's first
    // line brings its own background back even when the last talk ended on the same one.
    if (talkBgSprite) {
        // The path is directory plus name: in a talk, "csb/material/bg_talk/" and
        // "bg_talk_00.jpg". currTalkBG holds the bare name, as the lines do, so that the two can
        // be compared.
        talkBgSprite->setTexture(bgBaseDir + kStandByBg);
        currTalkBG = kStandByBg;
    }
    // Skipping and the still change hide the figure, so it has to be brought back here.
    if (roomDustBox)
        roomDustBox->setVisible(true);
    if (popupResult)
        popupResult->setVisible(false);
}

void TalkBase::initTalkFrame(bool rare) {
    // The old frame leaves the node before its pointer is overwritten; otherwise two frames would
    // lie on top of each other. startTalk plays the frame only if one exists, so this belongs
    // between initUI and startTalk.
    if (talkFrame)
        talkFrame->removeFromParent();
    talkFrame = TalkFrame::create();
    if (!talkFrame || !baseNode)
        return;
    talkFrame->setVisible(false);
    talkFrame->setPosition(
        engine::Vec2(baseNode->getRect().getMinX(), baseNode->getRect().getMinY()));
    talkFrame->setIsRare(rare);
    baseNode->addChild(talkFrame, 13);
}

void TalkBase::showIconArrow() {
    if (!baseNode)
        return;
    // Taking the earlier arrow off first keeps repeated calls from piling up arrows.
    if (iconArrow)
        iconArrow->removeFromParent();
    iconArrow = IconArrow::create();
    if (!iconArrow)
        return;
    const engine::Rect r = baseNode->getRect();
    iconArrow->setPosition(
        engine::Vec2(r.getMaxX() - kArrowFromRight, r.getMinY() + kArrowFromBottom));
    baseNode->addChild(iconArrow, 23);
    iconArrow->show(IconArrow::kNormal);
}

void TalkBase::hideIconArrow() {
    if (iconArrow)
        iconArrow->hide();
}

void TalkBase::showResultPopup() {
    // The work is queued as an action on this node, so it waits until the node's actions run. The
    // card is therefore tested inside, at the time of use.
    runAction(engine::CallFunc::create([this] {
        if (!popupResult)
            return;
        popupResult->setVisible(true);
        popupResult->show();
    }));
}

// --- the script ----------------------------------------------------------------------------

TalkDetailDTO TalkBase::getRecord(const std::string& routeId) const {
    // The first match wins: a later line with the same id is not reached.
    for (const auto& row : rows)
        if (row.routeId == routeId)
            return row;
    return TalkDetailDTO();
}

bool TalkBase::hasWords(const TalkDetailDTO& row) {
    // A missing line comes back with id -1, so the id test makes it count as having no words.
    return row.talkDetailId >= 0 && !row.word.empty();
}

bool TalkBase::hasChoices(const TalkDetailDTO& row) {
    // Only the first answer decides: a line that fills choice_b but leaves choice_a at "0" has no
    // answers.
    return row.talkDetailId >= 0 && !row.choice_a.empty() && row.choice_a != "0";
}

void TalkBase::setTalkDetailData(const std::vector<TalkDetailDTO>& lines,
                                 const std::string& routeId) {
    rows.clear();
    Root* root = Root::create();
    // The first step knows only the route id, not a line; skipTalk reads this id to begin its walk
    // when nothing has been shown yet.
    if (root)
        root->setId(routeId);
    setTalkComponent(root);
    // Copied, so the caller's vector need not outlive the call.
    rows = lines;
    talkRouteId = routeId;
    if (rows.empty())
        engine::logError("TalkBase: talk[%s] route[%s] line[%s]: the talk has no lines; it ends "
                         "as soon as it starts",
                         routeId.c_str(), routeId.c_str(), routeId.c_str());
    else if (getRecord(routeId).talkDetailId < 0)
        engine::logError("TalkBase: talk[%s] route[%s] line[%s]: the route has no first line; it "
                         "ends as soon as it starts",
                         routeId.c_str(), routeId.c_str(), routeId.c_str());
    // The first line's background is set at loading, before startTalk is called.
    updateTalkView(getRecord(routeId));
}

void TalkBase::updateTalkView(const TalkDetailDTO& row) {
    // For example, with chara picture "b.jpg", a line with "0" asks for "b.jpg", and a line with
    // an absent "x.jpg" logs an error and falls back to "b.jpg" too.
    std::string picture = row.image_talkBG == "0" ? chara.image_talkBG : row.image_talkBG;
    if (picture == currTalkBG)
        return;
    // A missing line (no picture named) or a picture the package lacks keeps the chara's
    // own background rather than a blank screen.
    if (!picture.empty() && !engine::FileUtils::getInstance()->isFileExist(bgBaseDir + picture)) {
        engine::logError("TalkBase: talk[%s] route[%s] line[%s]: the background %s%s is not in the "
                         "package; the chara's background is shown",
                         talkRouteId.c_str(), row.routeId.c_str(), row.routeId.c_str(),
                         bgBaseDir.c_str(), picture.c_str());
        picture = chara.image_talkBG;
        // Compared a second time because the fallback may be the picture already showing.
        if (picture == currTalkBG)
            return;
    }
    if (picture.empty())
        return;
    if (talkBgSprite)
        talkBgSprite->setTexture(bgBaseDir + picture);
    // The name is recorded even without a sprite, so the comparison above keeps working.
    currTalkBG = picture;
}

void TalkBase::startTalk(const std::string& routeId, bool isTv) {
    engine::log("TalkBase::startTalk rootId[%s]", routeId.c_str());
    if (!talkWindow)
        return;
    talkWindow->setTouchEnable(true);
    const bool theatre = sceneType == kTalk && !isTv;
    if (theatre && talkFrame)
        talkFrame->playAnimation(TalkFrame::kIn, nullptr);
    // The first step hangs on the end of the window's animation, so no line begins while the
    // window is still moving.
    talkWindow->playWindowIn([this, theatre] {
        talkWindow->setSkipButtonEnable(true);
        talkWindow->playTextNext();
        if (talkComponent) {
            // The step may install its successor while it runs; this reference keeps it alive
            // until its operation returns.
            engine::RefPtr<TalkComponent> current(talkComponent);
            current->operation(*this);
        }
        if (!theatre)
            return;
        if (soundManager)
            soundManager->playSE(kSeTheater);
        // The loop waits two seconds after the opening sound. The key lets the wait be cancelled,
        // and the returned id is what identifies the loop once it plays.
        scheduleOnce(
            [this](float) {
                if (soundManager)
                    seTheaterLoop = soundManager->playEffect(kSeTheaterLoop, true);
            },
            kTheaterLoopDelay, kScheduleTheaterLoop);
    });
}

void TalkBase::continueTalk() {
    if (!talkComponent)
        return;
    // Held for the same reason as in startTalk. After a still change this is a further call of
    // operation on the same step.
    engine::RefPtr<TalkComponent> current(talkComponent);
    current->operation(*this);
}

void TalkBase::skipTalk() {
    if (isSkipping) {
        engine::log("skip canceld!!!!!!!!");
        return;
    }
    // The answers are up, or the script has ended: there is nothing to skip to.
    if (dynamic_cast<Choices*>(talkComponent) || dynamic_cast<End*>(talkComponent))
        return;
    // Set only after the refusals above, so a refused skip leaves no trace. It stays set until
    // setIsSkipping clears it.
    isSkipping = true;
    if (talkWindow)
        talkWindow->setSkipButtonEnable(false);

    std::string lastLine;
    if (talkComponent) {
        // Copied, because the walk changes it and the step itself may be replaced.
        std::string id = talkComponent->getId();
        if (!rows.empty())
            updateTalkView(rows.back());
        if (roomDustBox)
            roomDustBox->setVisible(false);
        // Each line ends with the next id; the walk is bounded by the number of lines.
        for (size_t steps = 0; steps <= rows.size(); ++steps) {
            // With words in "1" and "1.1" and answers in "1.1.1", a skip from "1" looks at all
            // three and stops at the third. Three lines allow four looks, the fourth being for the
            // id that has no line.
            const TalkDetailDTO row = getRecord(id);
            if (hasChoices(row)) {
                engine::RefPtr<TalkComponent> current(talkComponent);
                // next tests words before answers, so a line that has both runs as Words, with the
                // chain flag set; a line with answers alone runs as Choices.
                current->next(*this, id, true);
                return;
            }
            if (!hasWords(row))
                break;
            // Remembers the latest line with words, since the walk goes on until an id fails.
            lastLine = id;
            id += ".1";
        }
    }
    End* end = End::create();
    if (!end)
        return;
    // The order matches TalkComponent::runStep: hold the step, make it current, give it its line,
    // then run it, so that operation already finds itself as the talk's current step.
    engine::RefPtr<End> keep(end);
    setTalkComponent(end);
    end->setParam(getRecord(lastLine));
    end->operation(*this);
}

// --- curtains --------------------------------------------------------------------------------

TalkCurtain* TalkBase::makeCurtain(int kind, bool anchorBottom) {
    if (!baseNode)
        return nullptr;
    // Removed by tag rather than through talkCurtain, which may still point to a curtain that has
    // left the node. One curtain at most is on the stage.
    baseNode->removeChildByTag(kTagCurtain);
    talkCurtain = TalkCurtain::create(kind);
    if (!talkCurtain)
        return nullptr;
    if (anchorBottom) {
        talkCurtain->setAnchorPoint(engine::Vec2(0.5f, 0));
        talkCurtain->setPosition(baseNode->getPosBottomMid());
    } else {
        talkCurtain->setAnchorPoint(engine::Vec2(0, 1));
        talkCurtain->setPosition(baseNode->getPosTopLeft());
    }
    baseNode->addChild(talkCurtain, 22, kTagCurtain);
    return talkCurtain;
}

void TalkBase::showTalkCurtain(Callback atClosed, Callback atDone) {
    const int kind = sceneType == kTalk ? TalkCurtain::kTalk : TalkCurtain::kWhite;
    // Both callbacks belong to the curtain: if none can be made, neither runs.
    if (TalkCurtain* curtain = makeCurtain(kind, false))
        curtain->show(std::move(atClosed), std::move(atDone));
}

void TalkBase::whiteOut(Callback callback) {
    if (TalkCurtain* curtain = makeCurtain(TalkCurtain::kWhite, false))
        curtain->whiteOut(std::move(callback));
}

void TalkBase::whiteIn(Callback callback) {
    if (TalkCurtain* curtain = makeCurtain(TalkCurtain::kWhite, true))
        curtain->whiteIn(std::move(callback));
}

void TalkBase::talkSceneReset(Callback callback) {
    if (talkWindow)
        talkWindow->setTouchEnable(false);
    if (talkEffect && talkEffect->getFrameDisplay())
        talkEffect->getFrameDisplay()->setVisible(false);
    // Replaces a callback set through setResetCallback, and is read only when the curtain has
    // opened, so the latest one set by then runs.
    resetCallback = std::move(callback);
    showTalkCurtain([this] { resetUI(); },
                    [this] {
                        if (resetCallback) {
                            // A copy is called because the callback may start another reset, which
                            // would overwrite the member while it is running. The member stays set
                            // afterwards.
                            Callback cb = resetCallback;
                            cb();
                        }
                    });
}

void TalkBase::pressedBackBtn() {
    if (backCallback) {
        Callback cb = backCallback;
        cb();
    }
}

// --- events ----------------------------------------------------------------------------------

void TalkBase::playBg(const std::string& animation, Callback onEnd) {
    if (!talkBG || !CsbUtil::play(talkBG, kBgCsb, animation, false, std::move(onEnd)))
        if (onEnd)
            onEnd();
}

void TalkBase::dispatchEvent(kSequence sequence) {
    // onEnter fills this map, so before the talk first enters a scene no sequence is found.
    auto it = sequenceNames.find(sequence);
    if (it == sequenceNames.end()) {
        // Not in a running scene: nobody would hear it.
        engine::logError("TalkBase: talk[%s]: event %d sent while the talk is not on the stage",
                         talkRouteId.c_str(), static_cast<int>(sequence));
        return;
    }
    // Counted before the dispatch, so a handler that asks already sees its own event.
    ++sent[sequence];
    // A handler may take the talk off the scene and drop its last reference; this one lasts until
    // the dispatch returns.
    engine::RefPtr<TalkBase> keep(this);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(it->second);
}

int TalkBase::getSentCount(kSequence sequence) const {
    auto it = sent.find(sequence);
    return it == sent.end() ? 0 : it->second;
}

void TalkBase::eventHandler(engine::EventCustom* event) {
    // Only a starting value; known tells whether a name matched, so a foreign event is not taken
    // for the end.
    kSequence sequence = kSeqEnd;
    bool known = false;
    for (const auto& [seq, name] : sequenceNames) {
        if (name == event->getEventName()) {
            sequence = seq;
            known = true;
        }
    }
    if (!known)
        return;
    if (sequence == kSeqEnd) {
        if (endCallback) {
            Callback cb = endCallback;
            cb();
        }
        return;
    }
    if (talkWindow) {
        // No tap or skip may move the script on while the curtain plays; both come back when the
        // "bg_in" animation ends.
        talkWindow->setTouchEnable(false);
        talkWindow->setSkipButtonEnable(false);
    }
    showTalkCurtain(
        [this] {
            if (talkWindow)
                talkWindow->setWords("");
            // The line is read when the curtain is closed, not when the event arrives, so it is
            // that of the step current at that moment.
            if (talkComponent)
                updateTalkView(talkComponent->getRow());
            if (roomDustBox)
                roomDustBox->setVisible(false);
            // Rewinds the background to its first frame while it is covered, so the opening
            // curtain does not show the end of an earlier animation.
            if (talkBG)
                if (engine::Timeline* t = CsbUtil::timeline(talkBG, kBgCsb))
                    t->gotoFrameAndPause(0);
        },
        [this] {
            if (soundManager)
                soundManager->playSE(kSeStill);
            playBg("bg_in", [this] {
                if (talkWindow) {
                    // Input is enabled before the step runs, so whatever the step itself sets for
                    // the window has the last word.
                    talkWindow->setTouchEnable(true);
                    talkWindow->setSkipButtonEnable(true);
                }
                continueTalk();
            });
        });
}

void TalkBase::onEnter() {
    engine::Node::onEnter();
    // Must be filled before the loop, which makes one listener for each entry.
    sequenceNames = {{kSeqEnd, kEventEnd}, {kSeqStillChange, kEventStillChange}};
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const auto& [seq, name] : sequenceNames) {
        // Bound to this node: a talk that is not on the stage hears nothing.
        auto* listener = engine::EventListenerCustom::create(
            name, [this](engine::EventCustom* event) { eventHandler(event); });
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        // Remembered so that onExit can remove exactly these.
        listeners.push_back(listener);
    }
}

void TalkBase::onExit() {
    // Only this talk's own listeners: the next scene's talk may have added its own already.
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (auto* listener : listeners)
        dispatcher->removeEventListener(listener);
    // Without this, entering again would add to a list of listeners already removed.
    listeners.clear();
    engine::Node::onExit();
}
