#pragma once
// An album cell of an item (a listener): its figure and name, dark until collected.
#include <engine/Layout.h>

#include "Data/AlbumItemDTO.h"
#include "Element/Album/AlbumElementData.h"

class AlbumBtnStory final : public engine::ui::Layout, public AlbumElementData<AlbumItemDTO> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/album_btn_story.csb";
    static constexpr const char* kPeopleSheet = "csb/zuno_UI/res/images/people_sprite.plist";
    static constexpr const char* kListenerFolder = "csb/material/listener/";

    static AlbumBtnStory* create();
    bool init() override;

    void setDto(const AlbumItemDTO& value) override;
    void setLockState(bool unlocked);
    /// The entry's flag (the item has been collected), which the album asks before opening
    /// a page; the widget's own flag stays reachable through engine::ui::Widget.
    using AlbumElementBase::isEnabled;

    engine::Node* getCsb() const { return csb; }

private:
    engine::Node* csb = nullptr; // child
};
