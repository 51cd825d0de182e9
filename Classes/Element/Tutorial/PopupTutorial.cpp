#include "Element/Tutorial/PopupTutorial.h"

#include "Element/Common/CsbUtil.h"
#include "Element/Room/IconArrow.h"
#include "Manager/SoundManager.h"

#include <engine/Label.h>
#include <engine/Log.h>

#include <boost/algorithm/string/replace.hpp>

PopupTutorial* PopupTutorial::create() {
    return engine::createAutoreleased<PopupTutorial>();
}

PopupTutorial::~PopupTutorial() {
    for (engine::Label* label : labels)
        label->release();
}

bool PopupTutorial::init() {
    if (!engine::Node::init())
        return false;
    csb = CsbUtil::load(kCsb);
    if (!csb)
        return true; // no layout: the popup shows nothing, but still closes
    setContentSize(csb->getContentSize());
    csb->setVisible(false);
    addChild(csb);
    touchArea = dynamic_cast<engine::ui::Widget*>(csb->getChildByName("popup_base"));
    if (!touchArea) {
        engine::log("PopupTutorial: %s has no popup_base", kCsb);
        return true;
    }
    for (int i = 1; i <= kMaxLines; ++i) {
        auto* label = dynamic_cast<engine::Label*>(
            touchArea->getChildByName(engine::stringFormat("text_0%d", i)));
        if (!label)
            continue;
        label->retain();
        labels.push_back(label);
    }
    iconArrow = IconArrow::create();
    if (iconArrow) {
        iconArrow->setPosition(touchArea->getContentSize().width - 200, 40);
        touchArea->addChild(iconArrow, 1);
        iconArrow->hide();
    }
    setNextWord();
    return true;
}

void PopupTutorial::setText(const std::string& text) {
    std::string t = text;
    boost::algorithm::replace_all(t, "\\n", "\n");
    boost::algorithm::replace_all(t, "\xC2\xA5n", "\n"); // "¥n"
    lines.clear();
    size_t start = 0;
    while (true) {
        const size_t end = t.find('\n', start);
        lines.push_back(
            t.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    setNextWord();
}

void PopupTutorial::setNextWord() {
    size_t shown = 0;
    for (engine::Label* label : labels) {
        if (shown < lines.size())
            label->setString(lines[shown++]);
        else
            label->setString("");
    }
    // Without labels the whole text counts as one page.
    if (labels.empty())
        shown = lines.size();
    lines.erase(lines.begin(), lines.begin() + static_cast<long>(shown));
}

std::vector<std::string> PopupTutorial::getShownLines() const {
    std::vector<std::string> out;
    for (engine::Label* label : labels)
        out.push_back(label->getString());
    return out;
}

void PopupTutorial::show(Callback onShown, Callback onClosed) {
    closeCB = std::move(onClosed);
    if (!csb) {
        if (onShown)
            onShown();
        // Nothing to tap on: the popup closes at once, on the next frame.
        scheduleOnce([this](float) { hide(closeCB); }, 0.0f, kShowKey);
        return;
    }
    csb->stopAllActions();
    CsbUtil::replay(csb, kCsb, "popup_in", false, [this, onShown] {
        scheduleOnce(
            [this](float) {
                if (touchArea) {
                    touchArea->setTouchEnabled(true);
                    touchArea->addTouchEventListener(
                        [this](engine::Ref* sender, engine::ui::Widget::kTouchEventType type) {
                            onTouch(sender, type);
                        });
                } else {
                    hide(closeCB);
                }
                if (iconArrow)
                    iconArrow->show(IconArrow::kTurned);
            },
            kTouchDelay, kShowKey);
        if (onShown)
            onShown();
    });
    csb->setVisible(true);
}

void PopupTutorial::onTouch(engine::Ref*, engine::ui::Widget::kTouchEventType type) {
    if (type != engine::ui::Widget::kTouchEventType::kBegan)
        return;
    SoundManager::getInstance()->playSE("se_tap.mp3");
    if (!lines.empty()) {
        setNextWord();
        return;
    }
    if (touchArea) {
        touchArea->setTouchEnabled(false);
        touchArea->addTouchEventListener(nullptr);
    }
    if (iconArrow)
        iconArrow->hide();
    hide(closeCB);
}

void PopupTutorial::hide(Callback callback) {
    if (!csb) {
        if (callback)
            callback();
        return;
    }
    engine::RefPtr<PopupTutorial> keep(this);
    csb->stopAllActions();
    CsbUtil::replay(csb, kCsb, "popup_out", false, [this, callback] {
        engine::RefPtr<PopupTutorial> self(this); // the callback may remove the popup
        csb->setVisible(false);
        if (callback)
            callback();
    });
}
