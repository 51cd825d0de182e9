/*
 * Follows a single path: initUI plays the layout's animation, its end calls moveScene(kStory), and
 * onMoveScene lays the curtain over the picture and swaps the scenes once the curtain calls back.
 * A missing layout, animation or curtain shortens this path but does not stop it. The theatre loop
 * follows onEnter and onExit, not the animation, so it also plays when there is no opening.
 */
#include "Scene/PrologueScene.h"

#include "Element/Common/BaseNode.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Talk/TalkCurtain.h"
#include "Manager/SoundManager.h"
#include "Scene/SceneFactory.h"

#include <engine/Director.h>
#include <engine/Log.h>

#include <new>

PrologueScene* PrologueScene::create() {
    auto* scene = new (std::nothrow) PrologueScene();
    if (scene && scene->initPrologue()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool PrologueScene::initPrologue() {
    if (!SceneVane::init())
        return false;
    initUI();
    return true;
}

void PrologueScene::initUI() {
    engine::Node* node = CsbUtil::load(kCsb);
    bool playing = false;
    if (node) {
        node->setTag(kCsbTag);
        getBaseNode()->addChild(node, 1);
        playing = CsbUtil::play(node, kCsb, kAnimation, false, [this] { moveScene(kStory); });
    }
    // Scheduled, not called directly: initUI still runs inside create(), so a move made here would
    // replace a scene that its caller has not received yet.
    if (!playing) {
        // Without the opening the new player still reaches the first story.
        engine::log("PrologueScene: no \"%s\" animation in %s; the story starts at once",
                    kAnimation, kCsb);
        scheduleOnce([this](float) { moveScene(kStory); }, 0.0f, kNoOpeningKey);
    }
}

void PrologueScene::onEnter() {
    SceneVane::onEnter();
    theaterLoopId = soundManager->playEffect(kTheaterLoop, true);
}

void PrologueScene::onExit() {
    SceneVane::onExit();
    soundManager->stopEffect(theaterLoopId);
    theaterLoopId = 0;
}

void PrologueScene::onMoveScene(long arg) {
    if (arg != kStory) {
        ENGINE_ASSERT_LINE();
        return;
    }
    whiteInCurtain([] {
        SceneVane* story = SceneFactory::create(kStory);
        if (story)
            engine::Director::getInstance()->replaceScene(story);
    });
}

void PrologueScene::whiteInCurtain(std::function<void()> callback) {
    TalkCurtain* curtain = TalkCurtain::create(TalkCurtain::kWhite);
    if (!curtain) {
        if (callback)
            callback();
        return;
    }
    setTalkCurtain(curtain);
    // Order 2 puts the curtain above the layout, which initUI added at 1.
    getBaseNode()->addChild(curtain, 2);
    curtain->whiteIn(std::move(callback));
}
