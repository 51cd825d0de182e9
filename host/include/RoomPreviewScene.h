#pragma once
// The room as far as it is built: the chara's room and figure, the fans, the items lying
// in the room, and the shared buttons with their popups. A scene of the room's type, so
// the scene base saves, spawns items and handles ads as it will in the full room.
#include <string>
#include <vector>

#include "Scene/SceneVane.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine
class BtnSetting;
class BtnShare;
class BtnTv;

class RoomPreviewScene final : public SceneVane {
public:
    static RoomPreviewScene* create();
    bool init() override;

    void onMoveScene(long arg) override;
    void rankingInfoCB(int rank, const std::string& name) override;

    /// Lays out the items of the room list again (after new ones arrived).
    void deployItems();
    /// Redraws the fan count and the TV button.
    void refreshStatus();
    /// The popups the buttons open.
    void pressedSetting();
    void pressedTv();

private:
    RoomPreviewScene();

    engine::Node* itemLayer = nullptr;
    engine::Label* fans = nullptr;
    engine::Label* rank = nullptr;
    BtnSetting* btnSetting = nullptr;
    BtnShare* btnShare = nullptr;
    BtnTv* btnTv = nullptr;
    bool popupOpen = false;
};
