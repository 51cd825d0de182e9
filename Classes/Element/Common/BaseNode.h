#pragma once
// Every scene's base node: the screen scaled to a width of 960 design points. The layout
// numbers of the screens are in this space.
#include <engine/Node.h>

class BaseNode : public engine::Node {
public:
    static BaseNode* create();
    bool init() override;

    /// (0, 0, 960, window height / (window width / 960)).
    virtual engine::Rect getRect() const { return rect; }
    engine::Vec2 getPosTopLeft() const { return {rect.getMinX(), rect.getMaxY()}; }
    engine::Vec2 getPosTopRight() const { return {rect.getMaxX(), rect.getMaxY()}; }
    engine::Vec2 getPosMid() const { return {rect.getMidX(), rect.getMidY()}; }
    engine::Vec2 getPosBottomMid() const { return {rect.getMidX(), rect.getMinY()}; }

    static constexpr float kDesignWidth = 960;

private:
    engine::Rect rect;
};
