#pragma once
// The stand-in for the JNI bridge to the Android activity's static methods.
//
// The game calls a static method by class name ("jp/co/brisvane/quirma/AppActivity"),
// method name and JNI signature ("(Ljava/lang/String;)V"). A host registers a handler
// under exactly that triple. Calling a triple nobody registered does what a failed method
// lookup does on a device: a log line, no call, and the neutral result (nothing, false,
// empty text). Registration, lookup and calls are safe from any thread; a handler runs on
// the calling thread, outside the registry's lock.
#include "engine/Value.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class JniHelper final {
public:
    /// One argument as the JNI signature types it: String, I, J, F, D, Z.
    using Arg = std::variant<std::string, int, int64_t, float, double, bool>;
    using Args = std::vector<Arg>;
    /// A handler's result: ignored for void methods, asBool() for boolean ones, asString()
    /// for String ones.
    using Handler = std::function<Value(const Args&)>;

    static void registerStaticMethod(const std::string& className, const std::string& method,
                                     const std::string& signature, Handler handler);
    static void unregisterStaticMethod(const std::string& className, const std::string& method,
                                       const std::string& signature);
    static void unregisterAllStaticMethods();
    /// Whether a handler is registered (the lookup a device does before each call).
    static bool hasStaticMethod(const std::string& className, const std::string& method,
                                const std::string& signature);

    /// Calls with the arguments given as a list.
    static void callStaticVoidMethodWithArgs(const std::string& className,
                                             const std::string& method,
                                             const std::string& signature, const Args& args);
    static bool callStaticBooleanMethodWithArgs(const std::string& className,
                                                const std::string& method,
                                                const std::string& signature, const Args& args);
    static std::string callStaticStringMethodWithArgs(const std::string& className,
                                                      const std::string& method,
                                                      const std::string& signature,
                                                      const Args& args);

    /// Calls with the arguments written out: callStaticVoidMethod(cls, "onLaunchBrowser",
    /// "(Ljava/lang/String;)V", url). Texts, int, long / int64_t, float, double and bool.
    template <typename... Ts>
    static void callStaticVoidMethod(const std::string& className, const std::string& method,
                                     const std::string& signature, const Ts&... args) {
        callStaticVoidMethodWithArgs(className, method, signature, Args{toArg(args)...});
    }
    template <typename... Ts>
    static bool callStaticBooleanMethod(const std::string& className, const std::string& method,
                                        const std::string& signature, const Ts&... args) {
        return callStaticBooleanMethodWithArgs(className, method, signature, Args{toArg(args)...});
    }
    template <typename... Ts>
    static std::string callStaticStringMethod(const std::string& className,
                                              const std::string& method,
                                              const std::string& signature, const Ts&... args) {
        return callStaticStringMethodWithArgs(className, method, signature, Args{toArg(args)...});
    }

    // Explicit conversions, so a text literal never turns into a bool.
    static Arg toArg(const std::string& v) { return Arg(std::in_place_type<std::string>, v); }
    static Arg toArg(const char* v) { return Arg(std::in_place_type<std::string>, v ? v : ""); }
    static Arg toArg(bool v) { return Arg(std::in_place_type<bool>, v); }
    static Arg toArg(int v) { return Arg(std::in_place_type<int>, v); }
    static Arg toArg(long v) { return Arg(std::in_place_type<int64_t>, static_cast<int64_t>(v)); }
    static Arg toArg(long long v) {
        return Arg(std::in_place_type<int64_t>, static_cast<int64_t>(v));
    }
    static Arg toArg(float v) { return Arg(std::in_place_type<float>, v); }
    static Arg toArg(double v) { return Arg(std::in_place_type<double>, v); }
    static Arg toArg(const Arg& v) { return v; }

    /// Readable form of an argument (for logs and tests): texts as they are, numbers in
    /// decimal, booleans "true" / "false".
    static std::string argToString(const Arg& arg);

private:
    static Handler find(const std::string& className, const std::string& method,
                        const std::string& signature);
};

} // namespace engine
