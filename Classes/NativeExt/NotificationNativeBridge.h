#pragma once
// Local notifications scheduled by the activity: 1 = talks recovered, 2 = TV recovered.
#include <string>

namespace NativeExt {

class NotificationNativeBridge final {
public:
    /// Bit set of every notification id the game schedules (ids 1 and 2).
    static constexpr int kAllNotificationBits = 3;

    static void initNotification();
    /// One notice `seconds` from now with the text, under the id.
    static void registerNotificationOnce(float seconds, const std::string& text, int id);
    /// Cancels both notices (passes the bit set of ids 1 and 2).
    static void cancelAll();
};

} // namespace NativeExt
