/*
 * Forwards ad requests to the host activity and hands its result codes back to one stored
 * callback. That callback is shared between threads, so it is read and replaced under the mutex.
 */
#include "NativeExt/AdNativeBridge.h"

#include "NativeExt/AppActivity.h"

namespace NativeExt {

std::mutex AdNativeBridge::_mutex;
AdNativeBridge::AdCallBack AdNativeBridge::_adCB;

void AdNativeBridge::setAdCallBack(const AdCallBack& callback) {
    std::lock_guard<std::mutex> lock(_mutex);
    _adCB = callback;
}

void AdNativeBridge::clearCallbacks() {
    // Declared before the lock, so it is destroyed after the mutex is released and the destructors
    // of captured objects run unlocked.
    AdCallBack dropped;
    std::lock_guard<std::mutex> lock(_mutex);
    dropped.swap(_adCB);
}

void AdNativeBridge::initAdstirVideo() {}

void AdNativeBridge::registerTextPopup() {}

void AdNativeBridge::registerImobileNative() {}

void AdNativeBridge::showAdstirVideo() {
    AppActivity::callVoid(ActivityMethods::kShowAdstirVideo);
}

void AdNativeBridge::showImobileNative() {
    AppActivity::callVoid(ActivityMethods::kShowImobileNative);
}

void AdNativeBridge::hideImobileNative() {
    AppActivity::callVoid(ActivityMethods::kHideImobileNative);
}

void AdNativeBridge::cbAd(int code) {
    AdCallBack callback;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Copied, not moved, so the same callback serves later codes too. It runs after the lock
        // has ended and may call setAdCallBack or clearCallbacks without deadlocking.
        callback = _adCB;
    }
    if (callback)
        callback(code);
}

} // namespace NativeExt

extern "C" void Java_jp_co_brisvane_quirma_AppActivity_cbAd(int code) {
    NativeExt::AdNativeBridge::cbAd(code);
}
