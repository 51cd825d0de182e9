/*
 * Loads the fever layout hidden and, on playAnimation, runs the cut-in once, then the loop until
 * stopAnimation stops and hides it. The layout's animations and the delayed star burst run on
 * different nodes: the first on csb, the second on this node under kStarActionTag. Each play also
 * refreshes the chara pictures from GameData. Without a layout the node still exists, and playing,
 * stopping and updating do nothing.
 */
#include "Element/Room/RoomFever.h"

#include "Data/GameData.h"
#include "Element/Common/CsbUtil.h"

#include <engine/CallFunc.h>
#include <engine/DelayTime.h>
#include <engine/Log.h>
#include <engine/ParticleSystem.h>
#include <engine/Sequence.h>
#include <engine/Sprite.h>
#include <engine/SpriteFrameCache.h>

RoomFever* RoomFever::create() {
    return engine::createAutoreleased<RoomFever>();
}

// Gives back the reference taken by setParticle; the layout node is a child and goes with the node
// tree.
RoomFever::~RoomFever() {
    if (particle)
        particle->release();
}

void RoomFever::setParticle(engine::ParticleSystem* p) {
    engine::setRetained(particle, p);
}

bool RoomFever::init() {
    if (!engine::Node::init())
        return false;
    csb = CsbUtil::load(kCsb);
    if (!csb)
        return true;
    csb->setVisible(false);
    setContentSize(csb->getContentSize());
    addChild(csb);
    setParticle(dynamic_cast<engine::ParticleSystem*>(csb->findNode("//particle_star")));
    // The stars are a burst when the title lands, not a fountain for the whole fever.
    if (particle) {
        // The finite duration makes each later resetSystem one burst; stopSystem keeps the stars
        // from emitting before the first cut-in.
        particle->setDuration(kStarSeconds);
        particle->stopSystem();
    }
    return true;
}

void RoomFever::playAnimation(std::function<void()> callback) {
    if (!csb)
        return;
    engine::Node* layout = csb;
    layout->stopAllActions();
    layout->setVisible(true);
    // The loop is already started when callback runs, and an empty callback is skipped.
    CsbUtil::play(layout, kCsb, "fever_cutin", false, [layout, callback] {
        CsbUtil::play(layout, kCsb, "fever_loop", true);
        if (callback)
            callback();
    });
    // The star sequence is not on the layout, so stopAllActions above does not reach it; without
    // this a quick second play would leave two bursts pending.
    stopActionByTag(kStarActionTag);
    engine::Sequence* stars = engine::Sequence::create(
        {engine::DelayTime::create(kStarDelay), engine::CallFunc::create([this] {
             if (particle)
                 particle->resetSystem();
         })});
    if (stars) {
        stars->setTag(kStarActionTag);
        runAction(stars);
    }
    updateChara();
}

void RoomFever::stopAnimation() {
    if (!csb)
        return;
    csb->stopAllActions();
    csb->setVisible(false);
}

// For folder_name "a" and plist_name "a.plist" the sheet is "csb/zuno_UI/res/chara/a/a.plist" and
// the frame "chara/a/chara_0.png".
void RoomFever::updateChara() {
    if (!csb)
        return;
    const CharaEntity& chara = GameData::getInstance()->chara;
    const std::string sheet = engine::stringFormat(
        "csb/zuno_UI/res/chara/%s/%s", chara.folder_name.c_str(), chara.plist_name.c_str());
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // Dropping the sheet's frames first lets the next line register them anew.
    frames->removeSpriteFramesFromFile(sheet);
    frames->addSpriteFramesWithFile(sheet);
    const std::string frame =
        engine::stringFormat("chara/%s/chara_0.png", chara.folder_name.c_str());
    // Sample i is looked up inside mask i, so each of the two masks gets its own sprite; a missing
    // one is skipped.
    for (int i = 0; i < 2; ++i) {
        engine::Node* mask = csb->findNode(engine::stringFormat("//cutin_mask_chara_%d", i));
        auto* sprite = mask ? dynamic_cast<engine::Sprite*>(
                                  mask->findNode(engine::stringFormat("//chara_sample_%d", i)))
                            : nullptr;
        if (sprite)
            sprite->setImage(frame);
    }
}
