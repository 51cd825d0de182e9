#pragma once
// Common services of the activity: message dialog, browser, the native text field,
// analytics events, the app version and the installed-app query.
#include <functional>
#include <string>

namespace NativeExt {

class CommonNativeBridge final {
public:
    static void launchBrowser(const std::string& url);

    static void initTextField(float x, float y, float width, float height, const std::string& text);
    static void setTextFieldVisible(bool visible);
    static void setTextFieldString(const std::string& text);
    /// The field's text; empty when the activity has no such method.
    static std::string getTextFieldString();
    static void deleteKeyboard();

    /// True when the package is installed; false when the activity has no such method.
    static bool isInstalledApp(const std::string& packageName);
    /// Sends category, action and label; the value is not passed on.
    static void sendEvent(const std::string& category, const std::string& action,
                          const std::string& label, int value);
    /// Shows the text in a dialog. No answer comes back, so the completion never runs.
    static void showMsgBox(const std::string& text, const std::function<void()>& completion);
    /// The app's version text; empty when the activity has no such method.
    static std::string getAppVersion();
};

} // namespace NativeExt
