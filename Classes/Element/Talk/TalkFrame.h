#pragma once
// The frame around a talk: gold with a "RARE TALK" ribbon for a rare talk, soft peach
// otherwise.
#include <functional>

#include <engine/Node.h>

#include "Element/Button/ButtonVaneAdapter.h"

class TalkFrame : public engine::Node, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/talk_frame.csb";
    enum kAnimation { kIn = 0, kOut = 1 };
    using Callback = std::function<void()>;

    static TalkFrame* create();
    bool init() override;

    /// Shows the frame and plays its in (kIn) or out (kOut) animation, rare or normal as
    /// set; the callback runs at the end. Other kinds play nothing.
    void playAnimation(int kind, Callback callback);

    bool getIsRare() const { return isRare; }
    void setIsRare(bool rare) { isRare = rare; }
    engine::Node* getCsb() const { return csb; }

private:
    engine::Node* csb = nullptr; // child
    bool isRare = false;
};
