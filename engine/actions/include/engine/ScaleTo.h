#pragma once
// Changes a node's scale (x and y) to a value over a duration.
#include "engine/Action.h"

namespace engine {

class ScaleTo final : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    ScaleTo() = default;

private:
    float _endX = 1, _endY = 1, _startX = 1, _startY = 1;
};

} // namespace engine
