#include "NativeExt/NotificationNativeBridge.h"

#include "NativeExt/AppActivity.h"

namespace NativeExt {

void NotificationNativeBridge::initNotification() {
    AppActivity::callVoid("onInitNotification", "()V");
}

void NotificationNativeBridge::registerNotificationOnce(float seconds, const std::string& text,
                                                        int id) {
    AppActivity::callVoid("onRegisterNotificationOnce", "(FLjava/lang/String;I)V", seconds, text,
                          id);
}

void NotificationNativeBridge::cancelAll() {
    AppActivity::callVoid("onCancelAll", "(I)V", kAllNotificationBits);
}

} // namespace NativeExt
