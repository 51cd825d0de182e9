/*
 * Runs one spoken line of a script: prepares the scene, writes the words and arranges the move to
 * the following step. operation compares the row with the picture, role and phase the talk
 * remembers from the line before, and so chooses between a curtain, a story transformation, a
 * slide of the window or plain writing in place. It then stores the new values and either goes on
 * at once or leaves a tap callback in the window. Callbacks that run later check that this step is
 * still the current one, since a skip may have replaced it.
 */
#include "Element/Talk/Words.h"

#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Room/RoomBarHelp.h"
#include "Element/Room/RoomDustBox.h"
#include "Element/Talk/Choices.h"
#include "Element/Talk/StoryEffect.h"
#include "Element/Talk/TalkBase.h"
#include "Element/Talk/TalkWindow.h"
#include "Manager/SoundManager.h"

#include <engine/CallFunc.h>
#include <engine/Label.h>
#include <engine/Log.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrameCache.h>

namespace {

// Seconds from the start of a transformation to its sounds: the first belongs to the kStart phase,
// the other two to kEnd.
constexpr float kEffectSeDelay = 0.5f;
constexpr float kLoopEndDelay = 0.5f;
constexpr float kOutSeDelay = 2.5666666f;

// The chara's picture on a node of the transformation, from a fresh copy of its sheet.
void showCharaOn(engine::Node* root, const char* nodeName, const CharaEntity& chara) {
    const std::string sheet = engine::stringFormat(
        "csb/zuno_UI/res/chara/%s/%s", chara.folder_name.c_str(), chara.plist_name.c_str());
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->removeSpriteFramesFromFile(sheet);
    cache->addSpriteFramesWithFile(sheet);
    // Checked after the sheet is loaded, so the frames are refreshed even with no node to show
    // them on.
    if (!root)
        return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(root->findNode(std::string("//") + nodeName)))
        sprite->setTexture(engine::stringFormat("chara/%s/chara_0.png", chara.folder_name.c_str()));
}

} // namespace

Words* Words::create(bool skipChain) {
    return engine::createAutoreleased<Words>(skipChain);
}

void Words::setWindowFrame(TalkBase& talk) {
    const int role = row.gender;
    // A role outside the three looks leaves the window as the previous line had it.
    if (role == TalkWindow::kGuide || role == TalkWindow::kTalk ||
        role == TalkWindow::kGuideFinal) {
        if (TalkWindow* window = talk.getTalkWindow())
            window->setWindowType(role);
    }
}

void Words::next(TalkBase& talk, const std::string& nextId, bool chain) {
    if (TalkBase::hasChoices(row)) {
        // The answers step gets this same row, as the answers belong to the line just shown.
        // nextId is not used in this case.
        runStep(talk, Choices::create(), row);
        return;
    }
    TalkComponent::next(talk, nextId, chain);
}

