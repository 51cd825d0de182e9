#pragma once
// The chara in its dust box: the chara's idle loop and one-shot animations, a word in the
// speech balloon when tapped, and the points that pop up when an item lands. The room,
// the talk scene and the album show it from a chara's layout file.
#include <cstdint>
#include <string>

#include <engine/Node.h>
#include <engine/Widget.h>

namespace engine {
class Label;
class ParticleSystem;
class Sprite;
} // namespace engine

class RoomDustBox final : public engine::Node {
public:
    /// The animations of a chara layout, by number.
    enum kAnimation { kTap = 0, kWait = 1, kAction = 2, kAd = 3 };
    static constexpr const char* kPtCsb = "csb/zuno_UI/res/room_Pt.csb";
    /// Tag of the tap word's sequence on the layout node.
    static constexpr int kSpeechActionTag = 100;
    using TouchType = engine::ui::Widget::kTouchEventType;

    /// A dust box of a chara layout ("csb/zuno_UI/res/chara/..."), playing its idle loop;
    /// null (with a log line) when the layout cannot be loaded.
    static RoomDustBox* create(const std::string& file);
    bool init(const std::string& file);

    /// The box picture in front of the chara ("dust_box"), and its hearts ("particle").
    virtual engine::Sprite* getImage() const { return image; }
    virtual void setImage(engine::Sprite* sprite) { image = sprite; }
    virtual engine::ParticleSystem* getParticle() const { return particle; }
    virtual void setParticle(engine::ParticleSystem* p) { particle = p; }
    /// The speech balloon's layout node and its text, shared with the room's balloon.
    virtual engine::Node* getSpeechNode() const { return speechNode; }
    virtual void setSpeechNode(engine::Node* node) { speechNode = node; }
    virtual engine::Label* getSpeechTextNode() const { return speechTextNode; }
    virtual void setSpeechTextNode(engine::Label* label) { speechTextNode = label; }

    /// Plays an animation; the one-shots (tap, action, ad) go back to the idle loop, and
    /// every end undoes a mirrored landing.
    void playAnimation(int animation, bool loop);
    /// An item has landed: the catch, mirrored for an item from the left, and "+points".
    void playDustInAnimation(bool startedLeft, int64_t points);
    /// Touches of the "collision" child: a tap plays "chara_tap"; its release shows a tap
    /// word, one at a time.
    void onTouchChara(engine::Ref* sender, TouchType type);
    /// Shows or hides "collision", and with it the chara's touches.
    void setTouchEnabled(bool enabled);

    engine::Node* getCsb() const { return csb; }
    const std::string& getCsbFile() const { return csbFile; }
    /// False while a tap word is up.
    bool canSpeak() const { return canSpeakFlag; }

    static const char* animationName(int animation);

private:
    /// The random tap line of the chara and stage; false (and a log line) when there is
    /// none.
    bool pickTapWord(std::string& out);

    std::string csbFile;
    engine::Node* csb = nullptr; // child
    engine::Sprite* image = nullptr;
    engine::ParticleSystem* particle = nullptr;
    engine::Node* speechNode = nullptr;      // not owned: the room's balloon
    engine::Label* speechTextNode = nullptr; // not owned
    engine::ui::Widget* collision = nullptr; // in the layout
    bool canSpeakFlag = true;
};
