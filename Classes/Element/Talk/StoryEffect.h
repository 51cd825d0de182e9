#pragma once
// The transformation of a story: the current chara shines and vanishes into the light
// (kStart), and the next chara appears from it (kEnd). Each keeps looping its last look
// until the next; the callback runs once, when the first part of the animation has ended.
#include <functional>

#include <engine/Node.h>

#include "Element/Button/ButtonVaneAdapter.h"

class StoryEffect : public engine::Node, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/lvup.csb";
    static constexpr const char* kCsbLight = "csb/zuno_UI/res/lvup_light.csb";
    enum kAnimation { kStart = 1, kEnd = 2 };
    using Callback = std::function<void()>;

    static StoryEffect* create();
    bool init() override;

    /// kStart: "lvup_start", then "lvup_loop" looped; kEnd: "lvup_end", then
    /// "lvup_end_loop" looped. Other kinds play nothing.
    void playAnimation(int kind, Callback callback);
    /// The light behind the chara turns, looped ("light_effect").
    void playAnimLightLoop();

    bool isDone() const { return done; }
    engine::Node* getCsb() const { return csb; }

private:
    engine::Node* csb = nullptr; // child
    bool done = true;
};
