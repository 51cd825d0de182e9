#pragma once
// The title card of a starting talk: the talk's title on a card, with the NEW mark and
// the rare frame when they apply, popping in over the dimmed screen to a short jingle
// (the music is turned down to half meanwhile).
#include <functional>
#include <string>

#include <engine/Node.h>

#include "Element/Button/ButtonVaneAdapter.h"

class GameData;
class SoundManager;

class TalkEffect : public engine::Node, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/talk_effect.csb";
    static constexpr const char* kJingle = "se_jingle_movie.mp3";
    static constexpr const char* kScheduleJingle = "talkEffectJingle";
    static constexpr float kJingleDelay = 0.5f;
    using Callback = std::function<void()>;

    static TalkEffect* create();
    bool init() override;

    /// Shows the card and plays "effect_in"; the callback runs at its end. The jingle
    /// starts half a second in.
    void playAnimation(Callback callback);
    void setTitle(const std::string& title);
    /// The NEW mark.
    void setNewState(bool isNew);
    /// The rare frame of the card.
    void setRareState(bool isRare);

    engine::Node* getFrameDisplay() const { return frameDisplay; }
    void setFrameDisplay(engine::Node* node) { frameDisplay = node; }
    engine::Node* getCsb() const { return csb; }

private:
    void playJingle();

    engine::Node* csb = nullptr;          // child
    engine::Node* frameDisplay = nullptr; // in csb
    GameData* gameData = nullptr;
    SoundManager* soundManager = nullptr;
};
