/*
 * Stores a function at init and runs it from update, whatever progress is passed in.
 */
#pragma once
// Calls a function once.
#include <functional>

#include "engine/Action.h"

namespace engine {

class CallFunc final : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    void update(float time) override;
    CallFunc() = default;

private:
    // May be empty; update then does nothing.
    std::function<void()> _function;
};

} // namespace engine
