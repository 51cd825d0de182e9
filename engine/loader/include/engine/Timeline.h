#pragma once
// The animations of a layout file, played on the layout's node tree like a media player:
// run it on the layout's root with runAction (it takes the root's tag, so
// root->getActionByTag(root->getTag()) finds it again, even when the game gave the root
// another tag than the file's; a tag set by hand is kept), then play a named animation
// once or looped, or go to a frame and play or pause. It never finishes on its own; it
// stays on the node until stopped.
//
// Time runs in the file's frames: at `fps` frames per second, times the time speed. When
// the playhead reaches the end frame of what is playing the last-frame callback fires,
// once per play, and at every turn of a loop.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Types.h"

namespace engine {

class Timeline final : public Action {
public:
    struct AnimationInfo {
        std::string name;
        int startIndex = 0;
        int endIndex = 0;
    };

    enum class kProperty { kPosition, kScale, kRotation, kOpacity, kColor, kVisible, kImage };
    enum class kEase { kLinear, kIn, kOut, kInOut, kStep };

    struct Key {
        int frame = 0;
        float value[3] = {0, 0, 0}; // x/y, a number, or r/g/b
        bool flag = false;          // visible
        std::string image;          // image
        kEase ease = kEase::kLinear;
    };
    struct Track {
        std::string node; // "" is the root
        kProperty property = kProperty::kPosition;
        std::vector<Key> keys; // by frame
    };
    /// What a layout file's timeline holds; shared by every Timeline made from the file.
    struct Data {
        std::string file;
        int rootTag = -1; // the tag of the layout's root in the file
        float fps = 60;
        int duration = 0;
        std::vector<AnimationInfo> animations;
        std::vector<Track> tracks;
    };

    /// Sets a picture on a node for "image" keys; returns false when the node is not its
    /// kind (sprites and image views have one each).
    using ImageSetter = std::function<bool(Node* node, const std::string& image)>;

    static Timeline* create(std::shared_ptr<const Data> data);
    bool init(std::shared_ptr<const Data> data);

    /// Plays a named animation from its first frame; logs and does nothing when the
    /// layout has no such animation.
    void play(const std::string& animationName, bool loop);
    /// Plays from `startIndex` to the last frame of the timeline, looping.
    void gotoFrameAndPlay(int startIndex);
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    /// Shows a frame and stops there.
    void gotoFrameAndPause(int frameIndex);
    void pause();
    /// Continues a paused play towards its end frame.
    void resume();
    bool isPlaying() const { return _playing; }
    bool isLooping() const { return _loop; }

    void setLastFrameCallFunc(std::function<void()> callback);
    void clearLastFrameCallFunc();
    /// Called with the number of every whole frame the playhead reaches while playing.
    void setFrameEventCallFunc(std::function<void(int frame)> callback);
    void clearFrameEventCallFunc();

    /// 1 is the file's speed; 0.5 takes twice as long.
    void setTimeSpeed(float speed);
    float getTimeSpeed() const { return _speed; }

    int getCurrentFrame() const;
    int getStartFrame() const { return _start; }
    int getEndFrame() const { return _end; }
    /// The timeline's last frame.
    int getDuration() const { return _data ? _data->duration : 0; }
    float getFps() const { return _data ? _data->fps : 60; }

    bool IsAnimationInfoExists(const std::string& animationName) const;
    /// The animation's frames; an empty info (0, 0) when there is none.
    AnimationInfo getAnimationInfo(const std::string& animationName) const;
    const std::vector<AnimationInfo>& getAnimationInfos() const;

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

    Timeline() = default;

private:
    struct Binding {
        const Track* track;
        Node* node;
        bool held; // retained (every node but the target)
        int lastDiscreteKey = -2;
    };
    void bind();
    void unbind();
    void apply();
    void startPlay(int start, int end, bool loop);
    void reachFrames(double from, double to);

    std::shared_ptr<const Data> _data;
    std::vector<Binding> _bindings;
    double _frame = 0;
    int _start = 0, _end = 0;
    bool _loop = false;
    bool _playing = false;
    bool _placed = false; // a play or goto has set the playhead
    float _speed = 1;
    unsigned _generation = 0; // counts plays and gotos, to notice them from callbacks
    std::function<void()> _lastFrameCallback;
    std::function<void(int)> _frameEventCallback;
};

} // namespace engine
