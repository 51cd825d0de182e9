/*
 * Forwards shares and picture saving to the host activity and runs a stored handler when a share
 * result arrives. The handler serves one result: unless it is set again, the next result is
 * dropped.
 */
#include "NativeExt/ShareNativeBridge.h"

#include "NativeExt/AppActivity.h"

#include <utility>

namespace NativeExt {

std::mutex ShareNativeBridge::_mutex;
ShareNativeBridge::CallFunc ShareNativeBridge::_func;

void ShareNativeBridge::setCallFunc(const CallFunc& func) {
    std::lock_guard<std::mutex> lock(_mutex);
    _func = func;
}

void ShareNativeBridge::clearCallbacks() {
    // Outlives the lock below, so what the handler captured is destroyed with the mutex free.
    CallFunc dropped;
    std::lock_guard<std::mutex> lock(_mutex);
    dropped.swap(_func);
}

void ShareNativeBridge::shareFacebookRun(const std::string& text, const std::string& imagePath) {
    AppActivity::callVoid(ActivityMethods::kOnShareFacebook, text, imagePath);
}

void ShareNativeBridge::shareTwitterRun(const std::string& text, const std::string& imagePath) {
    AppActivity::callVoid(ActivityMethods::kOnShareTwitter, text, imagePath);
}

void ShareNativeBridge::saveImageToPhotos(const std::string& path) {
    AppActivity::callVoid(ActivityMethods::kOnSaveImageToPhotos, path);
}

void ShareNativeBridge::cbReview(int code) {
    CallFunc func;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        func = std::move(_func);
        // After the move the content of _func is unspecified; clearing it makes a repeated result
        // do nothing.
        _func = nullptr;
    }
    if (func)
        func(code);
}

} // namespace NativeExt

extern "C" void Java_jp_co_brisvane_quirma_AppActivity_cbShare(int code) {
    NativeExt::ShareNativeBridge::cbReview(code);
}
