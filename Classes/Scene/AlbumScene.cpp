/*
 * Builds the album screen: three tabs of cells in a scrolling list, a detail page for a tapped
 * cell, and a panel with the player's rank. The entry lists are loaded once in init; selectTab
 * then decides which list fills the rows and which one a tap is looked up in, so the two must stay
 * in step. A tap on a row is resolved to a cell by its tag, then to an entry index, and opens a
 * popup inside a page view. Closing the popup removes that page and registers the buttons again.
 * Rank answers arrive later and are applied on the main thread.
 */
#include "Scene/AlbumScene.h"

#include "Brisvane/HouseWall.h"
#include "Data/GameData.h"
#include "Data/TalkData.h"
#include "Data/WordData.h"
#include "Element/Album/AlbumBtnChara.h"
#include "Element/Album/AlbumBtnItem.h"
#include "Element/Album/AlbumBtnStory.h"
#include "Element/Album/AlbumPopupChara.h"
#include "Element/Album/AlbumPopupItem.h"
#include "Element/Album/AlbumPopupTalk.h"
#include "Element/Common/BaseNode.h"
#include "Element/Common/CsbUtil.h"
#include "Element/Share/PopupShare.h"
#include "Element/Talk/TalkCurtain.h"
#include "Manager/RankingManager.h"
#include "Manager/SoundManager.h"
#include "NativeExt/CommonNativeBridge.h"
#include "Scene/SceneFactory.h"
#include "Utils/StringUtil.h"

#include <engine/Button.h>
#include <engine/CallFunc.h>
#include <engine/Director.h>
#include <engine/LayoutLoader.h>
#include <engine/ListView.h>
#include <engine/Log.h>
#include <engine/PageView.h>
#include <engine/Scene.h>
#include <engine/Sprite.h>
#include <engine/TextureCache.h>
#include <engine/Timeline.h>

namespace {

const char* const kTapSound = "se_tap.mp3";
// Children of the ranking panel that are shown and hidden together by setRankingElementVisible.
const char* const kRankingElements[] = {"trophy", "light", "text_trophy", "ranking_icon"};

void setLabel(engine::Node* parent, const char* name, const std::string& text) {
    if (parent)
        CsbUtil::setText(parent->getChildByName(name), text);
}

/// A detail page: a panel of the page view's size; its tag is the entry's index.
engine::ui::Layout* makePage(const engine::Size& size, int index) {
    engine::ui::Layout* page = engine::ui::Layout::create();
    if (!page)
        return nullptr;
    page->setContentSize(size);
    page->setTag(index);
    return page;
}

} // namespace

AlbumScene::AlbumScene() : SceneVane(kAlbum) {}

// Clearing the flag tells a main-thread function still queued by sendScore that the scene is gone.
// The release balances the retain in setPopupShare.
AlbumScene::~AlbumScene() {
    *alive = false;
    if (popupShare)
        popupShare->release();
}

