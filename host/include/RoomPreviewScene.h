#pragma once
// The room as far as it is built: the chara's room, the status bar, the chara in its dust
// box, the listeners lying in the room (a swipe throws them in for care points), the
// footer, and the shared buttons with their popups. A scene of the room's type, so the
// scene base saves, spawns items and handles ads as it will in the full room.
#include <string>
#include <vector>

#include "Scene/SceneVane.h"

struct ItemEntity;
class BtnSetting;
class BtnShare;
class BtnTv;
class RoomBarHelp;
class RoomDustBox;
class RoomFooter;
class RoomSpeech;

class RoomPreviewScene final : public SceneVane {
public:
    static RoomPreviewScene* create();
    bool init() override;

    void onMoveScene(long arg) override;
    void rankingInfoCB(int rank, const std::string& name) override;

    /// Lays out the items of the room list again (after new ones arrived).
    void deployItems();
    /// Redraws the status bar, the footer and the TV button.
    void refreshStatus();
    /// The popups the buttons open.
    void pressedSetting();
    void pressedTv();

private:
    RoomPreviewScene();
    /// A thrown listener has landed in the dust box.
    void landed(const ItemEntity& item, int tag, bool startedLeft);

    engine::Node* itemLayer = nullptr;
    RoomBarHelp* bar = nullptr;
    RoomDustBox* dustBox = nullptr;
    RoomSpeech* speech = nullptr;
    RoomFooter* footer = nullptr;
    BtnSetting* btnSetting = nullptr;
    BtnShare* btnShare = nullptr;
    BtnTv* btnTv = nullptr;
    bool popupOpen = false;
};
