/*
 * Cuts a text into lines and shows them a page at a time in a box loaded from a layout. setText
 * fills pendingLines, and setNextWord moves as many lines as there are labels from its front onto
 * the screen, so an empty pendingLines means the last page is showing. show plays the in-animation
 * and opens the box for taps after a delay; onTouch then turns pages or, on the last one, hands
 * the stored close callback to hide. Call setText before show, as show itself puts no text into
 * the labels.
 */
#include "Element/Tutorial/PopupTutorial.h"

#include "Element/Common/CsbUtil.h"
#include "Element/Room/IconArrow.h"
#include "Manager/SoundManager.h"

#include <engine/Label.h>
#include <engine/Log.h>
#include <engine/Widget.h>

#include <cstdio>
#include <sstream>

namespace {

// The search resumes behind the inserted text, so a `to` that contains `from` cannot loop. `from`
// must not be empty, since an empty string is found at every position.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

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
    soundManager = SoundManager::getInstance();
    csb = CsbUtil::load(kCsb);
    // Still a success: the node exists without a box, and show detects this and runs its
    // callbacks.
    if (!csb)
        return true;
    setContentSize(csb->getContentSize());
    csb->setVisible(false);
    addChild(csb);
    touchArea = dynamic_cast<engine::ui::Widget*>(csb->getChildByName("popup_base"));
    if (!touchArea) {
        engine::log("PopupTutorial: %s has no box \"popup_base\" to tap", kCsb);
        return true;
    }
    for (int i = 1; i <= kMaxLabels; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "text_0%d", i);
        if (auto* label = dynamic_cast<engine::Label*>(touchArea->getChildByName(name))) {
            label->retain();
            labels.push_back(label);
        }
    }
    iconArrow = IconArrow::create();
    if (iconArrow) {
        iconArrow->setPosition(touchArea->getContentSize().width - 200, 40);
        touchArea->addChild(iconArrow);
    }
    // No lines are pending yet, so this blanks whatever text the layout gave the labels.
    setNextWord();
    return true;
}

std::vector<std::string> PopupTutorial::splitLines(const std::string& text) {
    std::string t = text;
    replaceAll(t, "\\n", "\n");
    // The second escape ends before the n, which is no hex digit; the two bytes are the UTF-8 form
    // of the yen sign.
    replaceAll(t, "\xC2\xA5n", "\n"); // "¥n"
    std::vector<std::string> out;
    std::istringstream in(t);
    // Empty lines in the middle stay, but a final newline adds none: "a\n\nb\n" gives "a", "" and
    // "b". Empty text gives no lines.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::vector<std::string> PopupTutorial::getShownLines() const {
    std::vector<std::string> out;
    for (engine::Label* label : labels)
        out.push_back(label->getString());
    return out;
}

void PopupTutorial::setText(const std::string& text) {
    pendingLines = splitLines(text);
    setNextWord();
}

void PopupTutorial::setNextWord() {
    size_t shown = 0;
    for (engine::Label* label : labels) {
        if (shown < pendingLines.size())
            label->setString(pendingLines[shown++]);
        else
            label->setString("");
    }
    pendingLines.erase(pendingLines.begin(), pendingLines.begin() + static_cast<long>(shown));
}

void PopupTutorial::show(Callback onShown, Callback onClosed) {
    closedCB = std::move(onClosed);
    closing = false;
    if (!csb || !touchArea || labels.empty()) {
        engine::log("PopupTutorial: no box to show; the step goes on without it");
        if (onShown)
            onShown();
        // Moved out first, so that a callback that calls show again can store a new closedCB
        // without this one clearing it.
        Callback done = std::move(closedCB);
        closedCB = nullptr;
        if (done)
            done();
        return;
    }
    bool played = CsbUtil::replay(csb, kCsb, "popup_in", false, [this, onShown] {
        scheduleOnce(
            [this](float) {
                touchable = true;
                touchArea->setTouchEnabled(true);
                touchArea->addTouchEventListener(
                    [this](engine::Ref* sender, engine::ui::Widget::kTouchEventType type) {
                        onTouch(sender, static_cast<int>(type));
                    });
                if (iconArrow)
                    iconArrow->show(IconArrow::kTurned);
            },
            kTouchDelay, kShowKey);
        if (onShown)
            onShown();
    });
    csb->setVisible(true);
    if (!played) {
        // A layout without the animation still shows the box and takes taps.
        scheduleOnce(
            [this](float) {
                touchable = true;
                touchArea->setTouchEnabled(true);
                touchArea->addTouchEventListener(
                    [this](engine::Ref* sender, engine::ui::Widget::kTouchEventType type) {
                        onTouch(sender, static_cast<int>(type));
                    });
            },
            kTouchDelay, kShowKey);
        if (onShown)
            onShown();
    }
}

void PopupTutorial::onTouch(engine::Ref*, int type) {
    if (type != static_cast<int>(engine::ui::Widget::kTouchEventType::kBegan) || !touchable)
        return;
    soundManager->playSE(kTapSound);
    // With 3 labels and 7 lines, setText shows 3, two taps show 3 and then 1, and the third tap
    // closes.
    if (!pendingLines.empty()) {
        setNextWord();
        return;
    }
    // Cleared before the out-animation starts, so further taps during it are ignored.
    touchable = false;
    touchArea->setTouchEnabled(false);
    if (iconArrow)
        iconArrow->hide();
    Callback done = std::move(closedCB);
    closedCB = nullptr;
    hide(std::move(done));
}

void PopupTutorial::hide(Callback callback) {
    if (closing)
        return;
    closing = true;
    if (!csb) {
        if (callback)
            callback();
        return;
    }
    engine::RefPtr<PopupTutorial> keep(this);
    auto finish = [this, callback] {
        // The callback may drop the last other reference to this popup; self keeps it alive until
        // finish returns.
        engine::RefPtr<PopupTutorial> self(this);
        csb->setVisible(false);
        if (callback)
            callback();
    };
    if (!CsbUtil::replay(csb, kCsb, "popup_out", false, finish))
        finish();
}
