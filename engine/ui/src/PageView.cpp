#include "engine/PageView.h"

#include <algorithm>

namespace engine {
namespace ui {

PageView* PageView::create() {
    return createAutoreleased<PageView>();
}

bool PageView::init() {
    if (!ScrollView::init())
        return false;
    ScrollView::setDirection(kDirection::kHorizontal);
    return true;
}

void PageView::setDirection(kDirection) {
    ScrollView::setDirection(kDirection::kHorizontal); // pages turn sideways
}

// ---------------------------------------------------------------- pages

void PageView::addPage(Widget* page) {
    insertPage(page, -1);
}

void PageView::insertPage(Widget* page, ssize_t index) {
    if (!page)
        return;
    _insertAt = index;
    addChild(page);
    _insertAt = -1;
}

void PageView::onInnerChildAdded(Node* child) {
    auto* page = dynamic_cast<Widget*>(child);
    if (!page)
        return;
    if (_insertAt >= 0 && static_cast<size_t>(_insertAt) < _pages.size()) {
        _pages.insert(_pages.begin() + _insertAt, RefPtr<Widget>(page));
        if (_insertAt <= _currentPage && _pages.size() > 1)
            ++_currentPage; // the page shown stays shown
    } else {
        _pages.emplace_back(page);
    }
    layoutPages();
}

void PageView::onInnerChildRemoved(Node* child) {
    auto it = std::find_if(_pages.begin(), _pages.end(),
                           [child](const RefPtr<Widget>& w) { return w.get() == child; });
    if (it == _pages.end())
        return;
    ssize_t index = it - _pages.begin();
    _pages.erase(it);
    if (index < _currentPage)
        --_currentPage;
    _currentPage = std::clamp<ssize_t>(
        _currentPage, 0, std::max<ssize_t>(0, static_cast<ssize_t>(_pages.size()) - 1));
}

void PageView::onInnerChildrenCleared() {
    _pages.clear();
    _currentPage = 0;
}

void PageView::removePage(Widget* page) {
    if (!page || page->getParent() != _inner)
        return;
    removeChild(page, true);
    layoutPages();
}

void PageView::removePageAtIndex(ssize_t index) {
    removePage(getPage(index));
}

void PageView::removeAllPages() {
    std::vector<RefPtr<Widget>> pages = _pages;
    for (auto& page : pages)
        removeChild(page.get(), true);
    _pages.clear();
    _currentPage = 0;
    layoutPages();
}

Widget* PageView::getPage(ssize_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= _pages.size())
        return nullptr;
    return _pages[index].get();
}

std::vector<Widget*> PageView::getPages() const {
    std::vector<Widget*> pages;
    pages.reserve(_pages.size());
    for (const auto& page : _pages)
        pages.push_back(page.get());
    return pages;
}

// ---------------------------------------------------------------- turning

void PageView::setCurrentPageIndex(ssize_t index) {
    if (_pages.empty())
        return;
    _currentPage = std::clamp<ssize_t>(index, 0, static_cast<ssize_t>(_pages.size()) - 1);
    showCurrentPage();
}

void PageView::scrollToPage(ssize_t index) {
    ssize_t before = _currentPage;
    setCurrentPageIndex(index);
    if (_currentPage != before)
        firePageEvent();
}

void PageView::setCustomScrollThreshold(float threshold) {
    _customThreshold = threshold;
    _usingCustomThreshold = true;
}

float PageView::getScrollThreshold() const {
    return _usingCustomThreshold ? _customThreshold : getContentSize().width / 2;
}

void PageView::onDragEnded() {
    if (_pages.empty())
        return;
    // How far the pages were pulled from where the current page sits.
    float offset = getInnerContainerPosition().x + _currentPage * getContentSize().width;
    ssize_t target = _currentPage;
    if (offset < -getScrollThreshold() && _currentPage + 1 < static_cast<ssize_t>(_pages.size()))
        target = _currentPage + 1;
    else if (offset > getScrollThreshold() && _currentPage > 0)
        target = _currentPage - 1;
    scrollToPage(target);
    showCurrentPage(); // the same page springs back
}

void PageView::firePageEvent() {
    if (_pageCallback) {
        EventCallback callback = _pageCallback;
        callback(this, kEventType::kTurning);
    }
}

void PageView::layoutPages() {
    if (!_inner)
        return;
    _pages.erase(
        std::remove_if(_pages.begin(), _pages.end(),
                       [this](const RefPtr<Widget>& w) { return w->getParent() != _inner; }),
        _pages.end());
    const Size& view = getContentSize();
    setInnerContainerSize(Size(view.width * _pages.size(), view.height));
    for (size_t i = 0; i < _pages.size(); ++i) {
        Widget* page = _pages[i].get();
        page->setContentSize(view);
        Vec2 anchor = page->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : page->getAnchorPoint();
        page->setPosition(Vec2(view.width * i + anchor.x * view.width, anchor.y * view.height));
    }
    if (!_pages.empty())
        _currentPage =
            std::clamp<ssize_t>(_currentPage, 0, static_cast<ssize_t>(_pages.size()) - 1);
    else
        _currentPage = 0;
    showCurrentPage();
}

void PageView::showCurrentPage() {
    setInnerContainerPosition(Vec2(-getContentSize().width * _currentPage, 0));
}

} // namespace ui
} // namespace engine
