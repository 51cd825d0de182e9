#include "engine/HttpRequest.h"

namespace engine {

void HttpRequest::setResponseCallback(Callback callback) {
    Callback old;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        old.swap(_callback);
        _callback = std::move(callback);
    }
    // Whatever the old callback captured dies outside the lock.
}

HttpRequest::Callback HttpRequest::getResponseCallback() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _callback;
}

bool HttpRequest::hasResponseCallback() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return static_cast<bool>(_callback);
}

} // namespace engine
