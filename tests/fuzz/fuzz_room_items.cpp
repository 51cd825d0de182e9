// Any bytes as the room item list saved in the player row. Reading it must not crash, and
// what the list writes must read back to the same list: the text written for what was
// read is a fixed point of reading and writing.
#include "Data/MainSceneItemData.h"

#include "FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_support::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MainSceneItemData* room = MainSceneItemData::getInstance();
    room->parseMainSceneItemList(std::string(reinterpret_cast<const char*>(data), size));
    const auto items = room->getMainSceneItemList();
    int normal = 0;
    for (const auto& item : items) {
        normal += item.type == MainSceneItemData::kNormal;
        if (!room->hasMainSceneItem(item.tag))
            std::abort();
    }
    if (room->getMainSceneItemNum() != normal)
        std::abort();

    const std::string written = room->serializeMainSceneItemList();
    room->parseMainSceneItemList(written);
    if (room->getMainSceneItemList().size() != items.size()) {
        std::fprintf(stderr, "fuzz_room_items: %zu entries read back as %zu\n%s\n", items.size(),
                     room->getMainSceneItemList().size(), written.c_str());
        std::abort();
    }
    const std::string again = room->serializeMainSceneItemList();
    if (again != written) {
        std::fprintf(stderr, "fuzz_room_items: written\n%s\nread back and written\n%s\n",
                     written.c_str(), again.c_str());
        std::abort();
    }
    // The stored text holds no doubled quote, which the player table's reader would
    // undouble (older versions wrote the list that way).
    if (written.find("\"\"") != std::string::npos)
        std::abort();
    room->clearMainSceneItemList();
    return 0;
}
