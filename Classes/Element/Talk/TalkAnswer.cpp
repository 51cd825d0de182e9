/*
 * Builds the answer buttons for one row of a talk and runs the choice between them. init picks a
 * layout by the number of answers and fills it; show slides it in and registers the handlers at
 * the end; a tap goes through pushAnswer, which starts the hide animation and reports the tag.
 * buttons and enabled grow together, so one index means the same answer in both. show clears
 * answered and the first tap sets it.
 */
#include "Element/Talk/TalkAnswer.h"

#include "Element/Common/CsbUtil.h"

#include <engine/Button.h>
#include <engine/FadeOut.h>
#include <engine/Label.h>
#include <engine/Log.h>

namespace {

// A choice of "0" counts as none, like an empty one: "Yes", "No", "0" makes two answers.
bool isAnswer(const std::string& choice) {
    return !choice.empty() && choice != "0";
}

} // namespace

TalkAnswer* TalkAnswer::create(const TalkDetailDTO& row) {
    return engine::createAutoreleased<TalkAnswer>(row);
}

TalkAnswer::~TalkAnswer() = default;

bool TalkAnswer::init(const TalkDetailDTO& row) {
    if (!engine::Node::init())
        return false;
    initUI(row);
    return true;
}

void TalkAnswer::initUI(const TalkDetailDTO& row) {
    // text points into row, so the list is used only within this call.
    struct Answer {
        const std::string* text;
        bool selected;
    };
    std::vector<Answer> answers;
    for (const Answer& a :
         {Answer{&row.choice_a, row.isSelect_a}, Answer{&row.choice_b, row.isSelect_b},
          Answer{&row.choice_c, row.isSelect_c}})
        if (isAnswer(*a.text))
            answers.push_back(a);
    answerCount = static_cast<int>(answers.size());
    // Without any answer the method returns before a layout is loaded, and buttons stays empty.
    if (answerCount == 3) {
        csbName = kCsbThree;
    } else if (answerCount == 2) {
        csbName = kCsbTwo;
    } else {
        ENGINE_ASSERT_LINE();
        // A single answer still needs a way on: it is shown alone on the two-answer layout.
        if (answerCount != 1)
            return;
        csbName = kCsbTwo;
    }
    csb = CsbUtil::load(csbName);
    if (!csb)
        return;
    setContentSize(csb->getContentSize());
    addChild(csb);
    csb->setVisible(false);

    // In a story every answer can be tapped and the selected ones only change colour; in a kOther
    // scene only the selected ones can be tapped.
    const bool story = row.scene == TalkDetailDTO::kTalkScene::kStory;
    const bool byEarlierChoice = row.scene == TalkDetailDTO::kTalkScene::kOther;
    const int layoutButtons = csbName == kCsbThree ? 3 : 2;
    for (int i = 1; i <= layoutButtons; ++i) {
        auto* button = dynamic_cast<engine::ui::Button*>(
            csb->findNode(engine::stringFormat("//btn_answer_0%d", i)));
        // A single answer on the two-button layout: i = 2 is past the count of 1, so the second
        // button is hidden.
        if (i > answerCount) {
            if (button)
                button->setVisible(false);
            continue;
        }
        const Answer& answer = answers[static_cast<size_t>(i - 1)];
        if (!button) {
            engine::logError("%s: no button \"btn_answer_0%d\"", csbName.c_str(), i);
        } else if (auto* label = dynamic_cast<engine::Label*>(
                       button->findNode(engine::stringFormat("//Text_0%d", i)))) {
            label->setString(*answer.text);
            if (story && answer.selected)
                label->setTextColor(
                    engine::Color4B(kSelectedColor.r, kSelectedColor.g, kSelectedColor.b, 255));
        }
        // In a kOther scene with only isSelect_b set, three answers give false, true, false; in
        // other scenes all are true.
        const bool on = !byEarlierChoice || answer.selected;
        if (button && !on) {
            // Greyed and untouchable: it is never registered either.
            button->setEnabled(false);
            button->setBright(false);
        }
        // A button missing from the layout is stored as null to keep the indexes in step, which is
        // why show and hide test each pointer.
        buttons.emplace_back(button);
        enabled.push_back(on);
    }
}

