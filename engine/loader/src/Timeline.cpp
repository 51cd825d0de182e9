/*
 * Plays a layout file's animations on a tree of nodes. startWithTarget binds tracks to nodes by
 * name, step advances a fractional frame position and calls the callbacks, and apply writes the
 * values for that position to the bound nodes. The parsed data is shared and read-only; position,
 * range and bindings belong to one Timeline. A callback may jump to another frame in the middle of
 * a step, so _generation is raised at each jump and step gives up when it sees a change.
 */
#include "engine/Timeline.h"

#include "engine/ImageView.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace engine {
namespace {

// Frame positions are sums of fractions, so 29.9999999 has to count as frame 30.
constexpr double kEpsilon = 1e-6;

// Tried in order until one returns true, meaning it knew the node's type; false passes the node on
// to the next.
std::vector<Timeline::ImageSetter>& imageSetters() {
    static std::vector<Timeline::ImageSetter> setters{
        [](Node* node, const std::string& image) {
            auto* sprite = dynamic_cast<Sprite*>(node);
            if (!sprite)
                return false;
            sprite->setImage(image);
            return true;
        },
        [](Node* node, const std::string& image) {
            auto* view = dynamic_cast<ui::ImageView*>(node);
            if (!view)
                return false;
            // A sprite-frame name if there is such a frame, else a picture file.
            view->loadTexture(image, SpriteFrameCache::getInstance()->hasSpriteFrame(image)
                                         ? ui::Widget::kTextureResType::kPlist
                                         : ui::Widget::kTextureResType::kLocal);
            return true;
        },
    };
    return setters;
}

// Maps progress 0..1 between two keys: at 0.5, kIn gives 0.25 and kOut gives 0.75. kStep gives 0,
// so the earlier value holds until the next key.
float eased(Timeline::kEase ease, float t) {
    switch (ease) {
    case Timeline::kEase::kLinear:
        return t;
    case Timeline::kEase::kIn:
        return t * t;
    case Timeline::kEase::kOut:
        return 1 - (1 - t) * (1 - t);
    case Timeline::kEase::kInOut:
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Timeline::kEase::kStep:
        return 0;
    }
    return t;
}

uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::max(0.0f, std::min(255.0f, v))));
}

} // namespace

Timeline* Timeline::create(std::shared_ptr<const Data> data) {
    return createAutoreleased<Timeline>(std::move(data));
}

bool Timeline::init(std::shared_ptr<const Data> data) {
    if (!data)
        return false;
    _data = std::move(data);
    setTag(_data->rootTag);
    // The range is the whole timeline until a play call sets another, so resume after
    // gotoFrameAndPause has an end to run to.
    _start = 0;
    _end = _data->duration;
    return true;
}

// ---------------------------------------------------------------- playing

void Timeline::startPlay(int start, int end, bool loop) {
    const int last = getDuration();
    // With a duration of 60, a start of 70 and an end of 20 both become 60; the end is never
    // before the start.
    start = std::max(0, std::min(start, last));
    end = std::max(start, std::min(end, last));
    ++_generation;
    _start = start;
    _end = end;
    _loop = loop;
    _frame = start;
    _playing = true;
    // Without a target apply does nothing, and _placed then makes startWithTarget apply the frame
    // later.
    _placed = true;
    apply();
}

// The first animation of that name is used. An unknown name is logged and leaves the current
// playback as it is.
void Timeline::play(const std::string& animationName, bool loop) {
    if (_data)
        for (const auto& a : _data->animations)
            if (a.name == animationName) {
                startPlay(a.startIndex, a.endIndex, loop);
                return;
            }
    log("timeline %s: no animation named \"%s\"", _data ? _data->file.c_str() : "",
        animationName.c_str());
}

void Timeline::gotoFrameAndPlay(int startIndex) {
    gotoFrameAndPlay(startIndex, true);
}

void Timeline::gotoFrameAndPlay(int startIndex, bool loop) {
    startPlay(startIndex, getDuration(), loop);
}

void Timeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    startPlay(startIndex, endIndex, loop);
}

