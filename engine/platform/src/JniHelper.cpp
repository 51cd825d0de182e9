/*
 * Stands in for calls to static Java methods with handlers that the host registers in one
 * process-wide table. A handler is found by class name, method name and signature together, so
 * overloads are separate entries. Each call copies the handler out under the lock and runs it
 * after the lock is released, in the calling thread. When no handler is registered the failure is
 * logged and the call does nothing or returns false or an empty string.
 */
#include "engine/JniHelper.h"

#include "engine/Log.h"

#include <map>
#include <mutex>
#include <tuple>

namespace engine {
namespace {

using Key = std::tuple<std::string, std::string, std::string>;

// The mutex guards the table alone; it is not held while a handler runs.
struct Registry {
    std::mutex mutex;
    std::map<Key, JniHelper::Handler> handlers;
};

Registry& registry() {
    // Never destroyed: host threads may still call in while the process exits.
    static Registry* r = new Registry();
    return *r;
}

// Keeps six significant digits and drops trailing zeros: 0.5 gives "0.5", 1234567 gives
// "1.23457e+06".
std::string formatNumber(double d) {
    return stringFormat("%g", d);
}

// A handler is host code; whatever it throws stops here, as an exception in Java would be
// caught and cleared by the bridge.
Value invoke(const JniHelper::Handler& h, const JniHelper::Args& args, const std::string& method) {
    try {
        return h(args);
    } catch (const std::exception& e) {
        logError("JniHelper: %s threw: %s", method.c_str(), e.what());
    } catch (...) {
        logError("JniHelper: %s threw", method.c_str());
    }
    // Reached only after an exception; the callers convert this default Value as they would a real
    // result.
    return Value();
}

} // namespace

// Registering the same key again replaces the handler, and an empty handler removes the entry, so
// the table does not hold empty ones from here.
void JniHelper::registerStaticMethod(const std::string& className, const std::string& method,
                                     const std::string& signature, Handler handler) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (handler)
        r.handlers[Key(className, method, signature)] = std::move(handler);
    else
        r.handlers.erase(Key(className, method, signature));
}

void JniHelper::unregisterStaticMethod(const std::string& className, const std::string& method,
                                       const std::string& signature) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.handlers.erase(Key(className, method, signature));
}

void JniHelper::unregisterAllStaticMethods() {
    Registry& r = registry();
    // Swapping keeps the locked part short and lets a captured object's destructor call back into
    // this class without a deadlock.
    std::map<Key, Handler> old;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        old.swap(r.handlers);
    }
    // Handlers (and what they captured) die outside the lock.
}

bool JniHelper::hasStaticMethod(const std::string& className, const std::string& method,
                                const std::string& signature) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.handlers.count(Key(className, method, signature)) > 0;
}

// Returns a copy, so a handler that is unregistered by another thread, or by itself, stays alive
// until its call ends. An empty result means not found and has been logged already.
JniHelper::Handler JniHelper::find(const std::string& className, const std::string& method,
                                   const std::string& signature) {
    Handler h;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.handlers.find(Key(className, method, signature));
        if (it != r.handlers.end())
            h = it->second;
    }
    if (!h)
        logError("JniHelper: failed to find static method %s.%s%s", className.c_str(),
                 method.c_str(), signature.c_str());
    return h;
}

void JniHelper::callStaticVoidMethodWithArgs(const std::string& className,
                                             const std::string& method,
                                             const std::string& signature, const Args& args) {
    // invoke runs without the registry lock, so a handler may itself register, unregister or call
    // other methods.
    if (Handler h = find(className, method, signature))
        invoke(h, args, method);
}

bool JniHelper::callStaticBooleanMethodWithArgs(const std::string& className,
                                                const std::string& method,
                                                const std::string& signature, const Args& args) {
    Handler h = find(className, method, signature);
    // The handler's Value is converted here, whatever type it returned; a missing handler gives
    // false.
    return h ? invoke(h, args, method).asBool() : false;
}

std::string JniHelper::callStaticStringMethodWithArgs(const std::string& className,
                                                      const std::string& method,
                                                      const std::string& signature,
                                                      const Args& args) {
    Handler h = find(className, method, signature);
    return h ? invoke(h, args, method).asString() : std::string();
}

// The case numbers follow the order of the alternatives in Arg. If that order changes, the cases
// must change too, or std::get throws for a type that is not the one held.
std::string JniHelper::argToString(const Arg& arg) {
    switch (arg.index()) {
    case 0:
        return std::get<std::string>(arg);
    case 1:
        return std::to_string(std::get<int>(arg));
    case 2:
        return std::to_string(std::get<int64_t>(arg));
    case 3:
        // The float is widened to double first, and six digits hide the noise this adds: 0.1f
        // gives "0.1".
        return formatNumber(std::get<float>(arg));
    case 4:
        return formatNumber(std::get<double>(arg));
    case 5:
        return std::get<bool>(arg) ? "true" : "false";
    }
    // Reached when the index matches no case, as with a variant left without a value by an
    // exception.
    return std::string();
}

} // namespace engine
