#pragma once
// A list: widgets laid out one after another (top to bottom, or left to right) with a
// margin between them, in a scroll view. Any widget added to the list is an item; the
// items are laid out again whenever they change. A tap on an item that does not become a
// drag selects it: the selection-start event when the touch begins, the selection-end
// event when it ends without a drag.
#include <sys/types.h>

#include <functional>
#include <vector>

#include "engine/ScrollView.h"

namespace engine {
namespace ui {

class ListView : public ScrollView {
public:
    enum class kGravity { kLeft, kRight, kCenterHorizontal, kTop, kBottom, kCenterVertical };
    enum class kEventType { kOnSelectedItemStart, kOnSelectedItemEnd };
    using EventCallback = std::function<void(Ref* sender, kEventType type)>;

    static ListView* create();
    bool init() override;

    void pushBackCustomItem(Widget* item);
    /// Inserts before `index` (at the end when index is past it).
    void insertCustomItem(Widget* item, ssize_t index);
    void removeItem(ssize_t index);
    void removeLastItem();
    void removeAllItems();
    /// The item at index, or null.
    Widget* getItem(ssize_t index) const;
    std::vector<Widget*> getItems() const;
    size_t getItemCount() const { return _items.size(); }
    /// Index of an item, or -1.
    ssize_t getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return _margin; }
    /// Where items sit across the direction (left for vertical lists, top for horizontal).
    void setGravity(kGravity gravity);
    kGravity getGravity() const { return _gravity; }
    void setDirection(kDirection direction) override;
    /// Lays the items out again (after an item changed its size).
    void doLayout();
    void refreshView() { doLayout(); }

    /// The item of the last selection, or -1.
    ssize_t getCurSelectedIndex() const { return _curSelectedIndex; }
    using ScrollView::addEventListener;
    void addEventListener(EventCallback callback) { _listCallback = std::move(callback); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void interceptTouchEvent(kTouchEventType type, Widget* sender, Touch* touch) override;

    ListView() = default;

protected:
    void onInnerChildAdded(Node* child) override;
    void onInnerChildRemoved(Node* child) override;
    void onInnerChildrenCleared() override;
    void onViewSizeChanged() override { doLayout(); }

private:
    ssize_t itemIndexOf(const Node* node) const;
    ssize_t itemIndexAt(const Vec2& worldPoint) const;
    void beginSelection(const Touch* touch, ssize_t index);
    void endSelection(bool tapped);
    void fireListEvent(kEventType type);

    std::vector<RefPtr<Widget>> _items;
    float _margin = 0;
    kGravity _gravity = kGravity::kLeft;
    ssize_t _curSelectedIndex = -1;
    bool _selecting = false;
    int _selectionTouch = -1;
    Vec2 _selectionStart;
    ssize_t _insertAt = -1; // where the next added widget goes (-1: the end)
    EventCallback _listCallback;
};

} // namespace ui
} // namespace engine
