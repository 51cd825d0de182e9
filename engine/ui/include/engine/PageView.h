#pragma once
// Pages side by side, one shown at a time. Every page takes the page view's size. A
// horizontal drag moves the pages with the finger; on release the next (or previous) page
// is shown when the drag went further than the scroll threshold (half the width unless a
// custom threshold is set), otherwise the current page comes back. The page-turning event
// fires whenever the current page changes by a drag or by scrollToPage.
#include <sys/types.h>

#include <functional>
#include <vector>

#include "engine/ScrollView.h"

namespace engine {
namespace ui {

class PageView : public ScrollView {
public:
    enum class kEventType { kTurning };
    using EventCallback = std::function<void(Ref* sender, kEventType type)>;

    static PageView* create();
    bool init() override;

    void addPage(Widget* page);
    void insertPage(Widget* page, ssize_t index);
    void removePage(Widget* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    Widget* getPage(ssize_t index) const;
    std::vector<Widget*> getPages() const;
    size_t getPageCount() const { return _pages.size(); }

    ssize_t getCurrentPageIndex() const { return _currentPage; }
    /// Shows a page at once, without the page-turning event.
    void setCurrentPageIndex(ssize_t index);
    /// Shows a page; fires the page-turning event when the page changes.
    void scrollToPage(ssize_t index);

    void setCustomScrollThreshold(float threshold);
    float getCustomScrollThreshold() const { return _customThreshold; }
    void setUsingCustomScrollThreshold(bool use) { _usingCustomThreshold = use; }
    bool isUsingCustomScrollThreshold() const { return _usingCustomThreshold; }
    /// The distance a drag must exceed to turn the page.
    float getScrollThreshold() const;

    using ScrollView::addEventListener;
    void addEventListener(EventCallback callback) { _pageCallback = std::move(callback); }

    void setDirection(kDirection direction) override;

    PageView() = default;

protected:
    void onInnerChildAdded(Node* child) override;
    void onInnerChildRemoved(Node* child) override;
    void onInnerChildrenCleared() override;
    void onViewSizeChanged() override { layoutPages(); }
    void onDragEnded() override;

private:
    void layoutPages();
    void showCurrentPage();
    void firePageEvent();

    std::vector<RefPtr<Widget>> _pages;
    ssize_t _currentPage = 0;
    ssize_t _insertAt = -1;
    float _customThreshold = 0;
    bool _usingCustomThreshold = false;
    EventCallback _pageCallback;
};

} // namespace ui
} // namespace engine