// Leaves the range and loop setting alone, so a later resume plays on towards the earlier end.
void Timeline::gotoFrameAndPause(int frameIndex) {
    ++_generation;
    _frame = std::max(0, std::min(frameIndex, getDuration()));
    _playing = false;
    _placed = true;
    apply();
}

void Timeline::pause() {
    _playing = false;
}

// Does nothing before a frame has been set, or once a range that doesn't loop has reached its end.
void Timeline::resume() {
    if (_placed && _frame < _end - kEpsilon)
        _playing = true;
    else if (_placed && _loop)
        _playing = true;
}

void Timeline::setLastFrameCallFunc(std::function<void()> callback) {
    _lastFrameCallback = std::move(callback);
}

void Timeline::clearLastFrameCallFunc() {
    _lastFrameCallback = nullptr;
}

void Timeline::setFrameEventCallFunc(std::function<void(int)> callback) {
    _frameEventCallback = std::move(callback);
}

void Timeline::clearFrameEventCallFunc() {
    _frameEventCallback = nullptr;
}

// Negative speeds become 0, which holds the frame still without ending playback.
void Timeline::setTimeSpeed(float speed) {
    _speed = speed > 0 ? speed : 0;
}

int Timeline::getCurrentFrame() const {
    return static_cast<int>(std::floor(_frame + kEpsilon));
}

bool Timeline::IsAnimationInfoExists(const std::string& animationName) const {
    if (_data)
        for (const auto& a : _data->animations)
            if (a.name == animationName)
                return true;
    return false;
}

Timeline::AnimationInfo Timeline::getAnimationInfo(const std::string& animationName) const {
    if (_data)
        for (const auto& a : _data->animations)
            if (a.name == animationName)
                return a;
    return AnimationInfo();
}

const std::vector<Timeline::AnimationInfo>& Timeline::getAnimationInfos() const {
    static const std::vector<AnimationInfo> none;
    return _data ? _data->animations : none;
}

// Reports the whole frames after from, up to and including to: going from 2.5 to 4.2 calls 3 and
// 4. The frame where playback starts is therefore not reported.
void Timeline::reachFrames(double from, double to) {
    if (!_frameEventCallback)
        return;
    const unsigned generation = _generation;
    for (int k = static_cast<int>(std::floor(from + kEpsilon)) + 1;
         k <= static_cast<int>(std::floor(to + kEpsilon)); ++k) {
        // Called through a copy, since the callback may replace or clear the member while it runs.
        auto callback = _frameEventCallback;
        callback(k);
        if (generation != _generation || !_frameEventCallback)
            return;
    }
}

void Timeline::step(float dt) {
    if (!_playing || !_data || !_target)
        return;
    RefPtr<Timeline> keep(this); // a callback may stop this timeline or remove its node
    const unsigned generation = _generation;
    // At 60 fps and speed 1, a dt of 0.05 moves 3 frames. When looping over 0..60 from frame 58,
    // next is 61: frames 59 and 60 are reported, 1 is left over, and the second pass reports frame
    // 1 and ends there.
    double next = _frame + static_cast<double>(dt) * _data->fps * _speed;
    // Each pass handles one arrival at the end frame; a long frame may loop a few times.
    for (int turns = 0; turns < 64; ++turns) {
        if (next < _end - kEpsilon) {
            reachFrames(_frame, next);
            if (generation != _generation)
                return;
            _frame = next;
            apply();
            return;
        }
        reachFrames(_frame, _end);
        if (generation != _generation)
            return;
        const double over = std::max(0.0, next - _end);
        _frame = _end;
        apply();
        // Cleared before the callback, so an animation started by the callback is not stopped
        // afterwards.
        if (!_loop)
            _playing = false;
        if (_lastFrameCallback) {
            auto callback = _lastFrameCallback;
            callback();
        }
        if (generation != _generation || !_loop || !_playing || !_target)
            return;
        const int span = _end - _start;
        _frame = _start;
        // A one-frame loop would never use up the leftover, so it ends here.
        if (span <= 0) {
            apply();
            return;
        }
        next = _start + over;
    }
}

