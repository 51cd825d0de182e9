/*
 * Passes notification requests to the host activity and keeps no state.
 */
#include "NativeExt/NotificationNativeBridge.h"

#include "NativeExt/AppActivity.h"

namespace NativeExt {

void NotificationNativeBridge::initNotification() {
    AppActivity::callVoid(ActivityMethods::kOnInitNotification);
}

void NotificationNativeBridge::registerNotificationOnce(float seconds, const std::string& text,
                                                        int id) {
    AppActivity::callVoid(ActivityMethods::kOnRegisterNotificationOnce, seconds, text, id);
}

void NotificationNativeBridge::cancelAll() {
    // Scheduling takes a plain id, while this call takes bits: ids 1 and 2 combine to 1 | 2 = 3.
    AppActivity::callVoid(ActivityMethods::kOnCancelAll, kAllNotificationBits);
}

} // namespace NativeExt
