#pragma once
// A listener lying in the room: a small figure from a layout file that the player swipes
// upward to throw it into the dust box. It plays its own show, idle, press, release and
// jump animations, throws itself along a hop toward the dust box, and hands back to the
// room through the landed callback and then the end callback.
#include <functional>
#include <string>

#include "DataModel/DAO/ItemEntity.h"
#include "Element/Room/GameObject.h"

#include <engine/Widget.h>

class AbstractThrowAction;
class IconArrow;
class SoundManager;

class Item final : public GameObject {
public:
    /// The timelines every listener layout plays, and the sheet whose frames they show.
    static constexpr const char* kPeopleCsb = "people.csb";
    static constexpr const char* kPeopleSheet = "csb/zuno_UI/res/images/people_sprite.plist";
    static constexpr const char* kListenerFolder = "csb/material/listener/";
    /// The swipe starts once the finger has gone up this far (squared), about 31.6 points.
    static constexpr double kSwipeDistanceSquared = 1000;
    /// Tag of the throw on the layout node (apart from the timeline's tag).
    static constexpr int kThrowActionTag = 200;

    using TouchType = engine::ui::Widget::kTouchEventType;
    /// (item row, the item's tag, its rId value, it started in the left half of the screen)
    using LandedCallback =
        std::function<void(const ItemEntity& item, int tag, int rId, bool startedLeft)>;
    /// Asked before a swipe is accepted; clearing `allowed` refuses it.
    using SwipeCheck = std::function<void(Item* item, bool& allowed)>;
    using EndCallback = std::function<void(int tag)>;

    /// The item of a row, named `name`, lying at `position` in the base node; null (with
    /// a log line) when its layout or the layout's "body_0", "body_1" or "collision"
    /// child is missing.
    static Item* create(const ItemEntity& row, const std::string& name,
                        const engine::Vec2& position, const engine::Vec2& dustBoxPosition,
                        engine::Node* baseNode, int rId);

    virtual float getSpeedRatio() const { return speedRatio; }
    virtual void setSpeedRatio(float ratio) { speedRatio = ratio; }
    virtual IconArrow* getIconArrow() const { return iconArrow; }
    virtual void setIconArrow(IconArrow* arrow) { iconArrow = arrow; }
    virtual engine::ui::Widget* getTouchArea() const { return touchArea; }
    virtual void setTouchArea(engine::ui::Widget* area) { touchArea = area; }

    void setLandedCallback(LandedCallback callback) { landedCB = std::move(callback); }
    void setSwipeCheck(SwipeCheck check) { swipeCheck = std::move(check); }
    void setEndCallback(EndCallback callback) { endCB = std::move(callback); }

    /// Pops in, then bobs.
    void playShowAction();
    /// Throws the item with a duration of the speed ratio give or take up to 20 %.
    void removeItem(const engine::Vec2& swipe);
    /// Throws the item along `throwAction` over `duration`, then lands it.
    void removeAction(AbstractThrowAction* throwAction, float duration, const engine::Vec2& swipe);
    /// The tutorial's pointing arrow over the item (swipe gesture).
    void showSwipeIcon();
    void hideSwipeIcon();
    /// The touch phases of the collision widget.
    void onTouchItem(engine::Ref* sender, TouchType type);

    const ItemEntity& getItemEntity() const { return item; }
    const std::string& getImage() const { return image; }
    const engine::Vec2& getStartPosition() const { return startPosition; }
    const engine::Vec2& getTargetPosition() const { return targetPosition; }
    int getRId() const { return rId; }
    /// Lay (when created) in the left half of the screen.
    bool isStartedLeft() const;

private:
    Item(const ItemEntity& row, const engine::Vec2& position, const engine::Vec2& dustBoxPosition,
         engine::Node* baseNode, int rId);
    bool initItem();
    void landed();

    ItemEntity item;
    std::string image;
    engine::Vec2 startPosition;
    engine::Vec2 targetPosition;
    engine::Node* baseNode = nullptr; // not owned: the room's base node
    int rId = 0;
    float speedRatio = 0.5f;
    IconArrow* iconArrow = nullptr;          // child of the layout node
    engine::ui::Widget* touchArea = nullptr; // child of the layout node
    LandedCallback landedCB;
    SwipeCheck swipeCheck;
    EndCallback endCB;
    engine::Vec2 touchBeganPosition;
    engine::Vec2 touchMovePosition;
    SoundManager* soundManager = nullptr;
};
