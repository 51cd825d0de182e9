#pragma once
// One item lying in the room, as the room list keeps and saves it.

struct MainSceneItemDTO {
    int tag = -1;    ///< node tag in the room (1000..1099 once placed), -1 until placed
    int type = 0;    ///< MainSceneItemData::kType; 0 is a normal item
    int rId = 0;     ///< handed back when the item lands; 0 for normal items
    int itemId = -1; ///< the item row
    float x = 0;     ///< position in the room's base node
    float y = 0;
    int ZOrder = 0; ///< drawing order in the room
};