void Words::operation(TalkBase& talk) {
    // Keeps the step alive to the end of this method, as next can make another step the current
    // one while it still runs.
    engine::RefPtr<Words> keep(this);
    TalkWindow* window = talk.getTalkWindow();
    const bool talkScene = talk.getSceneType() == TalkBase::kTalk;

    // 1. A new picture in the talk scene comes behind a curtain; the curtain's end runs
    // this step again.
    if (talkScene && row.image_talkBG != "0" && row.image_talkBG != talk.getPrevBGImg()) {
        // Stored before the event goes out: the second run then finds the pictures equal and
        // continues, where it would otherwise ask for the curtain again without end.
        talk.setPrevBGImg(row.image_talkBG);
        talk.dispatchEvent(TalkBase::kSeqStillChange);
        return;
    }
    // "0" is stored too, so a row with picture A, one with "0" and another with A bring up the
    // curtain for A twice.
    talk.setPrevBGImg(row.image_talkBG);

    // 2. The story's transformation, or the line's background.
    bool effect = false;
    if (talk.getSceneType() == TalkBase::kStory) {
        // Only a change of phase starts a transformation; further lines of the same phase are
        // written as ordinary ones.
        if (row.phase != talk.getPrevPhase()) {
            effect = true;
            doStoryEffect(talk);
        }
    } else {
        talk.updateTalkView(row);
    }

    // 3. The words, in place for the same speaker, after a slide for another.
    if (row.gender < TalkWindow::kGuide || row.gender > TalkWindow::kGuideFinal)
        engine::logError("TalkBase: talk[%s] route[%s] line[%s]: unknown speaker %d; the window "
                         "keeps its look",
                         talk.getTalkRouteId().c_str(), getId().c_str(), row.routeId.c_str(),
                         row.gender);
    // During a transformation the words wait, and doStoryEffect writes them when its animation
    // ends.
    if (!effect)
        showWords(talk, row.gender == talk.getPrevRole());

    // 4. The chara's little reaction, or the background's when the chara is away.
    RoomDustBox* figure = talk.getRoomDustBox();
    if (figure && figure->isVisible()) {
        figure->playAnimation(RoomDustBox::kTap, false);
    } else if (talkScene && talk.getTalkBG()) {
        CsbUtil::play(talk.getTalkBG(), TalkBase::kBgCsb, "bg_tap", false);
    }

    // Stored after the comparisons above, which need the previous line's values, and before next,
    // which may run the following step inside this call.
    talk.setPrevRole(row.gender);
    talk.setPrevPhase(row.phase);

    // 5. On at once while skipping, else on the next tap.
    const std::string following = getId() + ".1";
    if (skipChain) {
        next(talk, following, true);
        return;
    }
    if (!window)
        return;
    TalkBase* owner = &talk;
    engine::RefPtr<Words> self(this);
    // The callback holds a reference to the step, so the step lives as long as the window keeps
    // the callback.
    window->setTapCallback([this, self, owner, following] {
        if (owner->getTalkComponent() != this)
            return;
        // Switched off before the hand-over, so a second quick tap is ignored until a later line
        // turns touch on again.
        if (TalkWindow* w = owner->getTalkWindow())
            w->setTouchEnable(false);
        next(*owner, following, false);
    });
}

void Words::showWords(TalkBase& talk, bool sameSpeaker) {
    TalkWindow* window = talk.getTalkWindow();
    if (!window)
        return;
    if (sameSpeaker) {
        window->setTouchEnable(true);
        window->setWords(row.word);
        setWindowFrame(talk);
        return;
    }
    TalkBase* owner = &talk;
    engine::RefPtr<Words> self(this);
    // Blanked before the slide, so the old speaker's words do not travel with the window or come
    // back in its new look.
    window->setWords("");
    window->playWindowOut([this, self, owner, window] {
        // A skip or an end while the window slid leaves this line behind.
        if (owner->getTalkComponent() != this && !skipChain)
            return;
        // The look changes between the two slides, while the window is out.
        setWindowFrame(*owner);
        window->playWindowIn([this, self, owner, window] {
            if (owner->getTalkComponent() != this && !skipChain)
                return;
            window->setTouchEnable(true);
            window->setWords(row.word);
        });
    });
}

