/*
 * Shows talk lines in a layout of four labels and turns touches on it into callbacks. The script
 * engine picks the look with setWindowType, writes with setWords, slides the window with
 * playWindowIn and playWindowOut, and sets a tap callback for each line. A tap has to pass two
 * switches: the touch area's own, turned on by playWindowIn, and the touchEnable flag, which the
 * engine flips around its animations. A missing layout leaves the node usable but empty, with
 * slide callbacks run at once.
 */
#include "Element/Talk/TalkWindow.h"

#include "Element/Common/CsbUtil.h"
#include "Manager/SoundManager.h"

#include <engine/Button.h>
#include <engine/Label.h>
#include <engine/Layout.h>
#include <engine/Log.h>

namespace {

constexpr const char* kTapSound = "se_tap.mp3";
const engine::Color3B kSkipDimmed(150, 150, 150);

// Replaces each occurrence in place. The search resumes behind the inserted text, so a `to` that
// contains `from` is not replaced again. `from` must not be empty, as an empty string matches
// everywhere and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

TalkWindow* TalkWindow::create() {
    return engine::createAutoreleased<TalkWindow>();
}

// Defined here, where engine::Label is a complete type: the header only declares it, and
// destroying lines releases the labels.
TalkWindow::~TalkWindow() = default;

bool TalkWindow::init() {
    if (!engine::Node::init())
        return false;
    soundManager = SoundManager::getInstance();
    csb = CsbUtil::load(kCsb);
    if (!csb)
        return true; // logged by the loader; the window stays empty
    setContentSize(csb->getContentSize());
    addChild(csb);

    windowTouch = dynamic_cast<engine::ui::Layout*>(csb->getChildByName("window_touch"));
    if (!windowTouch) {
        engine::logError("%s: no panel \"window_touch\"", kCsb);
        return true;
    }
    // The panel itself takes no touches; the touch area laid over it does, and that can be resized
    // without changing the panel.
    windowTouch->setTouchEnabled(false);
    for (int i = 1; i <= kLineCount; ++i) {
        auto* line = dynamic_cast<engine::Label*>(
            windowTouch->findNode(engine::stringFormat("//text_0%d", i)));
        if (!line)
            engine::logError("%s: no text \"text_0%d\"", kCsb, i);
        // A missing label is stored as null to keep the numbering: without text_03, lines[2] is
        // null and text_04 is still lines[3]. Code that walks the lines therefore checks each one.
        lines.emplace_back(line);
    }
    tapIndicator = windowTouch->findNode("//icon_talk_next");

    touchArea = engine::ui::Layout::create();
    touchArea->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    touchArea->setPosition(engine::Vec2(0, 0));
    touchArea->setContentSize(windowTouch->getContentSize());
    touchArea->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::kTouchEventType type) {
            onTouchWindow(sender, type);
        });
    windowTouch->addChild(touchArea);

    btnSkip = dynamic_cast<engine::ui::Button*>(csb->findNode("//btnskip"));
    registerBtn();
    return true;
}

