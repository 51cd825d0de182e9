#include "NativeExt/CommonNativeBridge.h"

#include "NativeExt/AppActivity.h"

namespace NativeExt {

void CommonNativeBridge::launchBrowser(const std::string& url) {
    AppActivity::callVoid("onLaunchBrowser", "(Ljava/lang/String;)V", url);
}

void CommonNativeBridge::initTextField(float x, float y, float width, float height,
                                       const std::string& text) {
    AppActivity::callVoid("initTextField", "(FFFFLjava/lang/String;)V", x, y, width, height, text);
}

void CommonNativeBridge::setTextFieldVisible(bool visible) {
    AppActivity::callVoid("setTextFieldVisible", "(Z)V", visible);
}

void CommonNativeBridge::setTextFieldString(const std::string& text) {
    AppActivity::callVoid("setTextFieldString", "(Ljava/lang/String;)V", text);
}

std::string CommonNativeBridge::getTextFieldString() {
    return AppActivity::callString("getTextFieldString", "()Ljava/lang/String;");
}

void CommonNativeBridge::deleteKeyboard() {
    AppActivity::callVoid("deleteKeyboard", "()V");
}

bool CommonNativeBridge::isInstalledApp(const std::string& packageName) {
    return AppActivity::callBool("isInstalledApp", "(Ljava/lang/String;)Z", packageName);
}

void CommonNativeBridge::sendEvent(const std::string& category, const std::string& action,
                                   const std::string& label, int value) {
    AppActivity::callVoid("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                          category, action, label);
}

void CommonNativeBridge::showMsgBox(const std::string& text,
                                    const std::function<void()>& completion) {
    AppActivity::callVoid("showMsg", "(Ljava/lang/String;)V", text);
}

std::string CommonNativeBridge::getAppVersion() {
    return AppActivity::callString("getVerString", "()Ljava/lang/String;");
}

} // namespace NativeExt
