#pragma once
// An album cell of a chara: its figure when released, its locked silhouette otherwise,
// and its name.
#include <engine/Node.h>

#include "Data/AlbumCharaDTO.h"
#include "Element/Album/AlbumElementData.h"

class AlbumBtnChara final : public engine::Node, public AlbumElementData<AlbumCharaDTO> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/album_btn_chara.csb";

    static AlbumBtnChara* create();
    bool init() override;

    void setDto(const AlbumCharaDTO& value) override;
    /// Plays the layout's "on" (unlocked) or "off", looping.
    void setLockState(bool unlocked);

    engine::Node* getCsb() const { return csb; }

private:
    engine::Node* csb = nullptr; // child
};
