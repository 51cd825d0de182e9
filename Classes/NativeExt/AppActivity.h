#pragma once
// The host activity class that every bridge calls: its static methods are reached through
// the engine's JNI bridge by class name, method name and signature, only those of the list
// in ActivityMethods.h. A method the activity
// lacks gives the neutral result (nothing, false, empty text) without a call.
#include <string>

#include <engine/JniHelper.h>

#include "NativeExt/ActivityMethods.h"

namespace NativeExt {

class AppActivity final {
public:
    static constexpr const char* kClassName = "jp/co/brisvane/quirma/AppActivity";

    template <typename... Ts>
    static void callVoid(const ActivityMethod& method, const Ts&... args) {
        engine::JniHelper::callStaticVoidMethod(kClassName, method.name, method.signature, args...);
    }
    template <typename... Ts>
    static bool callBool(const ActivityMethod& method, const Ts&... args) {
        return engine::JniHelper::callStaticBooleanMethod(kClassName, method.name, method.signature,
                                                          args...);
    }
    template <typename... Ts>
    static std::string callString(const ActivityMethod& method, const Ts&... args) {
        return engine::JniHelper::callStaticStringMethod(kClassName, method.name, method.signature,
                                                         args...);
    }
};

} // namespace NativeExt
