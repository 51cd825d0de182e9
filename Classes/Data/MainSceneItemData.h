#pragma once
// The items lying in the room: the single truth about what the room shows, kept for the
// whole run and saved as JSON text beside the player row.
#include <string>
#include <vector>

#include "Data/MainSceneItemDTO.h"

class MainSceneItemData {
public:
    enum kType { kNormal = 0 };

    static MainSceneItemData* getInstance();
    /// Deletes the instance; the next getInstance makes a fresh one (tests).
    static void destroyInstance();

    virtual bool hasMainSceneItem(int tag) const;
    virtual bool hasMainSceneItem(kType type, int rId) const;
    virtual ~MainSceneItemData() = default;

    /// Entries of type 0 (the ones that count toward the room's capacity).
    int getMainSceneItemNum() const;
    std::vector<MainSceneItemDTO> getMainSceneItemList() const { return _items; }
    void addMainSceneItem(const MainSceneItemDTO& item) { _items.push_back(item); }
    /// Removes every entry with this tag, keeping the order of the rest.
    void removeMainSceneItem(int tag);
    void clearMainSceneItemList() { _items.clear(); }

    /// A JSON array of objects whose members are decimal texts, e.g.
    /// [{"ZOrder":"0","itemId":"3","rId":"0","tag":"1000","type":"0","x":"1.000000","y":"2.000000"}]
    std::string serializeMainSceneItemList() const;
    /// Replaces the entries with those of the text; text that is not a JSON array leaves
    /// the list empty, objects without "tag" are skipped.
    void parseMainSceneItemList(const std::string& text);

private:
    MainSceneItemData() = default;
    std::vector<MainSceneItemDTO> _items;
};