std::vector<std::string> TalkWindow::splitLines(const std::string& text) {
    std::string joined = text;
    replaceAll(joined, "\\n", "\n");
    replaceAll(joined, "\xC2\xA5n", "\n"); // "¥n"
    std::vector<std::string> pieces;
    size_t start = 0;
    // Stops at four pieces: "a", "b", "c", "d" and "e" on separate lines give the first four. A
    // break at the very end gives an empty last piece, so "a" and a break become "a" and "".
    while (pieces.size() < static_cast<size_t>(kLineCount)) {
        const size_t end = joined.find('\n', start);
        // With no further break, npos is passed as the length and takes the rest of the text.
        pieces.push_back(joined.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return pieces;
}

void TalkWindow::setWords(const std::string& text) {
    // Blanked first, so a line of two pieces does not leave the third and fourth of the one before
    // it.
    for (auto& line : lines)
        if (line)
            line->setString("");
    if (text.empty())
        return;
    const std::vector<std::string> pieces = splitLines(text);
    for (size_t i = 0; i < pieces.size() && i < lines.size(); ++i)
        if (lines[i])
            lines[i]->setString(pieces[i]);
}

void TalkWindow::setWindowType(int type) {
    if (type != kGuide && type != kTalk && type != kGuideFinal)
        return;
    if (!windowTouch)
        return;
    const std::pair<int, const char*> looks[] = {{kGuide, "window_talk_guide"},
                                                 {kTalk, "window_talk"},
                                                 {kGuideFinal, "window_talk_guide_final"}};
    for (const auto& [look, name] : looks)
        if (engine::Node* n = windowTouch->findNode(std::string("//") + name))
            n->setVisible(look == type);
    // canShowSkipBtn is read only here, so a change to it shows at the next setWindowType.
    if (btnSkip)
        btnSkip->setVisible(type == kTalk && canShowSkipBtn);
    const engine::Color3B color = type == kTalk ? kTalkColor : kGuideColor;
    for (auto& line : lines)
        if (line)
            line->setTextColor(engine::Color4B(color.r, color.g, color.b, 255));
    if (tapIndicator)
        tapIndicator->setColor(color);
}

void TalkWindow::playWindowIn(Callback callback) {
    if (!csb) {
        if (callback)
            callback();
        return;
    }
    // Stops the marker loop or a slide still running before the new animation starts.
    csb->stopAllActions();
    engine::RefPtr<TalkWindow> keep(this);
    CsbUtil::play(csb, kCsb, "window_in", false, [this, callback] {
        engine::RefPtr<TalkWindow> self(this);
        // Started before the callback, because it stops the layout's actions and would cut off an
        // animation begun there.
        playTextNext();
        if (callback)
            callback();
    });
    setVisible(true);
    if (touchArea)
        touchArea->setTouchEnabled(true);
}

void TalkWindow::playWindowOut(Callback callback) {
    if (!csb) {
        if (callback)
            callback();
        return;
    }
    csb->stopAllActions();
    CsbUtil::play(csb, kCsb, "window_out", false, [this, callback] {
        engine::RefPtr<TalkWindow> self(this);
        if (callback)
            callback();
    });
}

void TalkWindow::playNoWindow() {
    if (!csb)
        return;
    csb->stopAllActions();
    CsbUtil::play(csb, kCsb, "nowindow", true);
}

void TalkWindow::playTextNext() {
    if (!csb)
        return;
    csb->stopAllActions();
    CsbUtil::play(csb, kCsb, "text_next", true);
}

void TalkWindow::setTouchAreaSize(const engine::Size& size) {
    if (touchArea)
        touchArea->setContentSize(size);
}

void TalkWindow::setSkipButtonEnable(bool enable) {
    // Looks the button up among the registered ones, so it has an effect only after registerBtn
    // has found the node.
    engine::ui::Button* button = getButton(kSkip);
    if (!button)
        return;
    button->setEnabled(enable);
    button->setColor(enable ? engine::Color3B::WHITE : kSkipDimmed);
}

void TalkWindow::setBtnSkipEnabled(bool enable) {
    if (btnSkip)
        btnSkip->setTouchEnabled(enable);
}

void TalkWindow::registerBtn() {
    // Dropping the old entries first lets this be called again without registering the button
    // twice.
    clearButtons();
    initBtn();
    if (!csb)
        return;
    addBtnDefaultInfo(kSkip, csb, "//btnskip");
    registerBtnFuncEnded(kSkip, [this](engine::Ref*, ButtonVane::TouchType) { pushSkip(); });
}

void TalkWindow::pushSkip() {
    if (!skipCallback)
        return;
    Callback callback = skipCallback; // the callback may replace itself
    callback();
}

void TalkWindow::onTouchWindow(engine::Ref*, engine::ui::Widget::kTouchEventType type) {
    // Only the start of a touch counts, so one touch gives at most one tap. A refused tap makes no
    // sound either.
    if (type != engine::ui::Widget::kTouchEventType::kBegan || !tapCallback || !touchEnable)
        return;
    if (soundManager)
        soundManager->playSE(kTapSound);
    engine::RefPtr<TalkWindow> keep(this);
    Callback callback = tapCallback; // the engine sets the next line's callback from here
    callback();
}
