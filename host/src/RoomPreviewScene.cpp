/*
 * Builds a room scene out of the room's widgets and keeps it running. init() lays out the parts,
 * and refreshStatus() then updates counts and notices from a timer and on resume. Items pass
 * through a shared list: deployItems() gives new entries a tag and a place and creates their
 * nodes, and landed() awards the points and takes entry and node away again. One flag lets a
 * single popup be open at a time. The dust box and its speech bubble may be missing, so code that
 * uses them tests for null.
 */
#include "RoomPreviewScene.h"

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "Element/Common/BaseNode.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Room/BtnSetting.h"
#include "Element/Room/BtnShare.h"
#include "Element/Room/BtnTv.h"
#include "Element/Room/Item.h"
#include "Element/Room/PopupReview.h"
#include "Element/Room/PopupTv.h"
#include "Element/Room/RoomBarHelp.h"
#include "Element/Room/RoomDustBox.h"
#include "Element/Room/RoomFooter.h"
#include "Element/Room/RoomSpeech.h"
#include "Scene/SceneFactory.h"
#include "Utils/TimeUtil.h"

#include <engine/Director.h>
#include <engine/Log.h>
#include <engine/Sprite.h>

#include <new>

namespace {
// Floor places outside the dust box and the TV button's corner, as fractions of the room.
const float kSlots[][2] = {{0.17f, 0.41f}, {0.82f, 0.38f}, {0.25f, 0.52f}, {0.67f, 0.25f},
                           {0.90f, 0.50f}, {0.54f, 0.28f}, {0.12f, 0.30f}, {0.80f, 0.53f}};
// The first tag handed to an item; an item's distance from it also selects its floor place.
constexpr int kFirstTag = 1000;
} // namespace

RoomPreviewScene::RoomPreviewScene() : SceneVane(kMain) {}

