#pragma once
// The answers of a choice row: two or three buttons that slide in, report which one was
// tapped and fade out. Only enabled answers are registered, and only once the in
// animation has ended, so a disabled answer or a tap during the animation does nothing.
#include <functional>
#include <string>
#include <vector>

#include <engine/Node.h>

#include "DataModel/DAO/TalkDetailDTO.h"
#include "Element/Button/ButtonVaneAdapter.h"

namespace engine::ui {
class Button;
}

class TalkAnswer : public engine::Node, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsbTwo = "csb/zuno_UI/res/story_answer.csb";
    static constexpr const char* kCsbThree = "csb/zuno_UI/res/talk_answer.csb";
    /// The answer tapped: the top one is choice_a.
    enum kBtnTag { kTop = 0, kMiddle = 1, kBottom = 2 };
    using AnswerCallback = std::function<void(kBtnTag)>;
    using Callback = std::function<void()>;

    static TalkAnswer* create(const TalkDetailDTO& row);
    bool init(const TalkDetailDTO& row);
    ~TalkAnswer() override;

    /// Builds the buttons from the row's answers (texts other than "0" and empty).
    void initUI(const TalkDetailDTO& row);
    /// Slides the answers in on the next tick; registers the enabled ones at the end,
    /// then runs the callback once.
    void show(Callback callback);
    /// Fades the answers out; at the end hides the layout and runs the callback.
    void hide(Callback callback);
    void pushTop();
    void pushMiddle();
    void pushBottm();

    void setAnswerCallback(AnswerCallback callback) { answerCallback = std::move(callback); }

    int getAnswerCount() const { return answerCount; }
    const std::string& getCsbName() const { return csbName; }
    engine::Node* getCsb() const { return csb; }
    /// Button i (0 is the top one), or null.
    engine::ui::Button* getAnswerButton(int i) const;
    bool isAnswerEnabled(int i) const;

    static constexpr const char* kScheduleShow = "SCHEDULE_ONCE_DELAY_MOVE_BUTTON";
    static constexpr float kFadeOutSeconds = 0.33333334f;
    /// Text colour of an answer already chosen in an earlier play of a story.
    static constexpr engine::Color3B kSelectedColor{255, 218, 154};

private:
    void pushAnswer(kBtnTag tag);

    std::string csbName;
    engine::Node* csb = nullptr; // child
    int answerCount = 0;
    std::vector<engine::RefPtr<engine::ui::Button>> buttons;
    std::vector<bool> enabled;
    AnswerCallback answerCallback;
    Callback shownCallback;
    bool answered = false;
};
