/*
 * Keeps the room's items in one in-memory list and converts that list to and from JSON text.
 * Callers reach the list through a single instance made on first use, then query, add or remove
 * entries by tag or by type and rId. Saving writes the entries in list order and loading replaces
 * the whole list, so a save followed by a load keeps the order. Tags are not checked for
 * uniqueness, so lookups and removals work on every entry that matches.
 */
#include "Data/MainSceneItemData.h"

#include <engine/Json.h>
#include <engine/Log.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

std::string intText(int v) {
    return std::to_string(v);
}

// Six decimals are kept, so a finer position is rounded: 1.23456789 is saved as 1.234568. The
// longest float takes a sign, 39 digits, the point and 6 decimals, 47 characters, which fits the
// buffer.
std::string floatText(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%f", static_cast<double>(v));
    return buf;
}

// Members are decimal texts; numbers written by hand are accepted too.
bool memberText(const engine::JsonValue& obj, const char* key, std::string& out) {
    const engine::JsonValue* m = engine::Json::member(obj, key);
    if (!m)
        return false;
    if (engine::Json::getString(*m, out))
        return true;
    double d = 0;
    int64_t i = 0;
    // Integers are tried before doubles so that a handwritten 1000 becomes "1000" and not
    // "1000.000000".
    if (engine::Json::getInt64(*m, i)) {
        out = std::to_string(i);
        return true;
    }
    if (engine::Json::getDouble(*m, d)) {
        out = floatText(static_cast<float>(d));
        return true;
    }
    return false;
}

// A missing member and text that does not start with a number both give 0. A loaded entry without
// itemId therefore gets 0, not the -1 a fresh DTO has.
int memberInt(const engine::JsonValue& obj, const char* key) {
    std::string s;
    return memberText(obj, key, s) ? std::atoi(s.c_str()) : 0;
}

float memberFloat(const engine::JsonValue& obj, const char* key) {
    std::string s;
    return memberText(obj, key, s) ? std::strtof(s.c_str(), nullptr) : 0.0f;
}

MainSceneItemData* g_instance = nullptr;

} // namespace

// Returns null instead of throwing when memory runs out.
MainSceneItemData* MainSceneItemData::getInstance() {
    if (!g_instance)
        g_instance = new (std::nothrow) MainSceneItemData();
    return g_instance;
}

// Pointers taken from getInstance earlier dangle after this call; fetch the instance again.
void MainSceneItemData::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

// Entries not placed yet share tag -1, so asking for -1 tells whether any of them exists.
bool MainSceneItemData::hasMainSceneItem(int tag) const {
    return std::any_of(_items.begin(), _items.end(),
                       [tag](const MainSceneItemDTO& i) { return i.tag == tag; });
}

// Both values must match in the same entry. Normal items carry rId 0, so for them this only tells
// whether there is one at all.
bool MainSceneItemData::hasMainSceneItem(kType type, int rId) const {
    return std::any_of(_items.begin(), _items.end(), [type, rId](const MainSceneItemDTO& i) {
        return i.type == type && i.rId == rId;
    });
}

int MainSceneItemData::getMainSceneItemNum() const {
    return static_cast<int>(std::count_if(_items.begin(), _items.end(),
                                          [](const MainSceneItemDTO& i) { return i.type == 0; }));
}

void MainSceneItemData::removeMainSceneItem(int tag) {
    // remove_if moves the kept entries forward in order and erase drops the leftover tail; without
    // the erase the list would keep its old length.
    _items.erase(std::remove_if(_items.begin(), _items.end(),
                                [tag](const MainSceneItemDTO& i) { return i.tag == tag; }),
                 _items.end());
    _items.shrink_to_fit();
}

std::string MainSceneItemData::serializeMainSceneItemList() const {
    engine::JsonArray array;
    for (const auto& item : _items) {
        // picojson keeps object members in a std::map, so they come out in byte order of
        // the names ("ZOrder" first): the stored text has one fixed form.
        engine::JsonObject obj;
        obj["tag"] = engine::JsonValue(intText(item.tag));
        obj["type"] = engine::JsonValue(intText(item.type));
        obj["rId"] = engine::JsonValue(intText(item.rId));
        obj["itemId"] = engine::JsonValue(intText(item.itemId));
        obj["x"] = engine::JsonValue(floatText(item.x));
        obj["y"] = engine::JsonValue(floatText(item.y));
        obj["ZOrder"] = engine::JsonValue(intText(item.ZOrder));
        array.emplace_back(std::move(obj));
    }
    return engine::Json::serialize(engine::JsonValue(std::move(array)));
}

void MainSceneItemData::parseMainSceneItemList(const std::string& text) {
    // Cleared before anything is checked, so each early return below leaves an empty list and not
    // the previous one.
    _items.clear();
    if (text.empty())
        return; // a new player has no room list yet
    engine::JsonValue root;
    if (!engine::Json::parse(text, root, nullptr, "room item list"))
        return;
    if (!root.is<engine::JsonArray>()) {
        engine::logError("room item list: not an array, the room starts empty");
        return;
    }
    for (const auto& element : root.get<engine::JsonArray>()) {
        std::string tagText;
        if (!element.is<engine::JsonObject>() || !memberText(element, "tag", tagText)) {
            engine::logError("room item list: an entry without a tag is skipped");
            continue;
        }
        MainSceneItemDTO item;
        // An unreadable tag text does not skip the entry: atoi turns it into 0.
        item.tag = std::atoi(tagText.c_str());
        item.itemId = memberInt(element, "itemId");
        item.ZOrder = memberInt(element, "ZOrder");
        item.x = memberFloat(element, "x");
        item.y = memberFloat(element, "y");
        item.type = memberInt(element, "type");
        item.rId = memberInt(element, "rId");
        _items.push_back(item);
    }
}
