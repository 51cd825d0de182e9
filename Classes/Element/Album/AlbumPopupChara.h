#pragma once
// The album's page of a chara: the chara in its dust box, its number and name, the fans,
// the time and the talks it took to meet it, and its description. The action button
// makes the chara perform.
#include <functional>

#include "Data/AlbumCharaDTO.h"
#include "Element/Album/AlbumElementData.h"
#include "Element/Album/AlbumPopupBase.h"

class RoomDustBox;

class AlbumPopupChara final : public AlbumPopupBase, public AlbumElementData<AlbumCharaDTO> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/album_popup_mahoto.csb";
    /// The small icons of the page.
    static constexpr const char* kIconSheet = "sprite_01.plist";
    /// Seconds before the figure's picture fades in after the page has started to show,
    /// how long it fades, and the wait before it fades out on hide.
    static constexpr float kShowDelay = 0.16666667f;
    static constexpr float kFadeTime = 0.23333333f;
    static constexpr float kHideDelay = 0.1f;
    using Callback = std::function<void(AlbumPopupChara*, kBtn)>;

    static AlbumPopupChara* create();
    bool init() override;
    ~AlbumPopupChara() override;

    void setDto(const AlbumCharaDTO& value) override;
    void show(std::function<void()> callback) override;
    void hide(std::function<void()> callback) override;
    void pushAction();
    void setCallback(Callback callback) { charaCallback = std::move(callback); }

    RoomDustBox* getChara() const { return chara; }
    void setChara(RoomDustBox* figure);

private:
    void charaShow();
    void charaHide();

    RoomDustBox* chara = nullptr; // retained
    Callback charaCallback;
};
