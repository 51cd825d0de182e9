/*
 * Passes each service call straight to a static method of the host activity and keeps no state of
 * its own. The text-field read, the version query and the installed-app check return the
 * activity's answer directly, with no callback involved.
 */
#include "NativeExt/CommonNativeBridge.h"

#include "NativeExt/AppActivity.h"

namespace NativeExt {

void CommonNativeBridge::launchBrowser(const std::string& url) {
    AppActivity::callVoid(ActivityMethods::kOnLaunchBrowser, url);
}

void CommonNativeBridge::initTextField(float x, float y, float width, float height,
                                       const std::string& text) {
    // The arguments go on with their C++ types and in this order, so four floats and a string must
    // match the signature held in kInitTextField; changing a parameter here means changing that
    // entry as well.
    AppActivity::callVoid(ActivityMethods::kInitTextField, x, y, width, height, text);
}

void CommonNativeBridge::setTextFieldVisible(bool visible) {
    AppActivity::callVoid(ActivityMethods::kSetTextFieldVisible, visible);
}

void CommonNativeBridge::setTextFieldString(const std::string& text) {
    AppActivity::callVoid(ActivityMethods::kSetTextFieldString, text);
}

std::string CommonNativeBridge::getTextFieldString() {
    return AppActivity::callString(ActivityMethods::kGetTextFieldString);
}

void CommonNativeBridge::deleteKeyboard() {
    AppActivity::callVoid(ActivityMethods::kDeleteKeyboard);
}

bool CommonNativeBridge::isInstalledApp(const std::string& packageName) {
    return AppActivity::callBool(ActivityMethods::kIsInstalledApp, packageName);
}

void CommonNativeBridge::sendEvent(const std::string& category, const std::string& action,
                                   const std::string& label, int value) {
    AppActivity::callVoid(ActivityMethods::kSendEvent, category, action, label);
}

void CommonNativeBridge::showMsgBox(const std::string& text,
                                    const std::function<void()>& completion) {
    AppActivity::callVoid(ActivityMethods::kShowMsg, text);
}

std::string CommonNativeBridge::getAppVersion() {
    return AppActivity::callString(ActivityMethods::kGetVerString);
}

} // namespace NativeExt