// A scene whose init() fails is deleted here and null is returned; a good one is handed to the
// autorelease pool, so the caller must attach or retain it.
RoomPreviewScene* RoomPreviewScene::create() {
    auto* s = new (std::nothrow) RoomPreviewScene();
    if (s && s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

// The order matters: callbacks and the first refresh come after the widgets, because
// refreshStatus() uses the three buttons without a null test.
bool RoomPreviewScene::init() {
    if (!SceneVane::init())
        return false;
    BaseNode* base = getBaseNode();
    const engine::Rect area = base->getRect();
    const CharaEntity& chara = gameData->chara;
    const engine::Vec2 topLeft = base->getPosTopLeft();

    // A layout that does not load leaves the room without its background, and the scene still
    // opens. The second argument of the addChild calls sets the stacking: background 1, dust box
    // 2, items 3, speech 4, then the buttons and bars up to 15. Popups use 100 to cover them.
    if (engine::Node* room = CsbUtil::load("csb/zuno_UI/res/room_bg.csb")) {
        if (auto* picture = dynamic_cast<engine::Sprite*>(room->getChildByName("bg_room")))
            picture->setTexture("csb/material/bg_room/" + chara.image_BG);
        room->setAnchorPoint(engine::Vec2(0, 1));
        room->setPosition(topLeft);
        base->addChild(room, 1);
    }
    bar = RoomBarHelp::create();
    bar->setAnchorPoint(engine::Vec2(0, 1));
    bar->setPosition(topLeft);
    bar->setRankingCallback([] { engine::log("ranking: the board comes with the room"); });
    base->addChild(bar, 15);
    footer = RoomFooter::create();
    footer->setButtonCallback([this](RoomFooter::kBtnTag tag) {
        // Buttons other than talk ask for 0, for which onMoveScene() has no scene, so that move is
        // cancelled.
        moveScene(tag == RoomFooter::kTalk ? kTalk : 0);
    });
    base->addChild(footer, 13);
    dustBox = RoomDustBox::create("csb/zuno_UI/res/chara/" + chara.image_sd);
    if (dustBox) {
        dustBox->setAnchorPoint(engine::Vec2(0, 1));
        dustBox->setPosition(area.getMidX(), area.getMaxY() - 340);
        base->addChild(dustBox, 2);
        speech = RoomSpeech::create();
        // The box is anchored at its top left corner, so its y less its height is its lower edge,
        // and the speech is placed there.
        speech->setPosition(dustBox->getPositionX(),
                            dustBox->getPositionY() - dustBox->getContentSize().height);
        base->addChild(speech, 4);
        dustBox->setSpeechNode(speech->getCsb());
        dustBox->setSpeechTextNode(speech->getSpeechTextNode());
    }

    // Items have a layer of their own, so a search by tag there finds only items.
    itemLayer = engine::Node::create();
    base->addChild(itemLayer, 3);

    btnSetting = BtnSetting::create();
    btnSetting->setAnchorPoint(engine::Vec2(0, 1));
    btnSetting->setPosition(area.getMaxX() - 160, area.getMaxY() - 360);
    btnSetting->setPressCallback([this] { pressedSetting(); });
    base->addChild(btnSetting, 11);
    btnShare = BtnShare::create();
    btnShare->setAnchorPoint(engine::Vec2(0, 1));
    btnShare->setPosition(area.getMaxX() - 160, area.getMaxY() - 210);
    btnShare->setPressCallback([] { engine::log("share: the share popup comes with the room"); });
    base->addChild(btnShare, 10);
    btnTv = BtnTv::create();
    btnTv->setPosition(area.getMinX() + 20, area.getMinY() + 360);
    btnTv->setPressCallback([this] { pressedTv(); });
    base->addChild(btnTv, 8);

    setItemAddedAction([this] { deployItems(); });
    setResumeAction([this] { refreshStatus(); });
    // The recovery countdown is computed from the current time, so it has to be set again each
    // second to move.
    schedule([this](float) { refreshStatus(); }, 1.0f, "previewStatus");
    deployItems();
    if (bar)
        bar->initView(gameData->getCarePointGuagePercent());
    refreshStatus();
    initRankingInfo();
    return true;
}

void RoomPreviewScene::refreshStatus() {
    if (footer) {
        footer->setTalkCount(gameData->getTalkRemainCount());
        footer->setCountDown(gameData->getTalkCountRecoverTimeLeft(BVUtils::TimeUtil::getNow()));
    }
    btnTv->playTvAnimation(gameData->getTvRemainCount());
    btnSetting->setNoticeCount(gameData->getTalkRemainCount());
    btnShare->setNotice(gameData->getDailyShareFlg());
}

// Works in two passes: new entries get a tag and a place, then each entry without a node gets one.
// It can be called again at will, since an entry that has its node is skipped.
void RoomPreviewScene::deployItems() {
    MainSceneItemData* list = MainSceneItemData::getInstance();
    const engine::Rect area = getBaseNode()->getRect();
    const engine::Vec2 box = dustBox ? dustBox->getPosition() : area.origin;
    // New entries (tag -1) get a free tag and a floor place; the others are shown already.
    std::vector<MainSceneItemDTO> entries = list->getMainSceneItemList();
    // The local copy keeps the new entries while the list drops them under the shared tag -1. Each
    // valid one is added again below with a tag of its own; one without a positive item id is not
    // put back.
    list->removeMainSceneItem(-1);
    for (auto& entry : entries) {
        if (entry.tag != -1 || entry.itemId <= 0)
            continue;
        int tag = kFirstTag;
        // Finds the lowest tag not in use, so the tags of collected items are used again.
        while (list->hasMainSceneItem(tag))
            ++tag;
        // The places repeat after eight tags: 1000 gets slot 0, 1007 slot 7 and 1009 slot 1. In an
        // area 640 wide, slot 1 then puts the item 524.8 from the left edge.
        const int slot = (tag - kFirstTag) % static_cast<int>(sizeof(kSlots) / sizeof(kSlots[0]));
        entry.tag = tag;
        entry.x = area.getMinX() + area.size.width * kSlots[slot][0];
        entry.y = area.getMinY() + area.size.height * kSlots[slot][1];
        list->addMainSceneItem(entry);
    }
    for (const auto& entry : list->getMainSceneItemList()) {
        if (itemLayer->getChildByTag(entry.tag))
            continue;
        ItemEntity row;
        gameData->getItemEntityById(entry.itemId, row);
        // An item id without a row creates no node. Its entry stays in the list, and the next call
        // tries it again.
        Item* item = row.itemId > 0 ? Item::create(row, "garbage", engine::Vec2(entry.x, entry.y),
                                                   box, getBaseNode(), entry.rId)
                                    : nullptr;
        if (!item)
            continue;
        item->setLandedCallback([this](const ItemEntity& landedRow, int tag, int, bool left) {
            landed(landedRow, tag, left);
        });
        // Items lower on the floor are drawn in front: in an area 1000 high, y 380 gives order 623
        // and y 250 gives 753. The tag is what landed() uses to find the node again.
        itemLayer->addChild(item, static_cast<int>(area.size.height + 3 - entry.y), entry.tag);
        item->playShowAction();
    }
}

// The points are awarded first, because the dust animation, the care word and the gauge all show
// the result. The list entry goes at once, while the node stays until its closing animation has
// played.
void RoomPreviewScene::landed(const ItemEntity& row, int tag, bool startedLeft) {
    const GameData::CareAward award = gameData->awardCarePoint(row);
    if (dustBox)
        dustBox->playDustInAnimation(startedLeft, award.points);
    if (award.showCareWord && speech)
        speech->showCareWord();
    if (bar)
        bar->updateView(gameData->getCarePointGuagePercent());
    MainSceneItemData::getInstance()->removeMainSceneItem(tag);
    if (auto* item = dynamic_cast<Item*>(itemLayer->getChildByTag(tag)))
        CsbUtil::play(item->getCsb(), Item::kPeopleCsb, "people_action", false,
                      [this, tag] { itemLayer->removeChildByTag(tag); });
}

void RoomPreviewScene::pressedSetting() {
    // One flag serves both popups, so neither opens over the other; the hide callback clears it.
    if (popupOpen)
        return;
    popupOpen = true;
    PopupReview* popup = PopupReview::create();
    const engine::Rect area = getBaseNode()->getRect();
    // Centres the popup vertically: an area 960 high and a popup of 500 give y 230.
    popup->setPosition(0, (area.size.height - popup->getContentSize().height) / 2);
    popup->setHideCB([this] { popupOpen = false; });
    getBaseNode()->addChild(popup, 100);
    popup->show(nullptr);
}

void RoomPreviewScene::pressedTv() {
    if (popupOpen)
        return;
    popupOpen = true;
    PopupTv* popup = PopupTv::create();
    const engine::Rect area = getBaseNode()->getRect();
    popup->setPosition(0, (area.size.height - popup->getContentSize().height) / 2);
    getBaseNode()->addChild(popup, 100);
    // The choice is acted on only after the popup has been hidden and removed. Choice 1 goes on to
    // the video, and the status is refreshed through the callback passed to it; another choice
    // just closes the popup.
    popup->show([this, popup](int choice) {
        popup->hide([this, popup, choice] {
            popup->removeFromParent();
            popupOpen = false;
            if (choice == 1)
                showVideo([this] { refreshStatus(); });
        });
    });
}

void RoomPreviewScene::onMoveScene(long arg) {
    // The talk scene is built; the others the room leads to are not yet.
    SceneVane* next = arg == kTalk ? SceneFactory::create(kTalk) : nullptr;
    // Null stands for a destination without a scene as well as for a factory that returned none;
    // both cancel the move and the room stays.
    if (!next) {
        cancelMoveScene();
        return;
    }
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(1.0f, next));
}

void RoomPreviewScene::rankingInfoCB(int position, const std::string&) {
    if (bar)
        bar->updateRank(position);
}
