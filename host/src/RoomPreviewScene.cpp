#include "RoomPreviewScene.h"

#include "Data/GameData.h"
#include "Data/MainSceneItemData.h"
#include "Element/Common/BaseNode.h"
#include "Element/Room/BtnSetting.h"
#include "Element/Room/BtnShare.h"
#include "Element/Room/BtnTv.h"
#include "Element/Room/PopupReview.h"
#include "Element/Room/PopupTv.h"
#include "Utils/StringUtil.h"

#include <engine/Label.h>
#include <engine/Log.h>
#include <engine/Sprite.h>

#include <cstdlib>
#include <new>

namespace {
const engine::Color3B kNavy(58, 58, 92);

engine::Label* statusLabel(const std::string& text, float size) {
    engine::Label* label = engine::Label::create();
    label->setString(text);
    label->setFontSize(size);
    label->setColor(kNavy);
    return label;
}
} // namespace

RoomPreviewScene::RoomPreviewScene() : SceneVane(kMain) {}

RoomPreviewScene* RoomPreviewScene::create() {
    auto* s = new (std::nothrow) RoomPreviewScene();
    if (s && s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

bool RoomPreviewScene::init() {
    if (!SceneVane::init())
        return false;
    BaseNode* base = getBaseNode();
    const engine::Rect area = base->getRect();
    const CharaEntity& chara = gameData->chara;

    engine::Sprite* room = engine::Sprite::create("csb/material/bg_room/" + chara.image_BG);
    if (room) {
        room->setPosition(base->getPosMid());
        const engine::Size s = room->getContentSize();
        if (s.width > 0 && s.height > 0)
            room->setScale(std::max(area.size.width / s.width, area.size.height / s.height));
        base->addChild(room, -10);
    }
    engine::Sprite* figure =
        engine::Sprite::create("csb/zuno_UI/res/chara/" + chara.folder_name + "/chara_0.png");
    if (figure) {
        figure->setPosition(area.getMidX(), area.size.height * 0.42f);
        base->addChild(figure, 1);
    }

    itemLayer = engine::Node::create();
    base->addChild(itemLayer, 2);

    fans = statusLabel("", 40);
    fans->setPosition(area.getMidX(), area.getMaxY() - 70);
    base->addChild(fans, 5);
    rank = statusLabel("---位", 30);
    rank->setPosition(area.getMidX(), area.getMaxY() - 118);
    base->addChild(rank, 5);

    btnSetting = BtnSetting::create();
    btnSetting->setPosition(40, area.getMaxY() - 330);
    btnSetting->setPressCallback([this] { pressedSetting(); });
    base->addChild(btnSetting, 6);
    btnShare = BtnShare::create();
    btnShare->setPosition(area.getMaxX() - 168, area.getMaxY() - 330);
    btnShare->setPressCallback([] { engine::log("share: the share popup comes with the room"); });
    base->addChild(btnShare, 6);
    btnTv = BtnTv::create();
    btnTv->setPosition(area.getMaxX() - 168, area.getMaxY() - 520);
    btnTv->setPressCallback([this] { pressedTv(); });
    base->addChild(btnTv, 6);

    setItemAddedAction([this] { deployItems(); });
    setResumeAction([this] { refreshStatus(); });
    schedule([this](float) { refreshStatus(); }, 1.0f, "previewStatus");
    deployItems();
    refreshStatus();
    initRankingInfo();
    return true;
}

void RoomPreviewScene::refreshStatus() {
    fans->setString("ファン " + BVUtils::StringUtil::commaFormat(gameData->player.totalCarePoint) +
                    "人");
    btnTv->playTvAnimation(gameData->getTvRemainCount());
    btnSetting->setNoticeCount(gameData->getTalkRemainCount());
    btnShare->setNotice(gameData->getDailyShareFlg());
}

void RoomPreviewScene::deployItems() {
    itemLayer->removeAllChildren();
    const engine::Rect area = getBaseNode()->getRect();
    int slot = 0;
    for (const auto& entry : MainSceneItemData::getInstance()->getMainSceneItemList()) {
        if (entry.itemId <= 0)
            continue;
        ItemEntity item;
        gameData->getItemEntityById(entry.itemId, item);
        engine::Sprite* sprite = engine::Sprite::create("csb/material/listener/" + item.image);
        if (!sprite)
            continue;
        // Placed in a loose grid over the floor, the way the room scatters them.
        const float x = 150 + (slot % 4) * 220 + (slot / 4 % 2) * 90;
        const float y = area.size.height * 0.18f + (slot / 4) * 150;
        sprite->setPosition(x, y);
        sprite->setScale(0.9f);
        itemLayer->addChild(sprite);
        ++slot;
    }
}

void RoomPreviewScene::pressedSetting() {
    if (popupOpen)
        return;
    popupOpen = true;
    PopupReview* popup = PopupReview::create();
    const engine::Rect area = getBaseNode()->getRect();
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
    popup->show([this, popup](int choice) {
        popup->hide([this, popup, choice] {
            popup->removeFromParent();
            popupOpen = false;
            if (choice == 1)
                showVideo([this] { refreshStatus(); });
        });
    });
}

void RoomPreviewScene::onMoveScene(long) {
    cancelMoveScene(); // the scenes it leads to are not built yet
}

void RoomPreviewScene::rankingInfoCB(int position, const std::string&) {
    rank->setString(std::to_string(position) + "位");
}
