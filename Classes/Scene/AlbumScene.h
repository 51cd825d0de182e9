#pragma once
// The album: every chara, talk and listener the game knows, on three tabs, each entry a
// cell that is unlocked or shown locked; a tap on an unlocked cell opens its detail page.
// Above the list, the player's ranking trophy and rank, the ranking board's button, the
// cross-promotion wall's button and the way back to the room.
//
// The lists are read once, when the scene is made. Coming from a story, the album opens
// on the listeners' tab under a white-out.
#include <memory>
#include <string>
#include <vector>

#include "Data/AlbumCharaDTO.h"
#include "Data/AlbumItemDTO.h"
#include "Data/AlbumTalkDTO.h"
#include "Element/Album/AlbumPopupBase.h"
#include "Element/Button/ButtonVaneAdapter.h"
#include "Scene/SceneVane.h"

namespace engine {
class Node;
namespace ui {
class Button;
class ListView;
class PageView;
} // namespace ui
} // namespace engine

class AlbumPopupChara;
class AlbumPopupItem;
class AlbumPopupTalk;
class PopupShare;
class TalkCurtain;

class AlbumScene : public SceneVane, public ButtonVaneAdapter<int> {
public:
    enum kSelectTab {
        kTabItem = 0,  ///< the talks ("btn_02")
        kTabChara = 1, ///< the charas ("btn_01")
        kTabStory = 2, ///< the listeners ("btn_03")
    };
    enum kBtn {
        kBtnBack = 0,
        kBtnTabItem = 1,
        kBtnTabChara = 2,
        kBtnTabStory = 3,
        kBtnRanking = 4,
        kBtnBrisvane = 5,
    };

    static constexpr const char* kCsb = "csb/zuno_UI/res/album_scene.csb";
    static constexpr const char* kFooterCsb = "csb/zuno_UI/res/footer.csb";
    static constexpr const char* kTrophyLightCsb = "csb/zuno_UI/res/trophy_light.csb";
    static constexpr const char* kTrophyFolder = "csb/material/trophy/";
    static constexpr const char* kShowPopupKey = "SCHEDULE_ONCE_DELAY_ALBUM_POPUP_SHOW";
    static constexpr const char* kRemovePageKey = "SCHEDULE_ONCE_REMOVE_PAGE_VIEW";
    /// Space above the list (header, ranking panel, tabs) and below it (footer).
    static constexpr float kListTop = 508;
    static constexpr float kListBottom = 150;
    static constexpr float kItemMargin = 10;
    /// Node tags: the layout, the cells of a row (left, middle, right), a page's popup,
    /// the white curtain.
    static constexpr int kTagBG = 1;
    static constexpr int kTagCellLeft = 4;
    static constexpr int kTagCellMiddle = 5;
    static constexpr int kTagCellRight = 6;
    static constexpr int kTagPopup = 7;
    static constexpr int kTagCurtain = 9;
    /// Word 26: the address of the other apps, opened when the wall is off.
    static constexpr int kWordOtherApps = 26;

    static AlbumScene* create();
    /// A new album scene (the scene is the album itself).
    static AlbumScene* createScene() { return create(); }
    bool init() override;
    ~AlbumScene() override;

    /// Keeps at most one locked chara after the unlocked ones: the list is cut after the
    /// first locked entry that another locked entry follows.
    static std::vector<AlbumCharaDTO> trimCharaList(std::vector<AlbumCharaDTO> list);

    void initUI();
    void initBG();
    void initButton();
    void initListView(kSelectTab tab);
    void updateButton(kSelectTab tab);
    void setPageView(int index);
    void onTouchesList(engine::Ref* sender, int type);
    void createPopupCharaPage(engine::Node* page, const AlbumCharaDTO& dto);
    void createPopupItemPage(engine::Node* page, const AlbumItemDTO& dto);
    void createPopupTalkPage(engine::Node* page, const AlbumTalkDTO& dto);

    void pushAlbumPopupChara(AlbumPopupChara* popup, AlbumPopupBase::kBtn btn);
    void pushAlbumPopupItem(AlbumPopupItem* popup, AlbumPopupBase::kBtn btn);
    void pushAlbumPopupTalk(AlbumPopupTalk* popup, AlbumPopupBase::kBtn btn);

    void setRankingElementVisible(bool visible);
    /// Sends the fan count; once it is sent, asks for the player's rank.
    void sendScore(std::function<void()> completion) override;
    void rankingInfoCB(int rank, const std::string& name) override;
    void whiteOutCurtain(std::function<void()> callback);

    void onEnter() override;
    void onMoveScene(long target) override;

    void pushBack();
    void pushRanking();
    void pushBrisvane();
    void pushTabItem();
    void pushTabChara();
    void pushTabStory();

    kSelectTab getSelectTab() const { return selectTab; }
    engine::Node* getBG() const { return bg; }
    engine::ui::Button* getButtonChara() const { return buttonChara; }
    engine::ui::Button* getButtonItem() const { return buttonItem; }
    engine::ui::Button* getButtonStory() const { return buttonStory; }
    engine::ui::PageView* getPageView() const { return pageView; }
    TalkCurtain* getTalkCurtain() const { return talkCurtain; }
    engine::ui::ListView* getListView() const { return listView; }
    PopupShare* getPopupShare() const { return popupShare; }
    void setPopupShare(PopupShare* popup);
    const std::vector<AlbumCharaDTO>& getCharaList() const { return charaList; }
    const std::vector<AlbumItemDTO>& getItemList() const { return itemList; }
    const std::vector<AlbumTalkDTO>& getTalkList() const { return talkList; }

protected:
    AlbumScene();

private:
    engine::Node* rankingPanel() const;
    /// Calls the popup's hide, then takes the page away on the next frame.
    void closePage(AlbumPopupBase* popup);
    void openShare();
    void fillRows(kSelectTab tab);

    kSelectTab selectTab = kTabChara;
    engine::Node* bg = nullptr;
    engine::ui::Button* buttonChara = nullptr;
    engine::ui::Button* buttonItem = nullptr;
    engine::ui::Button* buttonStory = nullptr;
    engine::ui::PageView* pageView = nullptr;
    TalkCurtain* talkCurtain = nullptr;
    engine::ui::ListView* listView = nullptr;
    PopupShare* popupShare = nullptr; // retained
    std::vector<AlbumCharaDTO> charaList;
    std::vector<AlbumItemDTO> itemList;
    std::vector<AlbumTalkDTO> talkList;
    /// Cleared when the scene dies; answers that come later check it first.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