// ---------------------------------------------------------------- nodes

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // A tag still at its default follows the target's actual tag; a different one set by the
    // caller stays.
    if (target && getTag() == _data->rootTag)
        setTag(target->getTag());
    bind();
    if (_placed)
        apply();
}

void Timeline::stop() {
    unbind();
    Action::stop();
}

void Timeline::bind() {
    // Releases nodes held from an earlier bind before new ones are retained.
    unbind();
    if (!_target || !_data)
        return;
    for (const Track& track : _data->tracks) {
        Node* node = nullptr;
        // An empty name or the root's own name means the root, even if a child has the same name.
        if (track.node.empty() || track.node == _target->getName())
            node = _target;
        else
            node = _target->findNode("//" + track.node);
        if (!node) {
            log("timeline %s: no node named \"%s\" for a track", _data->file.c_str(),
                track.node.c_str());
            continue;
        }
        // Children are held so a track never points at a dead node; the root is not (it
        // holds this timeline through its actions, and dies only after stopping it).
        const bool held = node != _target;
        if (held)
            node->retain();
        // The track pointer refers into _data, which this timeline keeps alive. -2 matches no key
        // index, so the first apply sets the image.
        _bindings.push_back({&track, node, held, -2});
    }
}

void Timeline::unbind() {
    std::vector<Binding> bindings;
    // Emptied first, so code that runs during a release finds no bindings left.
    bindings.swap(_bindings);
    for (auto& b : bindings)
        if (b.held)
            b.node->release();
}

void Timeline::apply() {
    if (!_target)
        return;
    const double f = _frame;
    for (auto& b : _bindings) {
        const auto& keys = b.track->keys;
        if (keys.empty())
            continue;
        // The last key at or before the frame (the first when the frame comes before it).
        auto after = std::upper_bound(keys.begin(), keys.end(), f + kEpsilon,
                                      [](double v, const Key& k) { return v < k.frame; });
        const size_t i = after == keys.begin() ? 0 : static_cast<size_t>(after - keys.begin()) - 1;
        const Key& k0 = keys[i];
        // There is no second key at or before k0's frame or past the last key, and k0's value then
        // holds. With values 0 at frame 0 and 100 at frame 10, frame 5 gives 50, or 25 with kIn.
        const Key* k1 = i + 1 < keys.size() && f > k0.frame ? &keys[i + 1] : nullptr;
        float t = 0;
        if (k1 && k1->frame > k0.frame)
            t = eased(k0.ease, static_cast<float>((f - k0.frame) / (k1->frame - k0.frame)));
        auto mix = [&](int c) {
            return k1 ? k0.value[c] + (k1->value[c] - k0.value[c]) * t : k0.value[c];
        };

        Node* n = b.node;
        switch (b.track->property) {
        case kProperty::kPosition:
            n->setPosition(Vec2(mix(0), mix(1)));
            break;
        case kProperty::kScale:
            n->setScale(mix(0), mix(1));
            break;
        case kProperty::kRotation:
            n->setRotation(mix(0));
            break;
        case kProperty::kOpacity:
            n->setOpacity(toByte(mix(0)));
            break;
        case kProperty::kColor:
            n->setColor(Color3B(toByte(mix(0)), toByte(mix(1)), toByte(mix(2))));
            break;
        case kProperty::kVisible:
            n->setVisible(k0.flag);
            break;
        case kProperty::kImage:
            // Acts only when the key changes, so neither setting the image nor a failure message
            // repeats on each frame.
            if (b.lastDiscreteKey != static_cast<int>(i)) {
                b.lastDiscreteKey = static_cast<int>(i);
                bool done = false;
                for (const auto& setter : imageSetters())
                    if (setter(n, k0.image)) {
                        done = true;
                        break;
                    }
                if (!done)
                    log("timeline %s: node \"%s\" cannot show an image", _data->file.c_str(),
                        n->getName().c_str());
            }
            break;
        }
    }
}

} // namespace engine
