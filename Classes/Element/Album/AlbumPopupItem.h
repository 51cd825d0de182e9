#pragma once
// The detail popup of an item (a listener): its figure, name, care points, how often it
// came, its honor title and description. The room shows it for a newly met listener
// (showNew); it is modal.
#include <functional>
#include <string>

#include "Data/AlbumItemDTO.h"
#include "Element/Album/AlbumElementData.h"
#include "Element/Album/AlbumPopupBase.h"

class AlbumPopupItem final : public AlbumPopupBase, public AlbumElementData<AlbumItemDTO> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/album_popup_listener.csb";
    using Callback = std::function<void(AlbumPopupItem*, kBtn)>;

    static AlbumPopupItem* create();
    bool init() override;

    /// Plays "popup_new" (the room's entrance for a new listener); the callback runs at its end.
    void showNew(std::function<void()> callback);
    void setDto(const AlbumItemDTO& value) override;
    void setCallback(Callback callback) { itemCallback = std::move(callback); }

    /// "+1,234%" for an event item (its points are a share of the fans), "+1,234" otherwise.
    static std::string carePointText(const std::string& rarity, int64_t carePoint);

private:
    Callback itemCallback;
};