engine::ui::Button* TalkAnswer::getAnswerButton(int i) const {
    return i >= 0 && i < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(i)].get()
                                                          : nullptr;
}

// An index out of range counts as not enabled.
bool TalkAnswer::isAnswerEnabled(int i) const {
    return i >= 0 && i < static_cast<int>(enabled.size()) && enabled[static_cast<size_t>(i)];
}

void TalkAnswer::show(Callback callback) {
    shownCallback = std::move(callback);
    answered = false;
    for (auto& button : buttons)
        if (button)
            button->setOpacity(0);
    scheduleOnce(
        [this](float) {
            if (!csb)
                return;
            // The handlers are registered only when "answer_in" has ended, so a tap during the
            // slide reaches none of them. Old registrations are cleared first, or a second show
            // would add to them.
            CsbUtil::play(csb, csbName, "answer_in", false, [this] {
                engine::RefPtr<TalkAnswer> self(this);
                clearButtons();
                initBtn();
                static const char* const kPaths[] = {"//btn_answer_01", "//btn_answer_02",
                                                     "//btn_answer_03"};
                const Handler handlers[] = {
                    [this](engine::Ref*, ButtonVane::TouchType) { pushTop(); },
                    [this](engine::Ref*, ButtonVane::TouchType) { pushMiddle(); },
                    [this](engine::Ref*, ButtonVane::TouchType) { pushBottm(); }};
                for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
                    if (!isAnswerEnabled(i))
                        continue;
                    addBtnDefaultInfo(i, csb, kPaths[i]);
                    registerBtnFuncEnded(i, handlers[i]);
                }
                // The callback is taken out of the member before it runs, so it may call show with
                // a new one. The member is set to null by hand because a moved-from std::function
                // has no specified content.
                Callback shown = std::move(shownCallback);
                shownCallback = nullptr;
                if (shown)
                    shown();
            });
            // Made visible after the animation has been started, so the layout does not appear
            // first in its resting pose.
            csb->setVisible(true);
        },
        0, kScheduleShow);
}

void TalkAnswer::hide(Callback callback) {
    // With no layout there is no animation to wait for, so the callback runs at once and the
    // caller is not left waiting.
    if (!csb) {
        if (callback)
            callback();
        return;
    }
    CsbUtil::play(csb, csbName, "answer_out", false, [this, callback] {
        // The callback can remove this node, as the one from Choices does; the reference keeps it
        // alive until the lambda returns.
        engine::RefPtr<TalkAnswer> self(this);
        csb->setVisible(false);
        if (callback)
            callback();
    });
    for (auto& button : buttons)
        if (button)
            button->runAction(engine::FadeOut::create(kFadeOutSeconds));
}

void TalkAnswer::pushAnswer(kBtnTag tag) {
    // One answer per show: a second tap while the answers fade out is not another answer.
    if (answered)
        return;
    answered = true;
    // The answer callback may lead to this node being removed, so it is held until the method
    // returns.
    engine::RefPtr<TalkAnswer> keep(this);
    hide(nullptr);
    if (answerCallback) {
        // Runs a copy: if the callback sets a new answerCallback, the function being run is not
        // destroyed under it.
        AnswerCallback callback = answerCallback;
        callback(tag);
    }
}

// The tag passed on here becomes the choice index in Choices, and so decides the letter of the
// route.
void TalkAnswer::pushTop() {
    pushAnswer(kTop);
}

void TalkAnswer::pushMiddle() {
    pushAnswer(kMiddle);
}

void TalkAnswer::pushBottm() {
    pushAnswer(kBottom);
}
