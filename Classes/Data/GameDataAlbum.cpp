// The album's chara and item lists, assembled from the master rows and the player's records.
#include "Data/GameData.h"

#include "Data/TalkData.h"
#include "DataModel/DAO/CharaDAO.h"
#include "DataModel/DAO/ItemDAO.h"
#include "DataModel/DAO/Player/PlayerCharaDAO.h"
#include "DataModel/DAO/Player/PlayerItemDAO.h"
#include "DataModel/DAO/StoryDAO.h"
#include "Utils/StringUtil.h"
#include "Utils/TimeUtil.h"

#include <algorithm>
#include <unordered_map>

namespace {
// A missing column reads as empty text. The reference points either into the row or at the one
// static string, so it holds only while the row lives.
const std::string& column(const sqliteDAO::Row& row, const char* name) {
    static const std::string kEmpty;
    auto it = row.find(name);
    return it == row.end() ? kEmpty : it->second;
}

/// The first row of each key text of a column (later rows with the same key are shadowed).
std::unordered_map<std::string, const sqliteDAO::Row*> firstByKey(const sqliteDAO::RowList& rows,
                                                                  const char* key) {
    std::unordered_map<std::string, const sqliteDAO::Row*> index;
    // emplace leaves an existing key alone, which is how the first row wins. The stored pointers
    // refer into rows, so the caller must keep that list alive and unchanged while it uses the
    // index.
    for (const auto& row : rows)
        index.emplace(column(row, key), &row);
    return index;
}
} // namespace

std::vector<AlbumCharaDTO> GameData::getAlbumCharaData() {
    std::vector<CharaEntity> charas = CharaDAO::getInstance()->getAllEntityDataList();
    // Without a player chara DAO the list is empty, and every chara then shows as not released.
    const std::vector<PlayerCharaEntity> released =
        playerCharaDAO ? playerCharaDAO->getAllEntityDataList() : std::vector<PlayerCharaEntity>();
    const std::vector<StoryEntity> stories = StoryDAO::getInstance()->getAllEntityDataList();

    // The stable sort keeps the DAO's order for charas that share an albumOrder.
    std::stable_sort(charas.begin(), charas.end(), [](const CharaEntity& a, const CharaEntity& b) {
        return a.albumOrder < b.albumOrder;
    });
    std::vector<AlbumCharaDTO> list;
    list.reserve(charas.size());
    for (size_t i = 0; i < charas.size(); ++i) {
        const CharaEntity& chara = charas[i];
        AlbumCharaDTO dto;
        // The index is the position after sorting, not albumOrder itself: orders 10, 20 and 30
        // give 0, 1 and 2.
        dto.index = static_cast<int>(i);
        dto.charaId = chara.charaId;
        dto.folder_name = chara.folder_name;
        dto.plist_name = chara.plist_name;
        dto.image_sd = chara.image_sd;
        dto.image_off = chara.image_off;
        // A chara's release story is numbered two above it.
        auto story = std::find_if(stories.begin(), stories.end(), [&](const StoryEntity& s) {
            return s.storyId == chara.charaId + 2;
        });
        // Chara 5 takes its texts from story 7, for example. If that story is absent the chara is
        // still listed, with the DTO's initial title and description.
        if (story != stories.end()) {
            dto.title = story->title;
            dto.description = story->description;
        }
        auto record =
            std::find_if(released.begin(), released.end(),
                         [&](const PlayerCharaEntity& r) { return r.charaId == chara.charaId; });
        // The presence of a record alone decides the release; the three play figures are filled in
        // only then.
        dto.isOpened = record != released.end();
        if (dto.isOpened) {
            dto.elapsedTime = record->elapsedTime;
            dto.talkCount = record->talkCount;
            dto.fanCount = record->fanCount;
        }
        list.push_back(dto);
    }
    return list;
}

std::vector<AlbumItemDTO> GameData::getAlbumItemData() {
    std::vector<ItemEntity> items = ItemDAO::getInstance()->getAlbumEntityDataList();
    sqliteDAO* wordDAO = sqliteDAO::getInstance(sqliteDAO::kTable::word_item);
    const sqliteDAO::RowList words = wordDAO ? wordDAO->getAllData() : sqliteDAO::RowList();
    const std::vector<ItemGradeEntity> grades = getHonorNameListByType(kHonorItem);
    const sqliteDAO::RowList removed =
        playerItemDAO ? playerItemDAO->getAllData() : sqliteDAO::RowList();
    // Both indexes point into words and removed, so those lists must stay in scope and unmodified
    // until the loop below ends.
    const auto wordOf = firstByKey(words, "itemId");
    const auto removedOf = firstByKey(removed, "itemId");
    // Read once, so that all items are judged against the same instant.
    const long now = BVUtils::TimeUtil::getNow();

    std::stable_sort(items.begin(), items.end(), [](const ItemEntity& a, const ItemEntity& b) {
        return a.albumOrder < b.albumOrder;
    });
    std::vector<AlbumItemDTO> list;
    list.reserve(items.size());
    for (size_t k = 0; k < items.size(); ++k) {
        const ItemEntity& item = items[k];
        // Both indexes are keyed by the column's text, so the id has to be turned into the same
        // plain decimal form to match.
        const std::string id = std::to_string(item.itemId);
        AlbumItemDTO dto;
        // Set before an item can be skipped: if the second of three items is left out, the list
        // holds indexes 0 and 2.
        dto.index = static_cast<int>(k);
        dto.itemId = item.itemId;
        dto.rarity = item.rarity;
        dto.baseCarePoint = item.baseCarePoint;
        dto.thumbnail = item.thumbnail;
        dto.image = item.image;
        if (auto w = wordOf.find(id); w != wordOf.end()) {
            dto.name = column(*w->second, "name");
            dto.description = column(*w->second, "description");
        }
        auto record = removedOf.find(id);
        dto.isOpened = record != removedOf.end();
        // A removal record short-circuits the period test below, so a collected item stays in the
        // album after its period ends. Its removal count selects the honor from the grades loaded
        // above.
        if (dto.isOpened) {
            const int count = BVUtils::StringUtil::toInt(column(*record->second, "count"));
            dto.honor = TalkData::getInstance()->getHonor(count, kHonorItem, grades);
        } else if (!isInLimitedPeriod(now, item, false)) {
            // Event items never collected leave the album when their period is over.
            continue;
        }
        list.push_back(dto);
    }
    return list;
}
