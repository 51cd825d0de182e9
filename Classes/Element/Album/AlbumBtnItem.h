#pragma once
// An album cell of a talk: its thumbnail and title, covered by a lock until it is played.
#include <engine/Node.h>

#include "Data/AlbumTalkDTO.h"
#include "Element/Album/AlbumElementData.h"

class AlbumBtnItem final : public engine::Node, public AlbumElementData<AlbumTalkDTO> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/album_btn_item.csb";

    static AlbumBtnItem* create();
    bool init() override;

    void setDto(const AlbumTalkDTO& value) override;
    void setLockState(bool unlocked);

    engine::Node* getCsb() const { return csb; }

private:
    engine::Node* csb = nullptr; // child
};
