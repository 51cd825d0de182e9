#pragma once
// Ads hosted by the activity: the rewarded video (adstir) and the i-mobile native ad.
// Video results come back as integer codes through the exported cbAd.
#include <functional>
#include <mutex>

namespace NativeExt {

class AdNativeBridge final {
public:
    using AdCallBack = std::function<void(int code)>;

    /// Stores the receiver of every ad result code; kept for the process.
    static void setAdCallBack(const AdCallBack& callback);
    /// Drops the stored callback (tests: what it captured ends with the test).
    static void clearCallbacks();
    /// The video SDK initialises itself inside the activity: nothing to do here.
    static void initAdstirVideo();
    /// Handled by the activity on its own: nothing to do here.
    static void registerTextPopup();
    static void registerImobileNative();

    static void showAdstirVideo();
    static void showImobileNative();
    static void hideImobileNative();

    /// A result code from the activity (any thread): runs the stored callback on that thread.
    static void cbAd(int code);

private:
    static std::mutex _mutex; // guards _adCB only; never held while it runs
    static AdCallBack _adCB;
};

} // namespace NativeExt

extern "C" {
/// Called by the activity with an ad result code (100-106, 200).
void Java_jp_co_brisvane_quirma_AppActivity_cbAd(int code);
}
