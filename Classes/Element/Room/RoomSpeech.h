#pragma once
// The speech balloon over the dust box: a word for two seconds, then gone. The dust box
// shows its tap words in the same balloon.
#include <functional>
#include <string>

#include <engine/Node.h>

#include "Element/Button/ButtonVaneAdapter.h"

namespace engine {
class Label;
class Sequence;
} // namespace engine

class RoomSpeech final : public engine::Node, public ButtonVaneAdapter<int> {
public:
    static constexpr const char* kCsb = "csb/zuno_UI/res/room_speech.csb";
    enum kBtnTag { kRanking = 0 };
    /// Tag of the showing sequence on the layout node.
    static constexpr int kActionTag = 100;
    static constexpr float kShowSeconds = 2.0f;

    static RoomSpeech* create();
    bool init() override;

    /// The balloon's label (the room sets the "text" of "baloon_room_speech").
    virtual engine::Label* getSpeechTextNode() const { return speechTextNode; }
    virtual void setSpeechTextNode(engine::Label* label) { speechTextNode = label; }

    /// Shows the text for two seconds; a word still up is replaced and its time restarts.
    void showWord(const std::string& text);
    /// A random care line of the chara and stage (a log line when there is none).
    void showCareWord();
    void pushRanking();
    void setRankingCallback(std::function<void()> callback) { rankingCB = std::move(callback); }

    engine::Node* getCsb() const { return csb; }

    /// The balloon's showing, to run on a node: the balloon layout scales in and shows,
    /// two seconds pass, it goes out, then `afterOut` runs. A null balloon shows nothing
    /// but the time still passes. The balloon must outlive the node the sequence runs on
    /// (both live in the same room).
    static engine::Sequence* createShowSequence(engine::Node* balloon,
                                                std::function<void()> afterOut = nullptr);

private:
    engine::Node* csb = nullptr; // child
    engine::Label* speechTextNode = nullptr;
    std::function<void()> rankingCB;
};