// Returns an autoreleased scene, or null when allocation or init fails; a scene that failed init
// is deleted here because it was not yet handed to the autorelease pool.
AlbumScene* AlbumScene::create() {
    auto* scene = new (std::nothrow) AlbumScene();
    if (scene && scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

// Cuts the list at the first two neighbouring closed entries and keeps the first of them, so a run
// of locked characters shows as a single one. With O for open and C for closed, O C O C C O
// becomes O C O C: the lone gap stays, and the open entry behind the cut goes too.
std::vector<AlbumCharaDTO> AlbumScene::trimCharaList(std::vector<AlbumCharaDTO> list) {
    // Written as n + 1 < size() because size() - 1 would wrap to a huge number for an empty list.
    for (size_t n = 0; n + 1 < list.size(); ++n) {
        if (!list[n].isOpened && !list[n + 1].isOpened) {
            list.resize(n + 1);
            break;
        }
    }
    return list;
}

bool AlbumScene::init() {
    if (!SceneVane::init())
        return false;
    talkList = TalkData::getInstance()->getTalkInfoList();
    itemList = gameData->getAlbumItemData();
    charaList = trimCharaList(gameData->getAlbumCharaData());
    // The flag is just read here; onEnter still needs it for the white curtain and resets it
    // there.
    if (gameData->isAlbumAfterStory)
        selectTab = kTabStory;
    initUI();
    return true;
}

// The order matters: initButton looks its buttons up in the background that initBG loads, and
// updateButton needs the tab buttons that initButton finds.
void AlbumScene::initUI() {
    initBG();
    initButton();
    initListView(selectTab);
    updateButton(selectTab);
}

// Child order under baseNode, from back to front: background 1, list 2, footer 3, detail page 4,
// share popup 7, curtain 8. A new layer has to fit between these numbers.
void AlbumScene::initBG() {
    const engine::Rect rect = baseNode->getRect();
    bg = CsbUtil::load(kCsb);
    if (bg) {
        bg->setAnchorPoint(engine::Vec2(0, 1));
        bg->setPosition(rect.getMinX(), rect.getMaxY());
        bg->setTag(kTagBG);
        baseNode->addChild(bg, 1);
        // The trophy and its companions stay hidden, with the labels in their loading state, until
        // rankingInfoCB has a rank to show.
        setRankingElementVisible(false);
    }
    if (engine::Node* footer = CsbUtil::load(kFooterCsb)) {
        footer->setAnchorPoint(engine::Vec2(0, 0));
        footer->setPosition(rect.getMinX(), rect.getMinY());
        baseNode->addChild(footer, 3);
    }
}

// Runs at start and again from closePage, so whatever is added here must tolerate being repeated
// on the same nodes.
void AlbumScene::initButton() {
    initBtn();
    if (!bg)
        return;
    engine::Node* header = bg->getChildByName("header");
    engine::Node* back = header ? header->getChildByName("back") : nullptr;
    struct Entry {
        int key;
        engine::Node* root;
        const char* path;
        void (AlbumScene::*handler)();
    } const entries[] = {
        {kBtnBack, back, "//btn_back", &AlbumScene::pushBack},
        {kBtnTabItem, bg, "//btn_02", &AlbumScene::pushTabItem},
        {kBtnTabChara, bg, "//btn_01", &AlbumScene::pushTabChara},
        {kBtnTabStory, bg, "//btn_03", &AlbumScene::pushTabStory},
        {kBtnRanking, bg, "//btn_ranking", &AlbumScene::pushRanking},
        {kBtnBrisvane, header, "//btn_brisvane", &AlbumScene::pushBrisvane},
    };
    for (const Entry& e : entries) {
        // A button whose parent is missing from the layout is left out; the others still work.
        if (!e.root)
            continue;
        addBtnDefaultInfo(e.key, e.root, e.path);
        // Copied to a local so that the lambda holds the member pointer by value; the entries
        // table is gone once this function returns.
        auto handler = e.handler;
        registerBtnFuncEnded(
            e.key, [this, handler](engine::Ref*, ButtonVane::TouchType) { (this->*handler)(); });
    }
    // The layout numbers the tabs character, item, story. A node that is missing or not a button
    // gives null here, which the loop below and updateButton skip.
    buttonChara = dynamic_cast<engine::ui::Button*>(bg->findNode("//btn_01"));
    buttonItem = dynamic_cast<engine::ui::Button*>(bg->findNode("//btn_02"));
    buttonStory = dynamic_cast<engine::ui::Button*>(bg->findNode("//btn_03"));
    for (engine::ui::Button* button : {buttonChara, buttonItem, buttonStory})
        if (button)
            button->setScale9Enabled(false);
}

// Records the tab for later taps and makes its button dark and untouchable, so the open tab cannot
// be tapped again and its list rebuilt for nothing.
void AlbumScene::updateButton(kSelectTab tab) {
    selectTab = tab;
    const std::pair<engine::ui::Button*, kSelectTab> tabs[] = {
        {buttonItem, kTabItem}, {buttonChara, kTabChara}, {buttonStory, kTabStory}};
    for (const auto& [button, which] : tabs) {
        if (!button)
            continue;
        button->setTouchEnabled(which != tab);
        button->setBright(which != tab);
    }
}

void AlbumScene::initListView(kSelectTab tab) {
    // The layout may bring a child named ListView; it is removed because the list in use is built
    // below.
    if (bg && bg->getChildByName("ListView"))
        bg->removeChildByName("ListView");
    if (listView) {
        // The list may be freed by leaving its parent, so the pointer is cleared at once and the
        // new list starts from null.
        listView->removeFromParent();
        listView = nullptr;
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    const engine::Rect rect = baseNode->getRect();
    listView = engine::ui::ListView::create();
    if (!listView)
        return;
    // The height leaves room above and below. With a top edge at 1000, kListTop 200 and
    // kListBottom 100 it is 700, and the list spans 800 down to 100. This relies on the top-left
    // anchor set further down.
    listView->setContentSize(engine::Size(rect.getMaxX(), rect.getMaxY() - kListBottom - kListTop));
    listView->setPosition(rect.getMinX(), rect.getMaxY() - kListTop);
    baseNode->addChild(listView, 2);
    listView->addEventListener([this](engine::Ref* sender, engine::ui::ListView::kEventType type) {
        onTouchesList(sender, static_cast<int>(type));
    });
    listView->setAnchorPoint(engine::Vec2(0, 1));
    listView->setTouchEnabled(true);
    listView->removeAllItems();
    listView->setItemsMargin(kItemMargin);
    // An empty first item that pads the top by 10. It has no tagged cells, so a tap on it opens
    // nothing, and the real rows start at item 1.
    if (engine::ui::Layout* spacer = engine::ui::Layout::create()) {
        spacer->setContentSize(engine::Size(listView->getContentSize().width, 10));
        listView->pushBackCustomItem(spacer);
    }
    fillRows(tab);
}

// Needs a valid listView. Each cell gets a tag for its place in the row, which is how
// onTouchesList finds it again.
void AlbumScene::fillRows(kSelectTab tab) {
    const float W = listView->getContentSize().width;
    // Adds an empty row of the full list width and returns it, or returns null, in which case the
    // filling stops early.
    auto newRow = [this, W](float height) {
        engine::ui::Layout* row = engine::ui::Layout::create();
        if (!row)
            return row;
        row->setContentSize(engine::Size(W, height));
        row->setTouchEnabled(true);
        listView->pushBackCustomItem(row);
        return row;
    };
    // Three to a row, centred on the middle one, the gaps shared out evenly.
    auto threeToARow = [&](auto& list, auto makeCell) {
        engine::ui::Layout* row = nullptr;
        const int tags[] = {kTagCellLeft, kTagCellMiddle, kTagCellRight};
        for (size_t i = 0; i < list.size(); ++i) {
            engine::Node* cell = makeCell(list[i]);
            if (!cell)
                continue;
            const float w = cell->getContentSize().width;
            // Splits the free width into four equal gaps. With W = 640 and w = 160 the gap is (640
            // - 480) / 4 = 40 and the step 200, so the centres lie at 120, 320 and 520 and the
            // cells cover 40-200, 240-400 and 440-600.
            const float step = w + (W - 3 * w) / 4;
            // The place follows from the entry's position in the list: entry 4 gives slot 1, the
            // middle. Slot 0 opens a new row, whose height is taken from that cell.
            const int slot = static_cast<int>(i % 3);
            if (slot == 0 || !row)
                row = newRow(cell->getContentSize().height);
            if (!row)
                return;
            cell->setAnchorPoint(engine::Vec2(0.5f, 0));
            cell->setPosition(W / 2 + (slot - 1) * step, 0);
            cell->setTag(tags[slot]);
            row->addChild(cell);
        }
    };

    // The names do not line up with the lists: the story tab shows itemList and the item tab shows
    // talkList. setPageView makes the same pairing, so a change here must be made there too.
    switch (tab) {
    case kTabChara:
        threeToARow(charaList, [](const AlbumCharaDTO& dto) -> engine::Node* {
            AlbumBtnChara* cell = AlbumBtnChara::create();
            if (cell)
                cell->setDto(dto);
            return cell;
        });
        break;
    case kTabStory:
        threeToARow(itemList, [](const AlbumItemDTO& dto) -> engine::Node* {
            AlbumBtnStory* cell = AlbumBtnStory::create();
            if (cell)
                cell->setDto(dto);
            return cell;
        });
        break;
    case kTabItem: {
        engine::ui::Layout* row = nullptr;
        for (size_t i = 0; i < talkList.size(); ++i) {
            AlbumBtnItem* cell = AlbumBtnItem::create();
            if (!cell)
                continue;
            cell->setDto(talkList[i]);
            // Two to a row here: even entries go left, odd ones right, and the middle tag stays
            // unused.
            const bool left = i % 2 == 0;
            if (left || !row)
                row = newRow(cell->getContentSize().height);
            if (!row)
                return;
            cell->setAnchorPoint(engine::Vec2(0, 0));
            // Each cell starts 7 from the left of its half: with W = 640 at 7 and 327.
            cell->setPosition(left ? 7 : 7 + W / 2, 0);
            cell->setTag(left ? kTagCellLeft : kTagCellRight);
            row->addChild(cell);
        }
        break;
    }
    default:
        ENGINE_ASSERT_LINE();
        break;
    }
}

// Acts when the touch on a list item ends. The list reports just the row, so the cell is worked
// out from the horizontal position where the touch began.
void AlbumScene::onTouchesList(engine::Ref* sender, int type) {
    if (type != static_cast<int>(engine::ui::ListView::kEventType::kOnSelectedItemEnd))
        return;
    auto* list = dynamic_cast<engine::ui::ListView*>(sender);
    if (!list)
        return;
    const ssize_t index = list->getCurSelectedIndex();
    engine::log("touchBtnIndex[%ld]", static_cast<long>(index));
    engine::ui::Widget* row = list->getItem(index);
    if (!row)
        return;
    const float winWidth = engine::Director::getInstance()->getWinSize().width;
    // Rescales the position so that the full window width becomes 960: in a window 480 wide, 100
    // becomes 200. A width of zero would divide by zero, so the factor is then 1.
    const float x = list->getTouchBeganPosition().x * (winWidth > 0 ? 960.0f / winWidth : 1.0f);
    // Cells stand on the bottom edge of their row, at y 0, so testing at height 0 compares the
    // horizontal position alone. The tapped height plays no part.
    const engine::Vec2 point(x, 0);

    engine::Node* hit = nullptr;
    for (int tag : {kTagCellLeft, kTagCellMiddle, kTagCellRight}) {
        engine::Node* cell = row->getChildByTag(tag);
        if (cell && cell->getBoundingBox().containsPoint(point)) {
            hit = cell;
            break;
        }
    }
    // A dynamic_cast of null is null, so this one test covers a tap between cells as well as a
    // child that is no album element. Disabled cells are ignored without a sound.
    auto* element = dynamic_cast<AlbumElementBase*>(hit);
    if (!element || !element->isEnabled())
        return;
    // This is the entry's own index, which setPageView compares with the index field, not a
    // position in the list; a negative one means there is nothing to open.
    const int entry = element->getIdx();
    if (entry < 0)
        return;
    soundManager->playSE(kTapSound);
    setPageView(entry);
}

// Opens the detail page for the entry with this index on the current tab. The entry is looked up
// before anything is created, so an unknown index leaves the screen as it was.
void AlbumScene::setPageView(int index) {
    auto find = [index](const auto& list) {
        // A linear search that returns end() when no entry matches; end() must not be
        // dereferenced, which the found test below prevents.
        auto it = list.begin();
        while (it != list.end() && it->index != index)
            ++it;
        return it;
    };
    const auto chara = find(charaList);
    const auto item = find(itemList);
    const auto talk = find(talkList);
    bool found = false;
    // The same index may occur in more than one list, so just the match in the current tab's list
    // counts.
    switch (selectTab) {
    case kTabChara:
        found = chara != charaList.end();
        break;
    case kTabStory:
        found = item != itemList.end();
        break;
    case kTabItem:
        found = talk != talkList.end();
        break;
    default:
        ENGINE_ASSERT_LINE();
        return;
    }
    // An empty page view would cover the screen and take every touch: no entry, no page.
    if (!found) {
        engine::log("album: no entry %d on tab %d", index, static_cast<int>(selectTab));
        return;
    }

    const engine::Rect rect = baseNode->getRect();
    engine::ui::PageView* view = engine::ui::PageView::create();
    engine::ui::Layout* page = makePage(rect.size, index);
    // Leaves before the old page view is touched, so a failed creation keeps the page that is
    // already open.
    if (!view || !page)
        return;
    view->setContentSize(rect.size);
    view->setCustomScrollThreshold(150);
    view->setUsingCustomScrollThreshold(true);
    view->setPosition(rect.getMinX(), rect.getMinY());
    // At most one detail page is held: an earlier one is taken off the scene before the pointer is
    // replaced.
    if (pageView)
        pageView->removeFromParent();
    pageView = view;
    pageView->addPage(page);
    // In the scene before the popup is built, so the popup's first animation starts at once.
    baseNode->addChild(pageView, 4);
    // The dereference is valid because found was checked for this same tab, and selectTab has not
    // changed since.
    if (selectTab == kTabChara)
        createPopupCharaPage(page, *chara);
    else if (selectTab == kTabStory)
        createPopupItemPage(page, *item);
    else
        createPopupTalkPage(page, *talk);
}

void AlbumScene::createPopupCharaPage(engine::Node* page, const AlbumCharaDTO& dto) {
    AlbumPopupChara* popup = AlbumPopupChara::create();
    if (!popup)
        return;
    popup->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    popup->setPosition(page->getContentSize().width / 2, page->getContentSize().height / 2);
    popup->setCallback(
        [this](AlbumPopupChara* p, AlbumPopupBase::kBtn btn) { pushAlbumPopupChara(p, btn); });
    popup->setTag(kTagPopup);
    popup->setDto(dto);
    page->addChild(popup);
    // The extra reference keeps the popup alive until the scheduled call, even if its page has
    // been removed by then.
    engine::RefPtr<AlbumPopupChara> keep(popup);
    // With a delay of 0 the popup is shown from the scheduler instead of inside this call. The
    // item and talk popups are shown directly.
    scheduleOnce([keep](float) { keep->show([] {}); }, 0, kShowPopupKey);
}

void AlbumScene::createPopupItemPage(engine::Node* page, const AlbumItemDTO& dto) {
    AlbumPopupItem* popup = AlbumPopupItem::create();
    if (!popup)
        return;
    popup->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    popup->setPosition(page->getContentSize().width / 2, page->getContentSize().height / 2);
    popup->setCallback(
        [this](AlbumPopupItem* p, AlbumPopupBase::kBtn btn) { pushAlbumPopupItem(p, btn); });
    popup->setTag(kTagPopup);
    popup->setDto(dto);
    popup->setBalloonVisible(false);
    page->addChild(popup);
    // Shown after addChild, when the popup is already part of the page in the scene.
    popup->show([] {});
}

void AlbumScene::createPopupTalkPage(engine::Node* page, const AlbumTalkDTO& dto) {
    AlbumPopupTalk* popup = AlbumPopupTalk::create();
    if (!popup)
        return;
    popup->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    popup->setPosition(page->getContentSize().width / 2, page->getContentSize().height / 2);
    popup->setInAnimName("popup_in");
    popup->setCallback(
        [this](AlbumPopupTalk* p, AlbumPopupBase::kBtn btn) { pushAlbumPopupTalk(p, btn); });
    popup->setTag(kTagPopup);
    popup->setData(dto);
    popup->setBalloonVisible(false);
    page->addChild(popup);
    popup->show();
}

// Plays the popup's closing first and removes the page view once that is done. A null popup does
// nothing.
void AlbumScene::closePage(AlbumPopupBase* popup) {
    if (!popup)
        return;
    popup->hide([this] {
        // The removal is put off to the scheduler because this runs inside the popup's own hide
        // callback; taking the page away here could destroy the popup while its code is still
        // running.
        scheduleOnce(
            [this](float) {
                // The pointer is cleared with the removal, so setPageView does not later try to
                // remove a page that is gone.
                if (pageView) {
                    pageView->removeFromParent();
                    pageView = nullptr;
                }
                initButton();
                textureCacheClear();
            },
            0, kRemovePageKey);
    });
}

void AlbumScene::openShare() {
    PopupShare* share = PopupShare::create();
    if (!share)
        return;
    // Only the popup's layout node joins the scene below, not the PopupShare object, so the scene
    // keeps its own reference to it. Without that the object could be freed while its layout is
    // still on screen.
    setPopupShare(share);
    if (engine::Node* csb = share->getCsb()) {
        csb->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        csb->setPosition(baseNode->getPosMid());
        // Added hidden; the call to show below comes once the layout is in place.
        csb->setVisible(false);
        baseNode->addChild(csb, 7);
    }
    share->show(this);
}

// The three popup handlers work alike: close takes the page away, share opens on top of it and
// leaves it open, and other buttons are ignored.
void AlbumScene::pushAlbumPopupChara(AlbumPopupChara* popup, AlbumPopupBase::kBtn btn) {
    if (btn == AlbumPopupBase::kClose)
        closePage(popup);
    else if (btn == AlbumPopupBase::kShare)
        openShare();
}

void AlbumScene::pushAlbumPopupItem(AlbumPopupItem* popup, AlbumPopupBase::kBtn btn) {
    if (btn == AlbumPopupBase::kClose)
        closePage(popup);
    else if (btn == AlbumPopupBase::kShare)
        openShare();
}

void AlbumScene::pushAlbumPopupTalk(AlbumPopupTalk* popup, AlbumPopupBase::kBtn btn) {
    if (btn == AlbumPopupBase::kClose)
        closePage(popup);
    else if (btn == AlbumPopupBase::kShare)
        openShare();
}

// Replaces the held share popup and keeps one reference to the new one; null just lets the old one
// go.
void AlbumScene::setPopupShare(PopupShare* popup) {
    // Setting the same popup again must not change its reference count.
    if (popup == popupShare)
        return;
    if (popup)
        popup->retain();
    if (popupShare)
        popupShare->release();
    popupShare = popup;
}

// ---------------------------------------------------------------- ranking

engine::Node* AlbumScene::rankingPanel() const {
    // Looked up on each use, not stored; null when the background failed to load or has no such
    // panel, so callers test it.
    return bg ? bg->getChildByName("panel_ranking") : nullptr;
}

// Besides switching the trophy parts, this resets both labels, whatever the argument: text_next to
// "loading" and text_ranking to dashes. Call it before writing real values, or they are
// overwritten.
void AlbumScene::setRankingElementVisible(bool visible) {
    engine::Node* panel = rankingPanel();
    if (!panel)
        return;
    for (const char* name : kRankingElements)
        if (engine::Node* node = panel->getChildByName(name))
            node->setVisible(visible);
    setLabel(panel, "text_next", "ロード中");
    setLabel(panel, "text_ranking", "---");
}

// Uploads the score through the scene base, then runs the completion, then asks for the new rank.
// The completion runs on whichever thread brings the answer, while the rank request is moved to
// the main thread.
void AlbumScene::sendScore(std::function<void()> completion) {
    // Held weakly, so a waiting request does not keep the flag alive.
    std::weak_ptr<bool> token = alive;
    SceneVane::sendScore([this, token, completion] {
        if (completion)
            completion();
        // The answer may come on the service's thread: the rank is asked for on the main one.
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([this, token] {
            // The scene may have been destroyed while the request was queued. A token that cannot
            // be locked and a flag set to false both mean so, and this must not be used then.
            auto flag = token.lock();
            if (flag && *flag)
                initRankingInfo();
        });
    });
}

// Fills the ranking panel for the received rank; the unnamed text is ignored. The work is wrapped
// in an action on the scene, so it happens when that action runs, not inside this call.
void AlbumScene::rankingInfoCB(int rank, const std::string&) {
    runAction(engine::CallFunc::create([this, rank] {
        engine::Node* panel = rankingPanel();
        if (!panel)
            return;
        const RankGradeEntity grade = gameData->getRankGradeEntity(rank);
        // Comes before the labels are written because it also puts them back to their loading
        // text.
        setRankingElementVisible(true);
        auto* trophy = dynamic_cast<engine::Sprite*>(panel->getChildByName("trophy"));
        // A grade without an image keeps the texture the trophy already has.
        if (trophy && !grade.image.empty())
            trophy->setTexture(kTrophyFolder + grade.image);
        if (engine::Node* light = panel->getChildByName("light")) {
            // Grade 1 has no light behind its trophy; the others get a looping animation from
            // frame 0 and, if the grade names one, their own light texture.
            if (grade.id == 1) {
                light->setVisible(false);
            } else {
                if (engine::Timeline* timeline =
                        engine::LayoutLoader::createTimeline(kTrophyLightCsb)) {
                    // Ends actions carrying the light's tag before a new timeline is started on
                    // the same node.
                    light->stopAllActionsByTag(light->getTag());
                    light->runAction(timeline);
                    timeline->gotoFrameAndPlay(0, true);
                }
                auto* glow = dynamic_cast<engine::Sprite*>(light->getChildByName("trophy_light"));
                if (glow && !grade.light.empty())
                    glow->setTexture(kTrophyFolder + grade.light);
            }
        }
        setLabel(panel, "text_trophy", grade.title);
        setLabel(panel, "text_next", grade.description);
        setLabel(panel, "text_ranking", BVUtils::StringUtil::commaFormat(rank));

        PlayerEntity player = gameData->getPlayerInfo();
        // A smaller number is a better rank, and 0 means no earlier rank is known. After 120, a
        // rank of 95 keeps the icon, while 120 or 130 hides it; a first rank hides it as well.
        if (player.lastRank == 0 || rank >= player.lastRank)
            if (engine::Node* icon = panel->getChildByName("ranking_icon"))
                icon->setVisible(false);
        // Stored after the comparison above, which needs the previous value. player is a local
        // copy, so it has to be handed back through setPlayerInfo.
        player.lastRank = rank;
        gameData->setPlayerInfo(player);
    }));
}

void AlbumScene::pushRanking() {
    RankingManager::getInstance()->presentRanking();
}

// ---------------------------------------------------------------- promotion, tabs, moves

void AlbumScene::pushBrisvane() {
    // With the wall enabled the browser is not used, even when no wall child is found; then the
    // tap does nothing. The wall itself is created in onEnter. Otherwise the address comes from
    // the word table.
    if (gameData->setting.enable_wall) {
        if (auto* wall =
                dynamic_cast<Brisvane::HouseWall*>(getChildByName(Brisvane::HouseWall::kName)))
            wall->show();
        return;
    }
    NativeExt::CommonNativeBridge::launchBrowser(WordData::getInstance()->getWord(kWordOtherApps));
}

void AlbumScene::pushTabItem() {
    // Sets selectTab along with the buttons, so taps on the list built next are looked up in the
    // matching data.
    updateButton(kTabItem);
    initListView(kTabItem);
}

void AlbumScene::pushTabChara() {
    updateButton(kTabChara);
    initListView(kTabChara);
}

void AlbumScene::pushTabStory() {
    updateButton(kTabStory);
    initListView(kTabStory);
}

// Covers the scene with a white curtain, lets it play and then runs the callback, which may be
// null.
void AlbumScene::whiteOutCurtain(std::function<void()> callback) {
    TalkCurtain* curtain = TalkCurtain::create(TalkCurtain::kWhite);
    if (!curtain) {
        // Without a curtain there is nothing to wait for, so the callback runs at once and
        // whatever depends on it still happens.
        if (callback)
            callback();
        return;
    }
    talkCurtain = curtain;
    curtain->setAnchorPoint(engine::Vec2(0, 1));
    curtain->setPosition(baseNode->getPosTopLeft());
    baseNode->addChild(curtain, 8, kTagCurtain);
    curtain->whiteOut([this, callback] {
        // The curtain is removed before the callback runs, so the callback finds the scene
        // uncovered and talkCurtain null.
        if (talkCurtain) {
            talkCurtain->removeFromParent();
            talkCurtain = nullptr;
        }
        if (callback)
            callback();
    });
}

// Resets the after-story flag that init used to choose the story tab, so a later album does not
// start there again. The wall is looked up by name first because a scene can be entered more than
// once.
void AlbumScene::onEnter() {
    SceneVane::onEnter();
    if (gameData->isAlbumAfterStory) {
        gameData->isAlbumAfterStory = false;
        whiteOutCurtain(nullptr);
    }
    // (The room music comes back through the scene base's own entering steps.)
    if (gameData->setting.enable_wall && !getChildByName(Brisvane::HouseWall::kName))
        Brisvane::HouseWall::create(this, Brisvane::HouseWall::kGirl);
}

void AlbumScene::pushBack() {
    moveScene(kMain);
}

// The room is the one destination allowed from here. For another target, or when the room cannot
// be created, the move is cancelled and the album stays on screen.
void AlbumScene::onMoveScene(long target) {
    if (target != kMain) {
        ENGINE_ASSERT_LINE();
        cancelMoveScene();
        return;
    }
    SceneVane* room = SceneFactory::create(kMain);
    if (!room) {
        cancelMoveScene();
        return;
    }
    // The room replaces the album instead of being stacked on it, with a fade of a quarter of a
    // second.
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.25f, room));
}
