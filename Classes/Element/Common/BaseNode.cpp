/*
 * Computes the design-space rectangle that screens lay themselves out in, from the real window
 * size.
 */
#include "Element/Common/BaseNode.h"

#include <engine/Director.h>
#include <engine/GLView.h>

BaseNode* BaseNode::create() {
    return engine::createAutoreleased<BaseNode>();
}

bool BaseNode::init() {
    if (!engine::Node::init())
        return false;
    engine::Director* director = engine::Director::getInstance();
    engine::Size window = director->getOpenGLView() ? director->getOpenGLView()->getFrameSize()
                                                    : director->getWinSize();
    // A 480 x 800 window has a scale of 0.5, which gives a height of 1600; a zero width gives 0
    // instead of a division by zero.
    const float height = window.width > 0 ? window.height / (window.width / kDesignWidth) : 0;
    rect = engine::Rect(0, 0, kDesignWidth, height);
    setContentSize(rect.size);
    setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    setPosition(engine::Vec2::ZERO);
    return true;
}