void Words::doStoryEffect(TalkBase& talk) {
    StoryEffect* effect = talk.getStoryEffect();
    TalkWindow* window = talk.getTalkWindow();
    GameData* game = talk.getGameData();
    SoundManager* sound = talk.getSoundManager();
    if (!effect || !window || !game)
        return;
    TalkBase* owner = &talk;
    engine::RefPtr<Words> keep(this);
    // A copy, because the callbacks below run after this method has returned and do not hold the
    // step.
    const TalkDetailDTO line = row;
    auto writeLine = [owner, line] {
        TalkWindow* w = owner->getTalkWindow();
        if (!w)
            return;
        w->setWords("");
        if (line.gender >= TalkWindow::kGuide && line.gender <= TalkWindow::kGuideFinal)
            w->setWindowType(line.gender);
        w->playWindowIn([w, line] {
            w->setWords(line.word);
            w->setTouchEnable(true);
        });
    };

    if (row.phase == StoryEffect::kStart) {
        // Loaded ahead, as the loop has to start right when the animation ends.
        if (sound)
            sound->preloadEffect(TalkBase::kSeEvolutionLoop);
        const CharaEntity now = game->chara;
        const CharaEntity after = game->getNextCharaInfo();
        showCharaOn(effect->getCsb(), "chara_before", now);
        showCharaOn(effect->getCsb(), "chara_after", after);
        // The window stays hidden during the animation; its end callback shows it again and writes
        // the line.
        window->setVisible(false);
        effect->setVisible(true);
        owner->scheduleOnce(
            [owner](float) {
                if (owner->getSoundManager())
                    owner->getSoundManager()->playSE(TalkBase::kSeEvolution);
            },
            kEffectSeDelay, TalkBase::kScheduleCurtainInSe);
        effect->playAnimation(StoryEffect::kStart, [owner, writeLine] {
            if (RoomDustBox* figure = owner->getRoomDustBox())
                figure->setVisible(false);
            if (TalkWindow* w = owner->getTalkWindow())
                w->setVisible(true);
            writeLine();
            SoundManager* s = owner->getSoundManager();
            if (!s)
                return;
            s->fadeOutBackgroundMusic(nullptr, 0);
            // The handle is kept in the talk because a different step, the one with the kEnd
            // phase, stops the loop.
            owner->setSeEvolutionLoop(s->playEffect(TalkBase::kSeEvolutionLoop, true));
        });
    } else if (row.phase == StoryEffect::kEnd) {
        window->setVisible(false);
        effect->setVisible(true);
        effect->playAnimLightLoop();
        effect->playAnimation(StoryEffect::kEnd, [owner, writeLine] {
            if (TalkWindow* w = owner->getTalkWindow())
                w->setVisible(true);
            writeLine();
        });
        // Both sounds are timed from the start of the animation: the loop gives way to its closing
        // sound at 0.5 seconds, and the last sound follows at about 2.57. Each timer has its own
        // key.
        owner->scheduleOnce(
            [owner](float) {
                if (SoundManager* s = owner->getSoundManager()) {
                    s->stopEffect(owner->getSeEvolutionLoop());
                    s->playSE(TalkBase::kSeEvolutionLoopEnd);
                }
            },
            kLoopEndDelay, TalkBase::kScheduleCurtainLoopEnd);
        owner->scheduleOnce(
            [owner](float) {
                if (owner->getSoundManager())
                    owner->getSoundManager()->playSE(TalkBase::kSeEvolutionB);
            },
            kOutSeDelay, TalkBase::kScheduleCurtainOutSe);
        owner->runAction(engine::CallFunc::create([owner, line] {
            owner->updateTalkView(line);
            GameData* g = owner->getGameData();
            if (!g)
                return;
            StoryEntity story;
            // The bar is written for the chara after the current one: with charaId 4, the title
            // comes from the story of 5 and the level reads "5". The player's own record is only
            // read here.
            StoryData::getInstance()->getStoryData(g->getPlayerInfo().charaId + 1,
                                                   g->getPlayerInfo().stageId, story, false);
            if (RoomBarHelp* bar = owner->getRoomBarHelp()) {
                if (bar->getGradeName())
                    bar->getGradeName()->setString(story.title);
                if (bar->getLevel())
                    bar->getLevel()->setString(std::to_string(g->getPlayerInfo().charaId + 1));
            }
        }));
    } else {
        // A phase that is neither: no effect plays, and the line is written as any other.
        engine::logError("TalkBase: talk[%s] route[%s] line[%s]: phase %d runs no transformation",
                         talk.getTalkRouteId().c_str(), getId().c_str(), row.routeId.c_str(),
                         row.phase);
        writeLine();
    }
}
