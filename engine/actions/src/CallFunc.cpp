#include "engine/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    _function = std::move(function);
    return true;
}

void CallFunc::update(float) {
    if (!_function)
        return;
    // The function may stop the action that holds this one: keep both alive for the call.
    RefPtr<CallFunc> keep(this);
    std::function<void()> f = _function;
    f();
}

} // namespace engine
