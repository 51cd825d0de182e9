#pragma once
// Sharing to Twitter and Facebook and saving pictures to the photo library, hosted by the
// activity. The end of a share comes back through the exported cbShare.
#include <functional>
#include <mutex>
#include <string>

namespace NativeExt {

class ShareNativeBridge final {
public:
    using CallFunc = std::function<void(int code)>;

    /// Stores the handler of the next share result (replacing an earlier one unrun).
    static void setCallFunc(const CallFunc& func);
    /// Drops the stored handler unrun (tests: what it captured ends with the test).
    static void clearCallbacks();
    static void shareFacebookRun(const std::string& text, const std::string& imagePath);
    static void shareTwitterRun(const std::string& text, const std::string& imagePath);
    static void saveImageToPhotos(const std::string& path);

    /// A share result from the activity (any thread): runs the stored handler once.
    static void cbReview(int code);

private:
    static std::mutex _mutex; // guards _func only; never held while it runs
    static CallFunc _func;
};

} // namespace NativeExt

extern "C" {
/// Called by the activity when a share has ended.
void Java_jp_co_brisvane_quirma_AppActivity_cbShare(int code);
}
